#include "UtilityLib/PngEncoder.h"

#include <png.h>

#include <cstdint>
#include <new>
#include <vector>

namespace {

// The fastest zlib level; Up filtering keeps the rows of flat areas and
// straight edges to runs of zeros that even this level packs well.
const int kCompressionLevel = 1;

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  std::string* out = static_cast<std::string*>(png_get_io_ptr(png));
  try {
    out->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void NoFlush(png_structp) {}

// Runs the encoder; libpng leaves through longjmp on a failure, so nothing
// here owns memory that a jump would leak: the row is the caller's.
bool Encode(png_structp png, png_infop info, const unsigned char* pixels, int width, int height,
            int stride, unsigned char* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint32_t* in = reinterpret_cast<const uint32_t*>(pixels + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<unsigned char>(in[x] >> 16);
      row[3 * x + 1] = static_cast<unsigned char>(in[x] >> 8);
      row[3 * x + 2] = static_cast<unsigned char>(in[x]);
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool EncodeOpaquePng(const unsigned char* pixels, int width, int height, int stride,
                     std::string* out) {
  if (pixels == nullptr || width < 1 || height < 1 || out == nullptr) return false;
  std::vector<unsigned char> row;
  try {
    row.resize(static_cast<std::size_t>(width) * 3);
  } catch (const std::bad_alloc&) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr;
  if (ok) {
    png_set_write_fn(png, out, AppendBytes, NoFlush);
    ok = Encode(png, info, pixels, width, height, stride, row.data());
  }
  png_destroy_write_struct(&png, &info);
  if (!ok) out->clear();
  return ok;
}
