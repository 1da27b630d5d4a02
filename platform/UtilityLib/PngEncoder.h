// PNG encoding of opaque pictures in the layout of a Cairo image surface
// (32 bits a pixel, native-endian 0xAARRGGBB or 0x00RRGGBB). The pictures
// are drawings: large flat areas and straight edges. Each row is filtered
// against the row above (PNG's Up filter), which leaves almost only zeros,
// and the zlib stream is made by RunDeflater (Deflate.h), which finds the
// runs such rows consist of at a fraction of a general compressor's cost.
// Shared by the image converter and the model preview.
#ifndef KORRIN_UTILITYLIB_PNGENCODER_H_
#define KORRIN_UTILITYLIB_PNGENCODER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "UtilityLib/Deflate.h"

// Appends the pixels' PNG (8-bit RGB; the alpha byte is ignored, so the
// pixels must be opaque) to *out. width and height are at least 1; stride
// is the bytes from one row's start to the next. False when the encoder
// fails (out of memory); *out is then cleared.
bool EncodeOpaquePng(const unsigned char* pixels, int width, int height, int stride,
                     std::string* out);

// The same encoding a row at a time, for a picture drawn in bands that
// never exists whole: the encoder keeps the row above itself. Not
// thread-safe. The methods may throw std::bad_alloc.
class PngRowEncoder {
 public:
  // A picture of width x height pixels (each at least 1).
  PngRowEncoder(int width, int height);

  // Adds the next row: width pixels in the layout above. At most height
  // rows are added.
  void AddRow(const unsigned char* row);

  // Appends the PNG to *out; call once, after the last row. False when
  // fewer than height rows were added (nothing is appended then).
  bool Finish(std::string* out);

 private:
  int width_, height_;
  int rows_ = 0;
  RunDeflater deflater_;
  std::vector<uint32_t> above_;          // the last row's colours
  std::vector<unsigned char> filtered_;  // a row's filtered bytes
};

#endif  // KORRIN_UTILITYLIB_PNGENCODER_H_
