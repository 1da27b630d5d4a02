// The image converter: drawing goes into a Cairo recording surface, which
// keeps it as vector operations; delivery replays it once onto a white PNG
// SVG or PDF surface. So one drawing serves every format; an SVG keeps its
// lines and text as vectors, a PDF its text as text that can be searched
// and copied.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "UtilityLib/Drawing.h"
#include "UtilityLib/ImageTarget.h"
#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/PngEncoder.h"
#include "UtilityLib/ReplaceFile.h"
#include "win32/DeviceContext.h"

namespace {

const char kSource[] = "UtilityLib\\ImageConverter";

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Paints white and then the recording onto surface; false on a Cairo error.
bool Replay(cairo_surface_t* surface, cairo_surface_t* recording) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_surface(cr, recording, 0, 0);
  cairo_paint(cr);
  bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

// The picture surface of the last PNG of this thread, kept for the next of
// the same size (a program draws its diagrams at one size).
class SurfaceOfSize {
 public:
  ~SurfaceOfSize() { Drop(); }
  cairo_surface_t* Get(int width, int height) {
    if (surface_ != nullptr && (width_ != width || height_ != height)) Drop();
    if (surface_ == nullptr) {
      surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
      width_ = width;
      height_ = height;
    }
    return surface_;
  }
  void Drop() {
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    surface_ = nullptr;
  }

 private:
  cairo_surface_t* surface_ = nullptr;
  int width_ = 0, height_ = 0;
};

bool EncodePng(cairo_surface_t* recording, int width, int height, std::string* out) {
  static thread_local SurfaceOfSize image;
  cairo_surface_t* surface = image.Get(width, height);
  const bool ok = Replay(surface, recording) &&
                  EncodeOpaquePng(cairo_image_surface_get_data(surface), width, height,
                                  cairo_image_surface_get_stride(surface), out);
  if (!ok) image.Drop();  // a surface in an error state is not kept
  return ok;
}

// SVG and PDF: a vector surface made by make, which writes into out.
typedef cairo_surface_t* (*VectorSurfaceMaker)(cairo_write_func_t, void*, double, double);
bool EncodeVector(VectorSurfaceMaker make, cairo_surface_t* recording, int width, int height,
                  std::string* out) {
  cairo_surface_t* vector = make(AppendToString, out, width, height);
  bool ok = Replay(vector, recording);
  cairo_surface_finish(vector);
  ok = ok && cairo_surface_status(vector) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(vector);
  return ok;
}

class ImageConverter : public IImgConvert {
 public:
  ~ImageConverter() override { Reset(); }

  KorrinDeviceContext CreateDrawingContext(int width, int height) override {
    Reset();
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
      return nullptr;
    }
    cairo_rectangle_t extents = {0, 0, static_cast<double>(width), static_cast<double>(height)};
    recording_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(recording_);
    // The picture starts white, whatever part of it the drawing covers.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    context_ = CreateDeviceContext(cr);
    cairo_destroy(cr);  // the device context holds its own reference
    if (context_ == nullptr) {
      Reset();
      return nullptr;
    }
    width_ = width;
    height_ = height;
    return context_;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  int Deliver(void* imageTarget) override {
    ImageTarget* target = static_cast<ImageTarget*>(imageTarget);
    if (target == nullptr) return kImageBadTarget;
    target->errorNumber = 0;
    target->result = Store(target);
    return target->result;
  }

 private:
  int Store(ImageTarget* target) {
    if (context_ == nullptr) return kImageNotDelivered;
    const bool toFile = target->kind == kImageTargetFile;
    if (!toFile && target->kind != kImageTargetMemory) return kImageBadTarget;
    const int format = target->format;
    if (format != kImageFormatPng && format != kImageFormatSvg && format != kImageFormatPdf) {
      return kImageBadTarget;
    }
    if (toFile && (target->path == nullptr || *target->path == '\0')) return kImageBadTarget;

    cairo_surface_flush(recording_);
    std::string bytes;
    const bool encoded =
        format == kImageFormatPng
            ? EncodePng(recording_, width_, height_, &bytes)
            : EncodeVector(format == kImageFormatSvg ? cairo_svg_surface_create_for_stream
                                                     : cairo_pdf_surface_create_for_stream,
                           recording_, width_, height_, &bytes);
    if (!encoded) return kImageEncodeFailed;
    if (toFile) {
      std::string problem;
      errno = 0;
      if (ReplaceFileContent(target->path, bytes, &problem)) {
        target->errorNumber = 0;
        return kImageDelivered;
      }
      target->errorNumber = errno != 0 ? errno : EIO;
      return kImageWriteFailed;
    }
    FreeImageTargetBytes(target);
    target->bytes = static_cast<unsigned char*>(MT_Alloc(bytes.size(), kSource, __LINE__));
    if (target->bytes == nullptr) return kImageEncodeFailed;
    std::memcpy(target->bytes, bytes.data(), bytes.size());
    target->size = bytes.size();
    return kImageDelivered;
  }

  void Reset() {
    DeleteDeviceContext(context_);
    context_ = nullptr;
    if (recording_ != nullptr) {
      // Finishing hands back what a replay onto an SVG surface made the
      // recording hold on to (its fonts), which destroying alone keeps.
      cairo_surface_finish(recording_);
      cairo_surface_destroy(recording_);
    }
    recording_ = nullptr;
    width_ = height_ = 0;
  }

  cairo_surface_t* recording_ = nullptr;
  DeviceContext* context_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace

IImgConvert::~IImgConvert() {}

IImgConvert* IImgConvert::get() { return new (std::nothrow) ImageConverter(); }

ImageTarget ImageTargetForFile(const char* path, ImageFormat format) {
  return ImageTarget{kImageTargetFile, format, path, nullptr, 0, kImageNotDelivered, 0};
}

ImageTarget ImageTargetForMemory(ImageFormat format) {
  return ImageTarget{kImageTargetMemory, format, nullptr, nullptr, 0, kImageNotDelivered, 0};
}

void FreeImageTargetBytes(ImageTarget* target) {
  if (target == nullptr || target->bytes == nullptr) return;
  MT_Free(target->bytes, kSource, __LINE__);
  target->bytes = nullptr;
  target->size = 0;
}
