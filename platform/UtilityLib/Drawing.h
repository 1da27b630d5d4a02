// UtilityLib's drawing services: selecting stock drawing objects into a
// device context, and the image converter, which gives an off-screen device
// context and delivers what was drawn into it to an ImageTarget
// (UtilityLib/ImageTarget.h).
#ifndef KORRIN_UTILITYLIB_DRAWING_H_
#define KORRIN_UTILITYLIB_DRAWING_H_

// A device context is handed around as an untyped pointer to a
// DeviceContext (win32/DeviceContext.h), as across the library interface.
typedef void* KorrinDeviceContext;

// Selects stock object number stockObject (WHITE_PEN, NULL_BRUSH, ... of
// win32/DeviceContext.h) into the device context dc. Returns the object it
// replaces, null when dc is null or the number names no stock object.
const void* gwselectobject(KorrinDeviceContext dc, int stockObject);

// The image converter. Order of the operations is its interface: the
// destructor, then the four operations below.
class IImgConvert {
 public:
  // A new converter, deleted by the caller; null when memory is short.
  static IImgConvert* get();
  virtual ~IImgConvert();

  // An off-screen device context of width x height pixels, which starts out
  // white; it stays owned by the converter and valid until the converter is
  // deleted or asked for a new one. Null for a size that is not positive or
  // larger than kMaxImageSide.
  virtual KorrinDeviceContext CreateDrawingContext(int width, int height) = 0;
  // Size of the current drawing context (0 before one was made).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Writes what was drawn to imageTarget (an ImageTarget*) and returns the
  // result it stores there; kImageBadTarget without writing for a null
  // target, kImageNotDelivered when no drawing context was made.
  virtual int Deliver(void* imageTarget) = 0;
};

// Largest side of an off-screen picture, pixels: a picture of 4096 x 4096
// takes 64 MiB while it is encoded.
const int kMaxImageSide = 4096;

#endif  // KORRIN_UTILITYLIB_DRAWING_H_
