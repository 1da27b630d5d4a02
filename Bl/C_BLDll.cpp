// The exported interface: creation, disposal and the interface's own
// members.
#include "korrin/C_BLDll.h"

#include "Bl/C_BLDll2.h"
#include "UtilityLib/MemoryTracking.h"

C_BLDll::C_BLDll() {}

C_BLDll::~C_BLDll() {}

C_BLDll::C_BLDll(const C_BLDll& other)
    : word1_(other.word1_), word2_(other.word2_), word3_(other.word3_) {}

C_BLDll& C_BLDll::operator=(const C_BLDll& other) {
  word1_ = other.word1_;
  word2_ = other.word2_;
  word3_ = other.word3_;
  return *this;
}

void* C_BLDll::operator new(std::size_t size) noexcept { return MT_Alloc(size, nullptr, 0); }

void C_BLDll::operator delete(void* block) { MT_Free(block, nullptr, 0); }

C_BLDll* C_BLDll::Create(int /*unused*/, char* /*unusedText*/) {
  // A construction failure throws; the new-expression then releases the
  // memory again before the exception reaches the caller.
  return new C_BLDll2();
}

int C_BLDll::Dispose(C_BLDll* object) {
  delete object;
  return 0;
}
