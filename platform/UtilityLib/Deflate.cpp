#include "UtilityLib/Deflate.h"

#include <algorithm>
#include <cstring>
#include <queue>
#include <utility>

namespace {

const int kFirstRun = 256;  // symbols_ from here on are runs
const std::size_t kMaxRun = 258;
const std::size_t kMinRun = 3;
const uint32_t kAdlerBase = 65521;
const int kEndOfBlock = 256;
const int kMaxCodeLength = 15;
const int kMaxCodeLengthCodeLength = 7;

// The length symbols 257.. by their base length and extra bits.
const uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The order in which the code length code's lengths are sent.
const uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

// The index (0..28) of the length symbol for a run length of 3..258.
int LengthIndex(std::size_t length) {
  int index = 28;
  while (kLengthBase[index] > length) --index;
  return index;
}

// Bits written least significant first, as deflate packs them.
class BitWriter {
 public:
  explicit BitWriter(std::string* out) : out_(out) {}
  // Writes the count (0..32) low bits of value.
  void Put(uint32_t value, int count) {
    buffer_ |= static_cast<uint64_t>(value) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_->push_back(static_cast<char>(buffer_ & 0xFF));
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }
  // Pads the last byte with zero bits.
  void Flush() {
    if (filled_ > 0) Put(0, 8 - filled_);
  }

 private:
  std::string* out_;
  uint64_t buffer_ = 0;
  int filled_ = 0;
};

// Huffman code lengths (at most limit bits) for the counts of n symbols:
// symbols that never occur get 0. At least two symbols get a code, so the
// code is always complete, which inflaters require of some of the codes.
void CodeLengths(const uint32_t* counts, int n, int limit, uint8_t* lengths) {
  std::vector<uint32_t> weight(counts, counts + n);
  int used = 0;
  for (int s = 0; s < n; ++s) used += weight[s] > 0;
  for (int s = 0; s < n && used < 2; ++s) {
    if (weight[s] == 0) {
      weight[s] = 1;
      ++used;
    }
  }
  for (;;) {
    // Nodes 0..n-1 are the symbols, the rest the tree's inner nodes.
    std::vector<int> parent(2 * n, -1);
    using Entry = std::pair<uint64_t, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    for (int s = 0; s < n; ++s) {
      if (weight[s] > 0) queue.push({weight[s], s});
    }
    int next = n;
    while (queue.size() > 1) {
      const Entry a = queue.top();
      queue.pop();
      const Entry b = queue.top();
      queue.pop();
      parent[a.second] = parent[b.second] = next;
      queue.push({a.first + b.first, next++});
    }
    int longest = 0;
    for (int s = 0; s < n; ++s) {
      int depth = 0;
      if (weight[s] > 0) {
        for (int node = s; parent[node] >= 0; node = parent[node]) ++depth;
      }
      lengths[s] = static_cast<uint8_t>(std::min(depth, 255));
      longest = std::max(longest, depth);
    }
    if (longest <= limit) return;
    // Too deep: flatten the counts and build again.
    for (uint32_t& w : weight) {
      if (w > 0) w = (w + 1) / 2;
    }
  }
}

// The canonical codes of the lengths, bit-reversed for writing.
void CanonicalCodes(const uint8_t* lengths, int n, uint16_t* codes) {
  int count[kMaxCodeLength + 1] = {0};
  for (int s = 0; s < n; ++s) ++count[lengths[s]];
  count[0] = 0;
  int next[kMaxCodeLength + 2] = {0};
  int code = 0;
  for (int bits = 1; bits <= kMaxCodeLength; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  for (int s = 0; s < n; ++s) {
    const int length = lengths[s];
    if (length == 0) continue;
    const int value = next[length]++;
    int reversed = 0;
    for (int b = 0; b < length; ++b) reversed |= ((value >> b) & 1) << (length - 1 - b);
    codes[s] = static_cast<uint16_t>(reversed);
  }
}

// The code lengths of both codes as the block header sends them: each
// entry is a code length symbol (0..18) with its extra bits' value.
std::vector<std::pair<int, int>> RunLengthCoded(const std::vector<uint8_t>& lengths) {
  std::vector<std::pair<int, int>> coded;
  for (std::size_t i = 0; i < lengths.size();) {
    const uint8_t length = lengths[i];
    std::size_t run = 1;
    while (i + run < lengths.size() && lengths[i + run] == length) ++run;
    if (length == 0 && run >= 3) {
      const std::size_t take = std::min<std::size_t>(run, 138);
      coded.push_back(take <= 10 ? std::make_pair(17, static_cast<int>(take - 3))
                                 : std::make_pair(18, static_cast<int>(take - 11)));
      i += take;
    } else if (length != 0 && run >= 4) {
      coded.push_back({length, 0});
      const std::size_t take = std::min<std::size_t>(run - 1, 6);
      coded.push_back({16, static_cast<int>(take - 3)});
      i += 1 + take;
    } else {
      coded.push_back({length, 0});
      ++i;
    }
  }
  return coded;
}

}  // namespace

RunDeflater::RunDeflater(std::size_t expectedBytes) : adlerA_(1), adlerB_(0) {
  symbols_.reserve(expectedBytes);
  std::fill(std::begin(literalCount_), std::end(literalCount_), 0);
  std::fill(std::begin(distanceCount_), std::end(distanceCount_), 0);
  literalCount_[kEndOfBlock] = 1;
}

void RunDeflater::Literal(unsigned char byte) {
  symbols_.push_back(byte);
  ++literalCount_[byte];
}

void RunDeflater::Run(std::size_t length, int distance) {
  while (length > 0) {
    std::size_t take = std::min(length, kMaxRun);
    // Never leave a rest shorter than a run can be.
    if (length - take > 0 && length - take < kMinRun) take = length - kMinRun;
    symbols_.push_back(
        static_cast<uint16_t>(kFirstRun + ((take - kMinRun) << 1 | (distance == 3 ? 1 : 0))));
    ++literalCount_[257 + LengthIndex(take)];
    ++distanceCount_[distance - 1];
    length -= take;
  }
}

void RunDeflater::AdlerZeros(std::size_t count) {
  adlerB_ = static_cast<uint32_t>((adlerB_ + (count % kAdlerBase) * adlerA_) % kAdlerBase);
}

void RunDeflater::AddZeros(std::size_t count) {
  if (count == 0) return;
  AdlerZeros(count);
  Literal(0);
  if (count - 1 >= kMinRun) {
    Run(count - 1, 1);
  } else {
    for (std::size_t i = 1; i < count; ++i) Literal(0);
  }
}

void RunDeflater::Add(const unsigned char* data, std::size_t size) {
  // The checksum, with words of zeros taken whole: they leave A as it is
  // and add eight times A to B. Reduced every 4096 bytes, before B could
  // overflow.
  uint64_t a = adlerA_, b = adlerB_;
  for (std::size_t i = 0; i < size;) {
    const std::size_t end = std::min(size, i + 4096);
    while (i < end) {
      uint64_t word;
      if (i + 8 <= end && (std::memcpy(&word, data + i, 8), word == 0)) {
        b += 8 * a;
        i += 8;
        continue;
      }
      a += data[i++];
      b += a;
    }
    a %= kAdlerBase;
    b %= kAdlerBase;
  }
  adlerA_ = static_cast<uint32_t>(a);
  adlerB_ = static_cast<uint32_t>(b);

  for (std::size_t i = 0; i < size;) {
    if (i >= 1 && data[i] == data[i - 1]) {
      const unsigned char repeated = data[i - 1];
      std::size_t end = i;
      if (repeated == 0) {
        uint64_t word;
        while (end + 8 <= size && (std::memcpy(&word, data + end, 8), word == 0)) end += 8;
      }
      while (end < size && data[end] == repeated) ++end;
      if (end - i >= kMinRun) {
        Run(end - i, 1);
        i = end;
        continue;
      }
    }
    if (i >= 3) {
      std::size_t end = i;
      while (end < size && data[end] == data[end - 3]) ++end;
      if (end - i >= kMinRun) {
        Run(end - i, 3);
        i = end;
        continue;
      }
    }
    Literal(data[i++]);
  }
}

void RunDeflater::Finish(std::string* out) {
  uint8_t literalLengths[286], distanceLengths[30];
  CodeLengths(literalCount_, 286, kMaxCodeLength, literalLengths);
  CodeLengths(distanceCount_, 30, kMaxCodeLength, distanceLengths);
  uint16_t literalCodes[286] = {0}, distanceCodes[30] = {0};
  CanonicalCodes(literalLengths, 286, literalCodes);
  CanonicalCodes(distanceLengths, 30, distanceCodes);

  int literals = 286, distances = 30;
  while (literals > 257 && literalLengths[literals - 1] == 0) --literals;
  while (distances > 1 && distanceLengths[distances - 1] == 0) --distances;
  std::vector<uint8_t> lengths(literalLengths, literalLengths + literals);
  lengths.insert(lengths.end(), distanceLengths, distanceLengths + distances);
  const std::vector<std::pair<int, int>> header = RunLengthCoded(lengths);
  uint32_t headerCount[19] = {0};
  for (const auto& entry : header) ++headerCount[entry.first];
  uint8_t headerLengths[19];
  CodeLengths(headerCount, 19, kMaxCodeLengthCodeLength, headerLengths);
  uint16_t headerCodes[19] = {0};
  CanonicalCodes(headerLengths, 19, headerCodes);
  int sent = 19;
  while (sent > 4 && headerLengths[kCodeLengthOrder[sent - 1]] == 0) --sent;

  out->push_back(0x78);  // deflate, 32 KiB window
  out->push_back(0x01);  // no dictionary, the fastest level; checks (0x7801 % 31 == 0)
  BitWriter bits(out);
  bits.Put(1, 1);  // the last block
  bits.Put(2, 2);  // dynamic Huffman codes
  bits.Put(static_cast<uint32_t>(literals - 257), 5);
  bits.Put(static_cast<uint32_t>(distances - 1), 5);
  bits.Put(static_cast<uint32_t>(sent - 4), 4);
  for (int i = 0; i < sent; ++i) bits.Put(headerLengths[kCodeLengthOrder[i]], 3);
  static const int kHeaderExtra[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
  for (const auto& entry : header) {
    bits.Put(headerCodes[entry.first], headerLengths[entry.first]);
    if (kHeaderExtra[entry.first] > 0) {
      bits.Put(static_cast<uint32_t>(entry.second), kHeaderExtra[entry.first]);
    }
  }
  for (const uint16_t symbol : symbols_) {
    if (symbol < kFirstRun) {
      bits.Put(literalCodes[symbol], literalLengths[symbol]);
      continue;
    }
    const std::size_t length = ((symbol - kFirstRun) >> 1) + kMinRun;
    const int distance = (symbol & 1) != 0 ? 3 : 1;
    const int index = LengthIndex(length);
    bits.Put(literalCodes[257 + index], literalLengths[257 + index]);
    if (kLengthExtra[index] > 0) {
      bits.Put(static_cast<uint32_t>(length - kLengthBase[index]), kLengthExtra[index]);
    }
    bits.Put(distanceCodes[distance - 1], distanceLengths[distance - 1]);
  }
  bits.Put(literalCodes[kEndOfBlock], literalLengths[kEndOfBlock]);
  bits.Flush();
  const uint32_t adler = adlerB_ << 16 | adlerA_;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out->push_back(static_cast<char>((adler >> shift) & 0xFF));
  }
}
