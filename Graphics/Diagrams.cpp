// Slots 11 and 12: a product's fan diagram and sound diagram, drawn by
// PressureLib into the caller's device context or into an off-screen
// picture that the image converter hands over through imageTarget.
//
// PressureLib keeps each diagram's state inside itself, so every drawing
// happens under the library-wide diagram lock, from the first PressureLib
// call to the delivery of the off-screen picture. The record lookup and the
// preparation of the surface come before the lock; argument and lookup
// failures return -1 before anything is made, drawn or locked.
//
// The front-ends draw the whole selected point through the same code
// (Graphics/SelectedPointDiagrams.h): only PressureLib's settings for the
// point's pressure, step, spectrum and presentation are added.
#include "PressureLib/Diagrams.h"

#include "Bl/C_BLDll2.h"
#include "Bl/LibraryModule.h"
#include "Graphics/SelectedPointDiagrams.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/Drawing.h"
#include "win32/DeviceContext.h"

namespace {

// The sound label of the fan diagram.
const char kSoundLabel[] = "Lp10A";

bool IsEmpty(const char* text) { return text == nullptr || *text == '\0'; }

// Where a diagram is drawn: the caller's context, or an off-screen one of
// a converter that this drawing made.
struct DrawingSurface {
  KorrinDeviceContext dc = nullptr;
  IImgConvert* converter = nullptr;
};

// Prepares the surface and selects the drawing objects PressureLib expects
// (null brush, null pen, default font). An off-screen surface starts with
// the diagram's rectangle painted white.
DrawingSurface PrepareSurface(KorrinDeviceContext hdc, int left, int top, int width, int height) {
  DrawingSurface surface;
  surface.dc = hdc;
  if (hdc == nullptr) {
    surface.converter = IImgConvert::get();
    if (surface.converter != nullptr) {
      surface.dc = surface.converter->CreateDrawingContext(width, height);
    }
    DeviceContext* dc = static_cast<DeviceContext*>(surface.dc);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, left, top, left + width, top + height);
  }
  gwselectobject(surface.dc, NULL_BRUSH);
  gwselectobject(surface.dc, NULL_PEN);
  gwselectobject(surface.dc, DEVICE_DEFAULT_FONT);
  return surface;
}

// Hands the off-screen picture over and releases the converter (nothing for
// a caller's context).
void DeliverSurface(DrawingSurface* surface, void* imageTarget) {
  if (surface->converter == nullptr) return;
  surface->converter->Deliver(imageTarget);
  delete surface->converter;
  surface->converter = nullptr;
}

// What the front-ends' route adds to a slot's drawing (Graphics/
// SelectedPointDiagrams.h); the slots add nothing.
struct PointSettings {
  const DiagramPresentation* presentation;
  int step;
  const float* spectrum;
};

// One drawing, from either route.
struct DrawingRequest {
  KorrinDeviceContext hdc;
  void* imageTarget;
  int left, top, width, height;
  const char* recordClass;
  const char* recordKey;
  bool classRequired = false;
  float flow = 0;
  float pressure = 0;                       // 0: not given
  const PointSettings* settings = nullptr;  // null on the slots' route
};

// Everything around PressureLib's sequence, the same for both diagrams and
// both routes: the checks, the lookup and the surface before the lock, and
// under it the sequence (which gets the record and the surface's context
// and returns the result), the record's release and the delivery.
template <typename Sequence>
int DrawUnderLock(const C_BLDll2& library, const DrawingRequest& request, Sequence sequence) {
  if ((request.hdc == nullptr && request.imageTarget == nullptr) || IsEmpty(request.recordKey) ||
      (request.classRequired && IsEmpty(request.recordClass))) {
    return -1;
  }
  PdbRecord* record =
      pdb_find_record(library.DatabaseHandle, request.recordClass, request.recordKey, 0);
  if (record == nullptr) return -1;
  DrawingSurface surface =
      PrepareSurface(request.hdc, request.left, request.top, request.width, request.height);

  EnterCriticalSection(LibraryCriticalSection());
  const int result = sequence(record, surface.dc);
  pdb_free_record(record);
  DeliverSurface(&surface, request.imageTarget);
  LeaveCriticalSection(LibraryCriticalSection());
  return result;
}

int DrawFan(const C_BLDll2& library, const DrawingRequest& request, bool pressureTypeFlag) {
  return DrawUnderLock(library, request, [&](PdbRecord* record, KorrinDeviceContext dc) {
    const DrawingRequest& r = request;
    qpdg_init_empty(LibraryModuleHandle(), library.DatabaseHandle);
    qpdg_set_dptype(pressureTypeFlag ? 0 : 1);
    qpdg_set_LpA_label(kSoundLabel);
    qpdg_set_operation_point(r.flow, r.pressure);
    if (r.settings != nullptr) {
      qpdg_set_presentation(r.settings->presentation);
      qpdg_set_step(r.settings->step);
      qpdg_set_spectrum(r.settings->spectrum);
    }
    qpdg_initdiagramdata(record);
    qpdg_resize(r.left, r.top, r.left + r.width, r.top + r.height);
    qpdg_create_drawing_tools();
    qpdg_draw_diagram(dc);
    qpdg_destroy_drawing_tools();
    qpdg_release();
    return 0;
  });
}

int DrawSound(const C_BLDll2& library, const DrawingRequest& request) {
  return DrawUnderLock(library, request, [&](PdbRecord* record, KorrinDeviceContext dc) {
    const DrawingRequest& r = request;
    L2dg_reset_parameters();
    if (r.settings != nullptr) {
      L2dg_set_presentation(r.settings->presentation);
      L2dg_set_step(r.settings->step);
      L2dg_set_spectrum(r.settings->spectrum);
    }
    const int result = L2dg_init(LibraryModuleHandle(), library.DatabaseHandle, record, 0, r.flow,
                                 r.pressure, 0, 0);
    if (result >= 0) {
      L2dg_resize(r.left, r.top, r.left + r.width, r.top + r.height);
      L2dg_create_drawing_tools();
      L2dg_draw_diagram(dc);
    }
    L2dg_destroy_drawing_tools();
    L2dg_release();
    return result;
  });
}

// The front-ends' route: the whole point with its step, spectrum and
// presentation, through the same sequence as the slots.
int DrawAtPoint(C_BLDll* library, DrawingRequest request, const SelectedPoint& point,
                const DiagramPresentation* presentation, bool sound) {
  if (library == nullptr) return -1;
  const PointSettings settings = {presentation, point.step, point.spectrum};
  request.flow = static_cast<float>(point.flow);
  request.pressure = static_cast<float>(point.pressure);
  request.settings = &settings;
  const C_BLDll2& bl = static_cast<const C_BLDll2&>(*library);
  if (!sound) return DrawFan(bl, request, true);
  request.classRequired = true;
  return DrawSound(bl, request);
}

}  // namespace

int C_BLDll2::DrawDiagram(KorrinDeviceContext hdc, void* imageTarget, int left, int top, int width,
                          int height, const char* recordClass, const char* recordKey,
                          double operatingPoint, bool pressureTypeFlag) {
  // The slot knows the flow only: the pressure stays 0, "not given".
  DrawingRequest request = {hdc, imageTarget, left, top, width, height, recordClass, recordKey};
  request.flow = static_cast<float>(operatingPoint);
  return DrawFan(*this, request, pressureTypeFlag);
}

int C_BLDll2::DrawL2Diagram(KorrinDeviceContext hdc, void* imageTarget, int left, int top,
                            int width, int height, const char* recordClass, const char* recordKey,
                            double operatingPoint) {
  DrawingRequest request = {hdc, imageTarget, left, top, width, height, recordClass, recordKey};
  request.classRequired = true;
  request.flow = static_cast<float>(operatingPoint);
  return DrawSound(*this, request);
}

int KorrinDrawFanDiagramAt(C_BLDll* library, KorrinDeviceContext hdc, void* imageTarget, int left,
                           int top, int width, int height, const char* recordClass,
                           const char* recordKey, const SelectedPoint& point,
                           const DiagramPresentation* presentation) {
  return DrawAtPoint(library,
                     {hdc, imageTarget, left, top, width, height, recordClass, recordKey}, point,
                     presentation, false);
}

int KorrinDrawSoundDiagramAt(C_BLDll* library, KorrinDeviceContext hdc, void* imageTarget, int left,
                             int top, int width, int height, const char* recordClass,
                             const char* recordKey, const SelectedPoint& point,
                             const DiagramPresentation* presentation) {
  return DrawAtPoint(library,
                     {hdc, imageTarget, left, top, width, height, recordClass, recordKey}, point,
                     presentation, true);
}
