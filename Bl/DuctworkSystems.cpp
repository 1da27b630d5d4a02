// The CAD project's ductwork systems: reading the ductwork system file that
// the CAD host writes (format in docs/ductwork-systems.md), the system lists
// every record kind builds from the entries it holds, and the air handling
// unit's system list and four duct lists.
#include "Bl/DuctworkSystems.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Bl/FixedText.h"
#include "Bl/ListArguments.h"
#include "Bl/Report.h"
#include "Bl/XmlDocument.h"

namespace {

// The whole number at the start of text, as the standard text-to-integer
// conversion reads it (leading blanks, a sign, digits; 0 when there are
// none), held to the range of int instead of overflowing.
int32_t TextToInt(const std::string& text) {
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

void FillSystemList(C_BLDll2& library, ComboListData** list, const DuctworkSystemList& systems,
                    int wantedType) {
  library.FreeComboListData(list);
  if (wantedType == kNoSystem) return;
  for (std::size_t i = 0; i < systems.size(); ++i) {
    const DuctworkSystem system = systems.at(i);
    if (wantedType != kAnySystem && system.TypeID != wantedType) continue;
    const std::string name = FixedFieldText(system.Name, sizeof(system.Name));
    library.InsertComboListDataItem(list, system.ID, 0, name.c_str());
  }
}

bool C_BLDll2::ReadDuctworkSystems(DuctworkSystemList* systems, const char* path) {
  if (systems == nullptr) return true;
  systems->clear();
  if (path == nullptr || path[0] == '\0') return true;
  // A file that cannot be read, or whose content ends early, gives the
  // systems read up to that point: the dialog then simply offers fewer
  // systems, which is no reason to bother the user with a message.
  try {
    xml::Document document;
    document.LoadFile(path, kMaxDuctworkFileBytes);
    const xml::Element root = document.FirstChildElement();
    for (const xml::Element& element : root.ChildElements("DuctworkSystem")) {
      const std::vector<xml::Attribute> attributes = element.Attributes();
      if (attributes.size() < 3) break;
      if (attributes[0].name != "ID" || attributes[1].name != "Name" ||
          attributes[2].name != "TypeID") {
        continue;
      }
      DuctworkSystem entry;
      std::memset(&entry, 0, sizeof(entry));
      entry.ID = TextToInt(attributes[0].value);
      CopyFixedText(entry.Name, sizeof(entry.Name), attributes[1].value.c_str());
      entry.TypeID = TextToInt(attributes[2].value);
      if (!systems->push_back(entry)) break;
    }
  } catch (const xml::Exception&) {
  }
  return true;
}

int C_BLDll2::FindSystemType(const DuctworkSystemList& systems, int id) {
  for (std::size_t i = 0; i < systems.size(); ++i) {
    const DuctworkSystem system = systems.at(i);
    if (system.ID == id) return system.TypeID;
  }
  return -1;
}

int C_BLDll2::GetComboSystemForAHU(ComboListData** list, DlgVar* record) {
  if (!ListArgumentsGiven(list, record, "C_BLDll2::GetComboSystemForAHU")) return -1;
  FillSystemList(*this, list, record->SystemsForAHU, kAnySystem);
  return 0;
}

int C_BLDll2::GetComboSupplyDuct(ComboListData** list, DlgVar* record) {
  if (!ListArgumentsGiven(list, record, "C_BLDll2::GetComboSupplyDuct")) return -1;
  FillSystemList(*this, list, record->DuctworkSystems, kSupplySystem);
  return 0;
}

int C_BLDll2::GetComboOutdoorDuct(ComboListData** list, DlgVar* record) {
  if (!ListArgumentsGiven(list, record, "C_BLDll2::GetComboOutdoorDuct")) return -1;
  FillSystemList(*this, list, record->DuctworkSystems, kOutdoorSystem);
  return 0;
}

int C_BLDll2::GetComboExtractDuct(ComboListData** list, DlgVar* record) {
  if (!ListArgumentsGiven(list, record, "C_BLDll2::GetComboExtractDuct")) return -1;
  FillSystemList(*this, list, record->DuctworkSystems, kExtractSystem);
  return 0;
}

int C_BLDll2::GetComboExhaustDuct(ComboListData** list, DlgVar* record) {
  if (!ListArgumentsGiven(list, record, "C_BLDll2::GetComboExhaustDuct")) return -1;
  FillSystemList(*this, list, record->DuctworkSystems, kExhaustSystem);
  return 0;
}
