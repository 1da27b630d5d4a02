// Access to members of the byte-packed selection records through an aligned
// copy. Taking the address of a packed member and using it as an ordinary
// T* is undefined behaviour when the member is misaligned; where an operation
// needs "the address of" a record field, it works on a PackedField instead:
// the value is copied in on construction and written back on destruction.
#ifndef KORRIN_BL_PACKEDFIELD_H_
#define KORRIN_BL_PACKEDFIELD_H_

#include <cstring>
#include <type_traits>

template <typename T>
class PackedField {
  static_assert(std::is_trivially_copyable<T>::value, "packed fields are plain data");

 public:
  explicit PackedField(void* address) : address_(address) {
    std::memcpy(&value_, address_, sizeof(T));
  }
  ~PackedField() { std::memcpy(address_, &value_, sizeof(T)); }
  PackedField(const PackedField&) = delete;
  PackedField& operator=(const PackedField&) = delete;

  // An aligned pointer to the working copy, valid for this object's life.
  T* get() { return &value_; }
  T& value() { return value_; }

 private:
  void* address_;
  T value_;
};

// PackedField for member `field` of the record that `record` points to.
#define KORRIN_PACKED_FIELD(record, field) \
  PackedField<std::remove_reference_t<decltype((record)->field)>>(static_cast<void*>(&(record)->field))

#endif  // KORRIN_BL_PACKEDFIELD_H_
