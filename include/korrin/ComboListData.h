// Choice-list items and accessory items shared between the business-logic
// library and the front-end. Both layouts are binary interfaces: byte-packed,
// fields in this order and of these widths.
#ifndef KORRIN_COMBOLISTDATA_H_
#define KORRIN_COMBOLISTDATA_H_

#include <cstdint>

#pragma pack(push, 1)

// One item of a choice list (708 bytes). A list is one contiguous block of
// items allocated by the library with MT_Alloc; its last item is the
// terminator, whose Value equals NULLFLOAT. A null list pointer is an empty
// list. Lists are released only by the library (FreeComboListData).
struct ComboListData {
  float Value;          // identifies the choice (a 1-based position or a code)
  char Text[128];       // text shown in the list
  char FamilyID[32];    // family or product identifier of the choice
  char ProductKey[32];  // product key of the choice
  char qmdParams[512];  // model parameter text of the choice
};

// One accessory entry (130 bytes). Arrays end with an item whose Text is
// empty; they are allocated by the library and released with FreeItemArray.
struct AccessoryItem {
  char Text[128];  // accessory name from the text database
  bool Checked;    // part of the selection
  uint8_t Spare;   // always 0
};

#pragma pack(pop)

#endif  // KORRIN_COMBOLISTDATA_H_
