// What the room-side record kinds (air terminal device, connection part,
// distribution box) share beyond the steps of every kind: a short fixed list
// of device types, the product texts read from the database (model
// parameters, notes, descriptions), the results lines built from them, the
// ductwork system list and the fields from the picture buttons to the
// database message, which all three records end with.
//
// The records are byte-packed: members are read and written by name, list
// pointers through aligned working copies.
#ifndef KORRIN_DIALOGS_ROOMSIDERECORD_H_
#define KORRIN_DIALOGS_ROOMSIDERECORD_H_

#include <cstddef>

#include "Bl/C_BLDll2.h"
#include "Bl/DuctworkSystems.h"
#include "Bl/FixedText.h"
#include "Bl/PackedField.h"
#include "Bl/RegistryAccess.h"
#include "Dialogs/RecordSteps.h"
#include "UtilityLib/TextAPI.h"

// Settings values of a room-side record: the kind's prefix followed by the
// member's name.
#define KORRIN_REG_PREFIXED(Record, prefix, member, kind) \
  KORRIN_REG_FIELD(Record, prefix #member, member, kind, 0)
#define KORRIN_REG_PREFIXED_TEXT(Record, prefix, member) \
  KORRIN_REG_TEXT(Record, prefix #member, member)

// The results choice and the three heights, which every room-side kind
// saves after its own choices.
#define KORRIN_REG_ROOM_SIDE_HEIGHTS(Record, prefix)                  \
  KORRIN_REG_PREFIXED(Record, prefix, VSelectedListResults, kFloat),  \
      KORRIN_REG_PREFIXED_TEXT(Record, prefix, IHeightTop_mm),        \
      KORRIN_REG_PREFIXED_TEXT(Record, prefix, IHeightConnection_mm), \
      KORRIN_REG_PREFIXED_TEXT(Record, prefix, IHeightBottom_mm)

// The values every room-side kind ends its table with: the picture, the
// system, the identity and texts, the attenuation spectrum and the view.
#define KORRIN_REG_ROOM_SIDE_SELECTION(Record, prefix)                                  \
  KORRIN_REG_PREFIXED(Record, prefix, VRadioGroupPicture, kFloat),                      \
      KORRIN_REG_PREFIXED(Record, prefix, VSelectedSystem, kFloat),                     \
      KORRIN_REG_PREFIXED(Record, prefix, VSelectedSystemType, kInt),                   \
      KORRIN_REG_PREFIXED_TEXT(Record, prefix, FamilyID),                               \
      KORRIN_REG_PREFIXED_TEXT(Record, prefix, ID),                                     \
      KORRIN_REG_PREFIXED_TEXT(Record, prefix, ClassID),                                \
      KORRIN_REG_PREFIXED_TEXT(Record, prefix, FamilyProductKey),                       \
      KORRIN_REG_PREFIXED_TEXT(Record, prefix, ProductKey),                             \
      KORRIN_REG_PREFIXED_TEXT(Record, prefix, qmdParams),                              \
      KORRIN_REG_PREFIXED_TEXT(Record, prefix, qmdParamsOriginal),                      \
      KORRIN_REG_PREFIXED_TEXT(Record, prefix, familyNote),                             \
      KORRIN_REG_PREFIXED_TEXT(Record, prefix, deviceNote),                             \
      KORRIN_REG_PREFIXED_TEXT(Record, prefix, familyDescription),                      \
      KORRIN_REG_PREFIXED_TEXT(Record, prefix, deviceDescription),                      \
      KORRIN_REG_SPECTRUM(Record, prefix "RSoundAttenuation_dB", RSoundAttenuation_dB), \
      KORRIN_REG_PREFIXED(Record, prefix, PictureMode, kInt),                           \
      KORRIN_REG_PREFIXED(Record, prefix, ScaleFactor, kDouble),                        \
      KORRIN_REG_PREFIXED(Record, prefix, ViewDirection, kInt)

// A fixed device type of a room-side kind: its list value and the product's
// name, which is at once its family, its device key and its product key.
struct RoomSideDeviceType {
  float value;
  const char* name;
};

// The text fields of a room-side record that the product texts are read
// into and the results lines are built from. The identifiers are fixed
// fields that need not be terminated.
struct ProductTextFields {
  const char* classId;      // char[5]
  const char* familyId;     // char[32]
  const char* id;           // char[32]
  char* qmdParamsOriginal;  // char[512] each from here on
  char* qmdParams;
  char* familyNote;
  char* deviceNote;
  char* familyDescription;
  char* deviceDescription;
};

template <class Record>
ProductTextFields ProductTextFieldsOf(Record* record) {
  return {record->ClassID,           record->FamilyID,          record->ID,
          record->qmdParamsOriginal, record->qmdParams,         record->familyNote,
          record->deviceNote,        record->familyDescription, record->deviceDescription};
}

// Reads the product's texts from the open database: the model parameters
// (attribute 1507) of the device record, or of the family record when the
// device has none (empty when neither has any), trimmed into
// qmdParamsOriginal and copied to qmdParams unless keepEditedParams is set
// and qmdParams holds a text; the notes
// (1502) and descriptions (9552) of device and family, a text the family
// shares with the device left out of the family's field. Returns the count
// of the last read, the family description's (0 when it has none): the
// results lines are numbered on from it.
int ReadProductTexts(C_BLDll2& library, const ProductTextFields& fields, bool keepEditedParams);

// Rebuilds the results list: a title line with text titleText, then the
// device line (text 10072 and the device key) once for each of the device
// description, family description, device note and family note that is not
// empty, each line repeating the one before with ", " and the next text
// appended. The lines are numbered from lastCount + 1.
void BuildProductResults(C_BLDll2& library, ComboListData** list, int titleText,
                         const ProductTextFields& fields, int lastCount);

// The defaults of the fields from StatePictureButton1 to DatabaseMessage:
// every control enabled but the third command, no system chosen (type -1),
// the texts empty, English, picture mode 1, scale 1, view direction 4. The
// system list is cleared without being released; DuctworkSystemFile and
// DuctworkSystems are left alone (the dialog owns them).
template <class Record>
void InitRoomSideSelection(Record* record) {
  record->StatePictureButton1 = kStateEnabled;
  record->StatePictureButton2 = kStateEnabled;
  record->VRadioGroupPicture = 1.0f;
  record->PictureButton1Value = 1.0f;
  record->PictureButton2Value = 2.0f;
  record->StateSystem = kStateEnabled;
  record->SystemList = nullptr;
  record->VSelectedSystem = 0.0f;
  record->VSelectedSystemType = -1;
  record->StateCommand1 = kStateEnabled;
  record->StateCommand2 = kStateEnabled;
  record->StateCommand3 = kStateThird;
  record->MarketAreaID = 0;
  // FamilyID to deviceDescription, and the attenuation spectrum after them.
  ClearRecordBytes(record, offsetof(Record, FamilyID), offsetof(Record, LanguageID));
  InitLanguageAndView(record);
}

// The defaults of the device type choice, the accessories, the results and
// the height inputs ("0"), in the order the records hold them. The list
// pointers are cleared without being released: a record that still holds
// lists is freed first.
template <class Record>
void InitDeviceTypeChoice(Record* record) {
  record->StateDeviceType = kStateEnabled;
  record->DeviceTypeList = nullptr;
  record->DeviceTypeValue = 0.0f;
}
template <class Record>
void InitAccessoriesAndResults(Record* record) {
  record->StateAccessories = kStateEnabled;
  record->Accessories = nullptr;
  record->StateResults = kStateEnabled;
  record->ResultsList = nullptr;
  record->VSelectedListResults = 0.0f;
}
template <class Record>
void InitRoomSideHeights(Record* record) {
  CopyFixedText(record->IHeightTop_mm, "0");
  CopyFixedText(record->IHeightConnection_mm, "0");
  CopyFixedText(record->IHeightBottom_mm, "0");
  CopyFixedText(record->IEditHeightAdjustment_MM, "0");
}

// Releases the three lists and the accessory array that the library
// allocated into a room-side record; each pointer is null afterwards.
template <class Record>
void FreeRoomSideLists(C_BLDll2& library, Record* record) {
  FreeListsAt(library, record,
              {offsetof(Record, DeviceTypeList), offsetof(Record, SystemList),
               offsetof(Record, ResultsList)});
  FreeAccessoriesAt(library, record, offsetof(Record, Accessories));
}

// The defaults of the four orientation buttons (values 4 left, 5 right,
// 6 up, 7 down), all enabled.
template <class Record>
void InitOrientationButtons(Record* record) {
  record->StateOrientationLeft = kStateEnabled;
  record->OrientationLeftValue = 4.0f;
  record->StateOrientationRight = kStateEnabled;
  record->OrientationRightValue = 5.0f;
  record->StateOrientationUp = kStateEnabled;
  record->OrientationUpValue = 6.0f;
  record->StateOrientationDown = kStateEnabled;
  record->OrientationDownValue = 7.0f;
}

// Rebuilds DeviceTypeList with one item per type, in the given order.
template <class Record, std::size_t N>
void RebuildDeviceTypeList(C_BLDll2& library, Record* record,
                           const RoomSideDeviceType (&types)[N]) {
  auto list = KORRIN_PACKED_FIELD(record, DeviceTypeList);
  library.FreeComboListData(list.get());
  for (const RoomSideDeviceType& type : types) {
    library.InsertComboListDataItem(list.get(), type.value, 0, type.name, type.name, type.name, "");
  }
}

// A record without a device takes the type valueWithoutDevice; the item of
// DeviceTypeList that DeviceTypeValue chooses then gives the identifiers.
// A value that no item has keeps the identifiers as they are.
template <class Record>
void ApplyDeviceType(C_BLDll2& library, Record* record, float valueWithoutDevice) {
  if (record->ID[0] == '\0') record->DeviceTypeValue = valueWithoutDevice;
  ComboListData* list = record->DeviceTypeList;
  const ComboListData* item = library.FindComboListDataItem(&list, record->DeviceTypeValue);
  if (item == nullptr) return;
  CopyFixedText(record->FamilyID, item->FamilyID);
  CopyFixedText(record->ID, item->FamilyID);
  CopyFixedText(record->FamilyProductKey, item->ProductKey);
  CopyFixedText(record->ProductKey, item->ProductKey);
}

// The device type step of every room-side update: the list rebuilt on
// refresh, the chosen type's identifiers, the database and picture states.
template <class Record, std::size_t N>
void SelectRoomSideDevice(C_BLDll2& library, Record* record, const RoomSideDeviceType (&types)[N],
                          float valueWithoutDevice, bool refresh) {
  if (refresh) RebuildDeviceTypeList(library, record, types);
  ApplyDeviceType(library, record, valueWithoutDevice);
  SetDatabaseStates(record);
  SetPictureStates(record);
}

// The closing steps of every room-side update: the accessory array renewed
// by the kind's operation, and the three command states, the placement
// command's given.
template <class Record>
void RenewRoomSideAccessories(C_BLDll2& library, Record* record,
                              int (C_BLDll2::*operation)(AccessoryItem**, Record*)) {
  record->StateAccessories = kStateEnabled;
  auto accessories = KORRIN_PACKED_FIELD(record, Accessories);
  (library.*operation)(accessories.get(), record);
}
template <class Record>
void SetCommandStates(Record* record, int32_t placement) {
  record->StateCommand1 = placement;
  record->StateCommand2 = kStateEnabled;
  record->StateCommand3 = kStateThird;
}

// Refills DuctworkSystems from the record's file and rebuilds SystemList
// with the systems of the wanted type (kAnySystem, kNoSystem or a type).
template <class Record>
void RebuildRoomSideSystems(C_BLDll2& library, Record* record, int wantedType) {
  ReadRecordDuctworkSystems(library, record, &record->DuctworkSystems);
  record->StateSystem = kStateEnabled;
  auto list = KORRIN_PACKED_FIELD(record, SystemList);
  FillSystemList(library, list.get(), record->DuctworkSystems, wantedType);
}

// The texts, the results and the chosen system's type, which an update
// with refresh renews; titleText is the kind's title in the results.
template <class Record>
void RefreshProductTexts(C_BLDll2& library, Record* record, int titleText, bool keepEditedParams) {
  const ProductTextFields fields = ProductTextFieldsOf(record);
  const int lastCount = ReadProductTexts(library, fields, keepEditedParams);
  {
    auto results = KORRIN_PACKED_FIELD(record, ResultsList);
    BuildProductResults(library, results.get(), titleText, fields, lastCount);
  }
  record->VSelectedSystemType =
      C_BLDll2::FindSystemType(record->DuctworkSystems, ChoiceToInt(record->VSelectedSystem));
}

#endif  // KORRIN_DIALOGS_ROOMSIDERECORD_H_
