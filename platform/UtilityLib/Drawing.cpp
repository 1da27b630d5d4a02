// Stock object selection.
#include "UtilityLib/Drawing.h"

#include "win32/DeviceContext.h"

const void* gwselectobject(KorrinDeviceContext dc, int stockObject) {
  const GdiObject* object = GetStockObject(stockObject);
  if (dc == nullptr || object == nullptr) return nullptr;
  // dc arrives as an untyped pointer to a DeviceContext, so it is cast back before the object is
  // selected into it.
  return SelectObject(static_cast<DeviceContext*>(dc), object);
}
