// Reading the room-side records in tests: packed members by value, choice
// lists as (value, text) pairs, and settings values by name.
#ifndef KORRIN_TESTS_BL_ROOMSIDETESTSUPPORT_H_
#define KORRIN_TESTS_BL_ROOMSIDETESTSUPPORT_H_

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Bl/FixedText.h"
#include "Bl/RegistryAccess.h"
#include "UtilityLib/PRegistryApp.h"
#include "UtilityLib/Strings.h"
#include "korrin/C_BLDll.h"
#include "support/TestEnvironment.h"

namespace korrin_test {

// A packed record member as a value, for the test macros.
template <typename T>
T Copy(T member) {
  return member;
}

struct Item {
  float value;
  std::string text;
  bool operator==(const Item& other) const { return value == other.value && text == other.text; }
};
inline std::ostream& operator<<(std::ostream& out, const Item& item) {
  return out << item.value << " '" << item.text << "'";
}

inline std::vector<Item> Items(const ComboListData* list) {
  std::vector<Item> items;
  for (const ComboListData* item = list; item != nullptr && item->Value != NULLFLOAT; ++item) {
    items.push_back({item->Value, FixedFieldText(item->Text)});
  }
  return items;
}

// The settings of one value name, or "" when it is not stored.
inline std::string Stored(const char* name) {
  std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
  if (registry == nullptr || registry->SelectKey(SettingsKeyPath().c_str()) < 0) return "";
  std::string text;
  return registry->ReadText(name, text, 0) == 0 ? text : "";
}

// Supply systems 1 and 2, extract system 11, an exhaust and an outdoor
// system.
inline std::string WriteDuctworkFile(const std::string& name = "systems.xml") {
  const std::string path = MakeTempDir("ductwork") + "/" + name;
  WriteFile(path, R"(<?xml version="1.0" encoding="UTF-8"?>
<DuctworkSystems>
  <DuctworkSystem ID="1" Name="SUP-01" TypeID="0" />
  <DuctworkSystem ID="11" Name="ETA-01" TypeID="1" />
  <DuctworkSystem ID="2" Name="SUP-02" TypeID="0" />
  <DuctworkSystem ID="21" Name="EHA-01" TypeID="2" />
  <DuctworkSystem ID="31" Name="ODA-01" TypeID="3" />
</DuctworkSystems>
)");
  return path;
}

}  // namespace korrin_test

#endif  // KORRIN_TESTS_BL_ROOMSIDETESTSUPPORT_H_
