#include "MainUIWin/BuiltInOptions.h"

#include <cstring>

#include "MainUIWin/DialogView.h"
#include "ProductDbLib/ProductDb.h"

namespace {

const int kAttributeModelParameters = 1507;
const int kBuiltIn = 1;  // a model parameter's code for an option built in
const float kElectricHeater = 10041;
const float kWaterHeater = 10042;
const float kWithSilencer = 10046;

// The unit's model parameters as the database gives them, or "".
std::string UnitParameters(C_BLDll* library, const DlgVar* record) {
  const std::string unit = ItemText(record->ID);
  const int16_t database = library->GetDatabaseHandle();
  if (unit.empty() || database < 0) return "";
  char parameters[513];
  std::memset(parameters, 0, sizeof(parameters));
  int16_t count = 0;
  pdb_read_attribute(database, ItemText(record->ClassID).c_str(), unit.c_str(),
                     kAttributeModelParameters, &count, parameters, sizeof(parameters) - 1);
  return count > 0 ? std::string(parameters) : std::string();
}

}  // namespace

BuiltInOptions FindBuiltInOptions(C_BLDll* library, const DlgVar* record) {
  BuiltInOptions found;
  const std::string parameters = UnitParameters(library, record);
  if (parameters.empty()) return found;
  const struct {
    const char* key;
    bool chosen;
    const char* name;
  } options[] = {
      {"EPH", record->VSelectedPreHeater == kElectricHeater, "electric pre-heater"},
      {"WPH", record->VSelectedPreHeater == kWaterHeater, "water pre-heater"},
      {"EAH", record->VSelectedAfterHeater == kElectricHeater, "electric after-heater"},
      {"WAH", record->VSelectedAfterHeater == kWaterHeater, "water after-heater"},
      {"SIL", record->VSelectedSilencer == kWithSilencer, "silencer"},
      {"KAT", record->lastCeilingWithoutMountingPlateSelection, "ceiling mounting plate"},
  };
  for (const auto& option : options) {
    int value = 0;
    if (!library->GetQModelIntParam(parameters.c_str(), option.key, &value) || value != kBuiltIn) {
      continue;
    }
    if (std::strcmp(option.key, "KAT") == 0) found.plate = true;
    if (option.chosen) continue;
    found.declined.push_back(option.name);
    if (std::strcmp(option.key, "KAT") == 0) found.plateDeclined = true;
  }
  return found;
}

std::string BuiltInOptionsSentence(const DlgVar* record, const BuiltInOptions& options) {
  if (options.declined.empty()) return "";
  std::string names;
  for (std::size_t i = 0; i < options.declined.size(); ++i) {
    const bool last = i + 1 == options.declined.size();
    names += (i == 0 ? "" : last ? " and " : ", ") + ("the " + options.declined[i]);
  }
  const bool several = options.declined.size() > 1;
  return ItemText(record->ID) + " has " + names + " built in, although " +
         (several ? "they were" : "it was") + " declined";
}
