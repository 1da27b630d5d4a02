#include "Dialogs/RoomSideRecord.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Bl/AttributeText.h"

namespace {

const int kAttributeNote = 1502;
const int kAttributeModelParameters = 1507;
const int kAttributeDescription = 9552;
// Width of the parameter, note and description fields.
const int kTextWidth = 512;
// The device line's label.
const int kTextDevice = 10072;
// Room for a line while it is built; the list keeps what fits of it.
const std::size_t kLineSize = 1024;

// Reads the attribute of device and family into their fields; a text the
// family shares with the device is left out of the family's field. Returns
// the count of the family's read.
int ReadDeviceAndFamilyText(C_BLDll2& library, const std::string& recordClass,
                            const std::string& id, const std::string& familyId, int number,
                            char* deviceField, char* familyField) {
  ReadTextOrClear(library.DatabaseHandle, recordClass, id, number, deviceField, kTextWidth);
  const int count = ReadTextOrClear(library.DatabaseHandle, recordClass, familyId, number,
                                    familyField, kTextWidth);
  if (FixedFieldText(deviceField, kTextWidth) == FixedFieldText(familyField, kTextWidth)) {
    std::memset(familyField, 0, kTextWidth);
  }
  return count;
}

// Appends text to the line, keeping the line within kLineSize - 1 bytes.
void Append(std::string* line, const std::string& text) {
  const std::size_t room = kLineSize - 1 - std::min(line->size(), kLineSize - 1);
  line->append(text, 0, std::min(text.size(), room));
}

}  // namespace

int ReadProductTexts(C_BLDll2& library, const ProductTextFields& fields, bool keepEditedParams) {
  const std::string recordClass = FixedFieldText(fields.classId, 5);
  const std::string id = FixedFieldText(fields.id, 32);
  const std::string familyId = FixedFieldText(fields.familyId, 32);
  const int16_t database = library.DatabaseHandle;

  // The device's own parameters, else the family's. A product that has
  // neither has no parameters: the text of the product chosen before would
  // describe another product's model.
  if (ReadTextIntoField(database, recordClass, id, kAttributeModelParameters,
                        fields.qmdParamsOriginal, kTextWidth) == 0 &&
      ReadTextIntoField(database, recordClass, familyId, kAttributeModelParameters,
                        fields.qmdParamsOriginal, kTextWidth) == 0) {
    std::memset(fields.qmdParamsOriginal, 0, kTextWidth);
  }
  TrimFieldText(fields.qmdParamsOriginal, kTextWidth);
  if (!keepEditedParams || fields.qmdParams[0] == '\0') {
    std::memcpy(fields.qmdParams, fields.qmdParamsOriginal, kTextWidth);
  }

  ReadDeviceAndFamilyText(library, recordClass, id, familyId, kAttributeNote, fields.deviceNote,
                          fields.familyNote);
  return ReadDeviceAndFamilyText(library, recordClass, id, familyId, kAttributeDescription,
                                 fields.deviceDescription, fields.familyDescription);
}

void BuildProductResults(C_BLDll2& library, ComboListData** list, int titleText,
                         const ProductTextFields& fields, int lastCount) {
  library.FreeComboListData(list);
  int number = lastCount;
  std::string line = "   ";
  Append(&line, TextAPI_Str(library.TextHandle, titleText));
  Append(&line, " \t\t\t\t\t");
  library.InsertComboListDataItem(list, ++number, 0, line.c_str());

  line = "\t";
  Append(&line, TextAPI_Str(library.TextHandle, kTextDevice));
  Append(&line, " \t\t\t");
  Append(&line, FixedFieldText(fields.id, 32));
  const char* const pieces[] = {fields.deviceDescription, fields.familyDescription,
                                fields.deviceNote, fields.familyNote};
  for (const char* piece : pieces) {
    const std::string text = FixedFieldText(piece, kTextWidth);
    if (text.empty()) continue;
    Append(&line, ", ");
    Append(&line, text);
    library.InsertComboListDataItem(list, ++number, 0, line.c_str());
  }
}
