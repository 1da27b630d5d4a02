// PNG encoding of opaque pictures in the layout of a Cairo image surface
// (32 bits a pixel, native-endian 0xAARRGGBB or 0x00RRGGBB). The pictures
// are drawings: large flat areas and straight edges. Each row is filtered
// against the row above (PNG's Up filter), which leaves almost only zeros,
// and the zlib stream is made by RunDeflater (Deflate.h), which finds the
// runs such rows consist of at a fraction of a general compressor's cost.
// Shared by the image converter and the model preview.
#ifndef KORRIN_UTILITYLIB_PNGENCODER_H_
#define KORRIN_UTILITYLIB_PNGENCODER_H_

#include <string>

// Appends the pixels' PNG (8-bit RGB; the alpha byte is ignored, so the
// pixels must be opaque) to *out. width and height are at least 1; stride
// is the bytes from one row's start to the next. False when the encoder
// fails (out of memory); *out is then cleared.
bool EncodeOpaquePng(const unsigned char* pixels, int width, int height, int stride,
                     std::string* out);

#endif  // KORRIN_UTILITYLIB_PNGENCODER_H_
