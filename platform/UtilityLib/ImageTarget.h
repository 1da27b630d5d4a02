// Where an off-screen picture goes: the agreement between the program that
// asks for a picture and the image converter that delivers it. The caller
// fills a target, passes its address through the library untouched, and
// reads the outcome from it after the drawing call returns.
//
// - A file target names a path and a format (PNG, SVG or PDF; SVG and PDF
//   keep lines and text as vectors, PDF its text as text). The picture is
//   written to a new file beside the path and renamed over it, so a failed
//   delivery never leaves a truncated picture behind.
// - A memory target receives the picture's bytes (PNG unless another
//   format is asked for) in memory it owns afterwards: bytes is allocated
//   with MT_Alloc and released with FreeImageTargetBytes (a later delivery
//   into the same target releases the earlier bytes).
//
// result is 0 when the picture was delivered, negative otherwise (see
// below); the converter sets it on every delivery.
#ifndef KORRIN_UTILITYLIB_IMAGETARGET_H_
#define KORRIN_UTILITYLIB_IMAGETARGET_H_

#include <cstddef>

enum ImageTargetKind { kImageTargetFile = 1, kImageTargetMemory = 2 };
enum ImageFormat { kImageFormatPng = 1, kImageFormatSvg = 2, kImageFormatPdf = 3 };

// Results of a delivery.
const int kImageDelivered = 0;
const int kImageNotDelivered = -1;  // no delivery has been made into the target yet
const int kImageBadTarget = -2;     // unknown kind or format, or a file target without a path
const int kImageEncodeFailed = -3;  // the picture could not be encoded
const int kImageWriteFailed = -4;   // the file could not be written (errorNumber says why)

struct ImageTarget {
  int kind;              // ImageTargetKind
  int format;            // ImageFormat
  const char* path;      // file target: the picture's path (borrowed)
  unsigned char* bytes;  // memory target: the picture, owned by the target
  std::size_t size;      // memory target: its length in bytes
  int result;            // outcome of the last delivery
  int errorNumber;       // errno of a failed write, else 0
};

// A target for the file at path in format.
ImageTarget ImageTargetForFile(const char* path, ImageFormat format);
// A target for a picture in memory in format.
ImageTarget ImageTargetForMemory(ImageFormat format = kImageFormatPng);
// Releases the picture of a memory target (safe on any target, also twice).
void FreeImageTargetBytes(ImageTarget* target);

#endif  // KORRIN_UTILITYLIB_IMAGETARGET_H_
