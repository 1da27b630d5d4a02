// The accessory array of the air handling unit record, and the product code
// of a product database record.
//
// The AHU offers a single accessory, the ceiling mounting plate. Its model
// parameter "KAT" tells whether the unit has none (0), has it built in (1)
// or offers it as an option (2); an optional plate is checked when the user
// chose it last time.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "Bl/AccessoryArray.h"
#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "Bl/OptionCodes.h"
#include "Bl/Report.h"
#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/TextAPI.h"

namespace {

const char kSource[] = "Bl\\ComboListGetData";

// Room for five accessories and the terminator item.
const std::size_t kAccessoryItems = 6;

// Product code attribute of product database records.
const int kAttributeProductCode = 1505;
// Width of product codes and record keys, and the shortest buffer that holds
// every one of them.
const int kCodeWidth = 32;

// Plate codes of the model parameter "KAT".
const int kPlateBuiltIn = 1;
const int kPlateOptional = 2;

}  // namespace

AccessoryItem* ReplaceAccessoryArray(C_BLDll2& library, AccessoryItem** array, const void* record,
                                     std::size_t items, const char* source, const char* function) {
  if (array == nullptr) {
    KORRIN_ERROR("accItem==NULL", source, function);
    return nullptr;
  }
  if (record == nullptr) {
    KORRIN_ERROR("dlgVar==NULL", source, function);
    return nullptr;
  }
  // The old array goes first; if the new one cannot be had, the record is
  // left with no array, which the dialog shows as no accessories.
  library.FreeItemArray(array);
  const std::size_t bytes = items * sizeof(AccessoryItem);
  AccessoryItem* fresh = static_cast<AccessoryItem*>(MT_Alloc(bytes, source, __LINE__));
  if (fresh == nullptr) {
    KORRIN_ERROR(PDebug::FormatOutputString("(%s) %s", "*accItem==NULL",
                                            "Can't allocate memory for Accessories"),
                 source, function);
    return nullptr;
  }
  std::memset(fresh, 0, bytes);
  *array = fresh;
  return fresh;
}

int C_BLDll2::GetAccessories(AccessoryItem** array, DlgVar* record) {
  AccessoryItem* items = ReplaceAccessoryArray(*this, array, record, kAccessoryItems, kSource,
                                               "C_BLDll2::GetAccessories");
  if (items == nullptr) return -1;

  // A unit with silencer has no room for the plate.
  if (std::fabs(static_cast<double>(record->VSelectedSilencer) - kWithSilencer) < 0.0001) {
    return 0;
  }
  const std::string params = FixedFieldText(record->qmdParams, sizeof(record->qmdParams));
  if (!HasQModelParamSep(params.c_str(), "KAT", ';')) return 0;

  int plate = 0;
  GetQModelIntParam(params.c_str(), "KAT", &plate);
  AccessoryItem& item = items[0];
  CopyFixedText(item.Text, sizeof(item.Text), TextAPI_Str(TextHandle, kCeilingMountingPlate));
  item.Checked = plate == kPlateBuiltIn || (plate == kPlateOptional && CeilingPlateChosen(record));
  item.Spare = 0;
  return 0;
}

int C_BLDll2::GetProductCode(uint16_t database, PdbRecord* record, int16_t* count, char* buffer,
                             int16_t length) {
  const char kFunction[] = "C_BLDll2::GetProductCode";
  if (count == nullptr) {
    KORRIN_ERROR("nitems==NULL", kSource, kFunction);
    return -1;
  }
  if (buffer == nullptr) {
    KORRIN_ERROR("buf==NULL", kSource, kFunction);
    return -1;
  }
  if (length < kCodeWidth) {
    KORRIN_WARNING_AND_BREAK(
        PDebug::FormatOutputString("Called with buflen == %d (<%d) can lead to crash etc because "
                                   "ProductCode and ProductObjID lentghs are longer.",
                                   static_cast<int>(length), kCodeWidth),
        kSource, kFunction);
  }

  const int16_t handle = static_cast<int16_t>(database);
  // One byte more than the width, so that a code filling all 32 characters
  // is still terminated.
  char code[kCodeWidth + 1] = {};
  *count = 0;
  pdb_get_record_attribute(handle, record, kAttributeProductCode, count, code, kCodeWidth);
  if (code[0] == '\0' || *count <= 0) {
    // No product code: the record's key stands for it.
    std::memset(code, 0, sizeof(code));
    pdb_get_record_id(handle, record, nullptr, 0, code, kCodeWidth + 1);
  }
  TrimRight(code, kCodeWidth);
  // The buffer is filled like a fixed field of its length: a code as long as
  // the buffer fills it completely, without a terminator inside it (the
  // record fields that receive codes are read up to their width).
  if (length > 0) CopyFixedText(buffer, static_cast<std::size_t>(length), code);
  return 0;
}
