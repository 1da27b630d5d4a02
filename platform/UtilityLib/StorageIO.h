// Storage objects. Kind 3 is a growable byte buffer held in memory.
#ifndef KORRIN_UTILITYLIB_STORAGEIO_H_
#define KORRIN_UTILITYLIB_STORAGEIO_H_

#include <cstddef>

class StorageIO {
 public:
  // A new storage object of the kind, or null for an unknown kind; the
  // caller deletes it.
  static StorageIO* Get(int kind);
  virtual ~StorageIO();

  // Opens (names) the storage; 0 on success.
  virtual int Open(const char* name, int mode) = 0;
  // Appends count bytes; the count written, negative on failure.
  virtual long Append(const void* bytes, long count) = 0;
  // The whole content as 16-bit text (the bytes taken as UTF-16 code units
  // in the machine's byte order, up to the first zero unit), or null. Release
  // it with ReleaseText.
  virtual const char16_t* Text() = 0;
  virtual void ReleaseText(const char16_t* text) = 0;
  // Number of bytes held.
  virtual std::size_t Size() const = 0;
};

#endif  // KORRIN_UTILITYLIB_STORAGEIO_H_
