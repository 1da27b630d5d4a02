// Base64 (RFC 4648) of the export's geometry. The geometry text is the
// largest part of an export file, so the encoder works on 24 input bytes at
// a time with AVX2 where the processor has it (the method of W. Mula and
// D. Lemire: each group of three bytes spread over four bytes, the 6-bit
// fields moved into place with two multiplications, and turned into
// characters with one table lookup), and three bytes at a time with a table
// of the characters of every 12-bit value everywhere else and for the tail.
#include <cstdint>
#include <cstring>

#include "Dialogs/ExportToACAD.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KORRIN_BASE64_AVX2 1
#endif

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12-bit value, so that three input bytes take
// two lookups.
struct PairTable {
  PairTable() {
    for (int i = 0; i < 4096; ++i) {
      pairs[2 * i] = kAlphabet[i >> 6];
      pairs[2 * i + 1] = kAlphabet[i & 63];
    }
  }
  char pairs[2 * 4096];
};

const PairTable& Pairs() {
  static const PairTable table;
  return table;
}

// Encodes length bytes; the last group of one or two bytes is padded.
std::size_t EncodeScalar(char* out, const unsigned char* in, std::size_t length) {
  const char* pairs = Pairs().pairs;
  char* o = out;
  std::size_t i = 0;
  for (; i + 3 <= length; i += 3, o += 4) {
    const unsigned group = (unsigned(in[i]) << 16) | (unsigned(in[i + 1]) << 8) | in[i + 2];
    std::memcpy(o, pairs + 2 * (group >> 12), 2);
    std::memcpy(o + 2, pairs + 2 * (group & 0xfff), 2);
  }
  const std::size_t rest = length - i;
  if (rest > 0) {
    const unsigned group = (unsigned(in[i]) << 16) | (rest == 2 ? unsigned(in[i + 1]) << 8 : 0u);
    o[0] = kAlphabet[group >> 18];
    o[1] = kAlphabet[(group >> 12) & 63];
    o[2] = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    o[3] = '=';
    o += 4;
  }
  return static_cast<std::size_t>(o - out);
}

#ifdef KORRIN_BASE64_AVX2

// Encodes whole blocks of 24 bytes while 28 bytes can be read (each block
// is read as two 16-byte halves, of which 12 bytes each are used); returns
// the number of input bytes done, a multiple of 24.
__attribute__((target("avx2"))) std::size_t EncodeBlocksAvx2(char* out, const unsigned char* in,
                                                              std::size_t length) {
  // Each lane: bytes b0 b1 b2 of a group become the 32-bit word
  // b1 b0 b2 b1, whose 6-bit fields the two products move into the four
  // bytes.
  const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10,  //
                                          1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  // Offsets from a 6-bit value to its character, chosen by its range:
  // 0-25 'A', 26-51 'a' - 26, 52-61 '0' - 52, 62 '+' - 62, 63 '/' - 63.
  const __m256i offsets = _mm256_setr_epi8(65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19,
                                           -16, 0, 0, 65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4,
                                           -4, -19, -16, 0, 0);
  std::size_t done = 0;
  for (; done + 28 <= length; done += 24, out += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done + 12));
    __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    v = _mm256_shuffle_epi8(v, spread);
    const __m256i t0 = _mm256_and_si256(v, _mm256_set1_epi32(0x0fc0fc00));
    const __m256i t1 = _mm256_mulhi_epu16(t0, _mm256_set1_epi32(0x04000040));
    const __m256i t2 = _mm256_and_si256(v, _mm256_set1_epi32(0x003f03f0));
    const __m256i t3 = _mm256_mullo_epi16(t2, _mm256_set1_epi32(0x01000010));
    const __m256i values = _mm256_or_si256(t1, t3);
    __m256i range = _mm256_subs_epu8(values, _mm256_set1_epi8(51));
    range = _mm256_sub_epi8(range, _mm256_cmpgt_epi8(values, _mm256_set1_epi8(25)));
    const __m256i text = _mm256_add_epi8(values, _mm256_shuffle_epi8(offsets, range));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), text);
  }
  return done;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

#endif  // KORRIN_BASE64_AVX2

}  // namespace

std::size_t Base64Encode(char* out, const void* data, std::size_t length) {
  const unsigned char* in = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
#ifdef KORRIN_BASE64_AVX2
  if (HasAvx2()) done = EncodeBlocksAvx2(out, in, length);
#endif
  return done / 3 * 4 + EncodeScalar(out + done / 3 * 4, in + done, length - done);
}
