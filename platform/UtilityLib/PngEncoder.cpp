#include "UtilityLib/PngEncoder.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "UtilityLib/Crc32.h"
#include "UtilityLib/Deflate.h"

namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const unsigned char kUpFilter = 2;
const uint32_t kColourBits = 0x00FFFFFFu;

void AppendBigEndian(uint32_t value, std::string* out) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out->push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

// A chunk: its length, type, data and the CRC of type and data.
void AppendChunk(const char* type, const std::string& data, std::string* out) {
  AppendBigEndian(static_cast<uint32_t>(data.size()), out);
  const std::size_t typeAt = out->size();
  out->append(type, 4);
  out->append(data);
  AppendBigEndian(Crc32(out->data() + typeAt, 4 + data.size()), out);
}

// Pixel (x) of a row, read without assuming the row's alignment.
uint32_t PixelAt(const unsigned char* row, int x) {
  uint32_t pixel;
  std::memcpy(&pixel, row + 4 * static_cast<std::size_t>(x), 4);
  return pixel & kColourBits;
}

// The Up-filtered bytes of a row (after the filter byte) into filtered:
// each colour byte less the one above it, modulo 256; above is null for the
// first row, whose row above counts as zeros.
void FilterRow(const unsigned char* row, const unsigned char* above, int width,
               unsigned char* filtered) {
  for (int x = 0; x < width; ++x) {
    const uint32_t pixel = PixelAt(row, x);
    const uint32_t up = above != nullptr ? PixelAt(above, x) : 0;
    unsigned char* out = filtered + 3 * static_cast<std::size_t>(x);
    if (pixel == up) {
      out[0] = out[1] = out[2] = 0;
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      const int shift = 16 - 8 * c;
      out[c] = static_cast<unsigned char>(((pixel >> shift) - (up >> shift)) & 0xFF);
    }
  }
}

bool SameColours(const unsigned char* row, const unsigned char* above, int width) {
  if (std::memcmp(row, above, 4 * static_cast<std::size_t>(width)) == 0) return true;
  for (int x = 0; x < width; ++x) {
    if (PixelAt(row, x) != PixelAt(above, x)) return false;
  }
  return true;
}

}  // namespace

bool EncodeOpaquePng(const unsigned char* pixels, int width, int height, int stride,
                     std::string* out) {
  if (pixels == nullptr || width < 1 || height < 1 || out == nullptr) return false;
  const std::size_t start = out->size();
  try {
    RunDeflater deflater;
    std::vector<unsigned char> filtered(1 + 3 * static_cast<std::size_t>(width));
    filtered[0] = kUpFilter;
    const unsigned char* above = nullptr;
    for (int y = 0; y < height; ++y) {
      const unsigned char* row = pixels + static_cast<std::size_t>(y) * stride;
      if (above != nullptr && SameColours(row, above, width)) {
        deflater.Add(&kUpFilter, 1);
        deflater.AddZeros(3 * static_cast<std::size_t>(width));
      } else {
        FilterRow(row, above, width, filtered.data() + 1);
        deflater.Add(filtered.data(), filtered.size());
      }
      above = row;
    }
    std::string header;
    AppendBigEndian(static_cast<uint32_t>(width), &header);
    AppendBigEndian(static_cast<uint32_t>(height), &header);
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filtered, plain
    std::string stream;
    deflater.Finish(&stream);
    out->append(reinterpret_cast<const char*>(kSignature), sizeof(kSignature));
    AppendChunk("IHDR", header, out);
    AppendChunk("IDAT", stream, out);
    AppendChunk("IEND", std::string(), out);
  } catch (const std::bad_alloc&) {
    out->resize(start);
    return false;
  }
  return true;
}
