#include "UtilityLib/PngEncoder.h"

#include <cstring>
#include <new>

#include "UtilityLib/Crc32.h"

namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const unsigned char kUpFilter = 2;
const uint32_t kColourBits = 0x00FFFFFFu;

// Stores value in the four bytes at at, most significant first.
void StoreBigEndian(uint32_t value, char* at) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

void AppendBigEndian(uint32_t value, std::string* out) {
  char bytes[4];
  StoreBigEndian(value, bytes);
  out->append(bytes, 4);
}

// A chunk: its length, type, data (appended by writeData) and the CRC of
// type and data.
template <typename WriteData>
void AppendChunk(const char* type, std::string* out, const WriteData& writeData) {
  const std::size_t lengthAt = out->size();
  AppendBigEndian(0, out);  // set below, once the data is there
  out->append(type, 4);
  writeData(out);
  const std::size_t length = out->size() - lengthAt - 8;
  StoreBigEndian(static_cast<uint32_t>(length), &(*out)[lengthAt]);
  AppendBigEndian(Crc32(out->data() + lengthAt + 4, 4 + length), out);
}

}  // namespace

PngRowEncoder::PngRowEncoder(int width, int height)
    : width_(width),
      height_(height),
      // Each symbol stands for at least one byte of the filtered rows.
      deflater_(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width))),
      above_(static_cast<std::size_t>(width), 0),  // the row above the first counts as zeros
      filtered_(3 * static_cast<std::size_t>(width)) {}

void PngRowEncoder::AddRow(const unsigned char* row) {
  if (rows_ >= height_) return;
  ++rows_;
  // The pixels that differ from the ones above them, first to last, with
  // zeros between; the zeros before the first and after the last are
  // passed on as a count. Two pixels are compared at a time: in a drawing
  // most are as above.
  const uint64_t kTwoColours = static_cast<uint64_t>(kColourBits) << 32 | kColourBits;
  unsigned char* filtered = filtered_.data();
  int first = -1, last = -1;
  for (int x = 0; x < width_; ++x) {
    if (x + 1 < width_) {
      uint64_t pair, abovePair;
      std::memcpy(&pair, row + 4 * static_cast<std::size_t>(x), 8);
      std::memcpy(&abovePair, &above_[x], 8);
      if ((pair & kTwoColours) == abovePair) {
        ++x;
        continue;
      }
    }
    uint32_t pixel;
    std::memcpy(&pixel, row + 4 * static_cast<std::size_t>(x), 4);
    pixel &= kColourBits;
    const uint32_t up = above_[x];
    if (pixel == up) continue;
    if (first < 0) {
      first = x;
    } else if (x > last + 1) {
      std::memset(filtered + 3 * static_cast<std::size_t>(last + 1), 0,
                  3 * static_cast<std::size_t>(x - last - 1));
    }
    last = x;
    unsigned char* out = filtered + 3 * static_cast<std::size_t>(x);
    out[0] = static_cast<unsigned char>((pixel >> 16) - (up >> 16));
    out[1] = static_cast<unsigned char>((pixel >> 8) - (up >> 8));
    out[2] = static_cast<unsigned char>(pixel - up);
    above_[x] = pixel;
  }
  deflater_.Add(&kUpFilter, 1);
  if (first < 0) {
    deflater_.AddZeros(3 * static_cast<std::size_t>(width_));
    return;
  }
  deflater_.AddZeros(3 * static_cast<std::size_t>(first));
  deflater_.Add(filtered + 3 * static_cast<std::size_t>(first),
                3 * static_cast<std::size_t>(last + 1 - first));
  deflater_.AddZeros(3 * static_cast<std::size_t>(width_ - 1 - last));
}

bool PngRowEncoder::Finish(std::string* out) {
  if (rows_ < height_) return false;
  out->append(reinterpret_cast<const char*>(kSignature), sizeof(kSignature));
  AppendChunk("IHDR", out, [this](std::string* data) {
    AppendBigEndian(static_cast<uint32_t>(width_), data);
    AppendBigEndian(static_cast<uint32_t>(height_), data);
    data->append("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filtered, plain
  });
  AppendChunk("IDAT", out, [this](std::string* data) { deflater_.Finish(data); });
  AppendChunk("IEND", out, [](std::string*) {});
  return true;
}

bool EncodeOpaquePng(const unsigned char* pixels, int width, int height, int stride,
                     std::string* out) {
  if (pixels == nullptr || width < 1 || height < 1 || out == nullptr) return false;
  const std::size_t start = out->size();
  try {
    PngRowEncoder encoder(width, height);
    for (int y = 0; y < height; ++y) encoder.AddRow(pixels + static_cast<std::size_t>(y) * stride);
    return encoder.Finish(out);
  } catch (const std::bad_alloc&) {
    out->resize(start);
    return false;
  }
}
