#include "OutputLib/GlobalId.h"

namespace output {

namespace {

// 128-bit FNV-1a: offset basis and prime of the published parameters.
const unsigned __int128 kFnvOffset =
    (static_cast<unsigned __int128>(0x6c62272e07bb0142ULL) << 64) | 0x62b821756295c58dULL;
const unsigned __int128 kFnvPrime = (static_cast<unsigned __int128>(1) << 88) | 0x13B;

unsigned __int128 Fnv1a(unsigned __int128 hash, const std::string& bytes) {
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= kFnvPrime;
  }
  return hash;
}

// Spreads the bits of the hash over the whole word (64-bit finaliser of
// MurmurHash3 on each half, crossed), so that roles that differ in their
// last character differ in every part of the id.
uint64_t Mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

}  // namespace

GlobalIdMaker::GlobalIdMaker(const std::string& content) : digest_(Fnv1a(kFnvOffset, content)) {}

std::string GlobalIdMaker::Make(const std::string& role) const {
  const unsigned __int128 hash = Fnv1a(digest_ ^ kFnvOffset, role);
  const uint64_t high = Mix(static_cast<uint64_t>(hash >> 64) ^ Mix(static_cast<uint64_t>(hash)));
  const uint64_t low = Mix(static_cast<uint64_t>(hash) ^ high);
  unsigned __int128 bits = (static_cast<unsigned __int128>(high) << 64) | low;
  std::string id(22, '0');
  for (int i = 21; i >= 0; --i) {
    id[i] = kAlphabet[static_cast<unsigned>(bits & 63)];
    bits >>= 6;
  }
  return id;
}

}  // namespace output
