// Deflate: a zlib stream (RFC 1950 around RFC 1951) made for pictures whose
// rows have been filtered against the row above, where almost every byte is
// zero. It finds only runs: a byte repeated (distance 1) and a pixel of
// three bytes repeated (distance 3), which covers flat areas and straight
// edges; everything else is a literal. The symbols are coded with Huffman
// codes fitted to the picture, in one block. Long runs of zeros are passed
// a machine word at a time, so the cost follows the bytes that are not zero.
//
// Not thread-safe; one object makes one stream.
#ifndef KORRIN_UTILITYLIB_DEFLATE_H_
#define KORRIN_UTILITYLIB_DEFLATE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class RunDeflater {
 public:
  // expectedBytes: how many bytes will be added, if known; the symbols'
  // memory is reserved for them at once (it is touched only as used),
  // instead of growing by copies.
  explicit RunDeflater(std::size_t expectedBytes = 0);

  // Adds the next bytes of the data. A run may reach back into the bytes of
  // an earlier call only as far as those bytes' own run (the caller passes
  // whole rows, so runs start afresh at each row).
  void Add(const unsigned char* data, std::size_t size);
  // Adds count zero bytes.
  void AddZeros(std::size_t count);

  // Appends the whole zlib stream of the bytes added so far to *out. Call
  // once, after the last Add. May throw std::bad_alloc.
  void Finish(std::string* out);

 private:
  void Literal(unsigned char byte);
  void Run(std::size_t length, int distance);
  void AdlerZeros(std::size_t count);

  // The symbols in order: a literal byte (below 256), or a run, coded as
  // 256 + ((length - 3) << 1 | (distance == 3)).
  std::vector<uint16_t> symbols_;
  uint32_t literalCount_[286];
  uint32_t distanceCount_[30];
  uint32_t adlerA_, adlerB_;
};

#endif  // KORRIN_UTILITYLIB_DEFLATE_H_
