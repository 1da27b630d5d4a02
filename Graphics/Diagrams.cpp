// Slots 11 and 12: a product's fan diagram and sound diagram, drawn by
// PressureLib into the caller's device context or into an off-screen
// picture that the image converter hands over through imageTarget.
//
// PressureLib keeps each diagram's state inside itself, so every drawing
// happens under the library-wide diagram lock, from the first PressureLib
// call to the delivery of the off-screen picture. The record lookup and the
// preparation of the surface come before the lock; argument and lookup
// failures return -1 before anything is made, drawn or locked.
#include "PressureLib/Diagrams.h"

#include "Bl/C_BLDll2.h"
#include "Bl/LibraryModule.h"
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

}  // namespace

int C_BLDll2::DrawDiagram(KorrinDeviceContext hdc, void* imageTarget, int left, int top, int width,
                          int height, const char* recordClass, const char* recordKey,
                          double operatingPoint, bool pressureTypeFlag) {
  if ((hdc == nullptr && imageTarget == nullptr) || IsEmpty(recordKey)) return -1;
  PdbRecord* record = pdb_find_record(DatabaseHandle, recordClass, recordKey, 0);
  if (record == nullptr) return -1;
  DrawingSurface surface = PrepareSurface(hdc, left, top, width, height);

  EnterCriticalSection(LibraryCriticalSection());
  qpdg_init_empty(LibraryModuleHandle(), DatabaseHandle);
  qpdg_set_dptype(pressureTypeFlag ? 0 : 1);
  qpdg_set_LpA_label(kSoundLabel);
  qpdg_set_operation_point(static_cast<float>(operatingPoint), 0.0f);
  qpdg_initdiagramdata(record);
  qpdg_resize(left, top, left + width, top + height);
  qpdg_create_drawing_tools();
  qpdg_draw_diagram(surface.dc);
  qpdg_destroy_drawing_tools();
  qpdg_release();
  pdb_free_record(record);
  DeliverSurface(&surface, imageTarget);
  LeaveCriticalSection(LibraryCriticalSection());
  return 0;
}

int C_BLDll2::DrawL2Diagram(KorrinDeviceContext hdc, void* imageTarget, int left, int top,
                            int width, int height, const char* recordClass, const char* recordKey,
                            double operatingPoint) {
  if ((hdc == nullptr && imageTarget == nullptr) || IsEmpty(recordKey) || IsEmpty(recordClass)) {
    return -1;
  }
  PdbRecord* record = pdb_find_record(DatabaseHandle, recordClass, recordKey, 0);
  if (record == nullptr) return -1;
  DrawingSurface surface = PrepareSurface(hdc, left, top, width, height);

  EnterCriticalSection(LibraryCriticalSection());
  L2dg_reset_parameters();
  const int result = L2dg_init(LibraryModuleHandle(), DatabaseHandle, record, 0,
                               static_cast<float>(operatingPoint), 0.0f, 0, 0);
  if (result >= 0) {
    L2dg_resize(left, top, left + width, top + height);
    L2dg_create_drawing_tools();
    L2dg_draw_diagram(surface.dc);
  }
  L2dg_destroy_drawing_tools();
  L2dg_release();
  pdb_free_record(record);
  DeliverSurface(&surface, imageTarget);
  LeaveCriticalSection(LibraryCriticalSection());
  return result;
}
