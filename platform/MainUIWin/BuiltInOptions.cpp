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
const float kInspectionSideLeft = 10029;
const float kInspectionSideRight = 10030;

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

// "the a, the b and the c" for the article "the".
std::string NameList(const std::vector<std::string>& names, const std::string& article) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    list += (i == 0 ? "" : last ? " and " : ", ") + (article + names[i]);
  }
  return list;
}

struct Option {
  const char* key;
  bool chosen;
  const char* name;
};

// The inspection side chosen, 'L' or 'R', or 0 when none is.
char ChosenSide(const DlgVar* record) {
  if (record->VSelectedInspectionSide == kInspectionSideLeft) return 'L';
  if (record->VSelectedInspectionSide == kInspectionSideRight) return 'R';
  return 0;
}

}  // namespace

BuiltInOptions FindBuiltInOptions(C_BLDll* library, const DlgVar* record) {
  BuiltInOptions found;
  const std::string parameters = UnitParameters(library, record);
  if (parameters.empty()) return found;
  // The library carries the plate choice into the model parameters only
  // while the plate is offered among the accessories.
  const bool plateOffered =
      record->Accessories != nullptr && record->Accessories[0].Text[0] != '\0';
  const bool plateChosen = record->lastCeilingWithoutMountingPlateSelection;
  const Option options[] = {
      {"EPH", record->VSelectedPreHeater == kElectricHeater, "electric pre-heater"},
      {"WPH", record->VSelectedPreHeater == kWaterHeater, "water pre-heater"},
      {"EAH", record->VSelectedAfterHeater == kElectricHeater, "electric after-heater"},
      {"WAH", record->VSelectedAfterHeater == kWaterHeater, "water after-heater"},
      {"TYP", false, nullptr},  // the inspection side, in the lists' order
      {"SIL", record->VSelectedSilencer == kWithSilencer, "silencer"},
      {"KAT", plateChosen && plateOffered, "ceiling mounting plate"},
  };
  const std::string carried = ItemText(record->qmdParams);
  for (const Option& option : options) {
    if (std::strcmp(option.key, "TYP") == 0) {
      const char side = ChosenSide(record);
      char unitSide = 0;
      char modelSide = 0;
      library->GetQModelCharParam(parameters.c_str(), "TYP", &unitSide);
      library->GetQModelCharParam(carried.c_str(), "TYP", &modelSide);
      if (side != 0 && unitSide != side) {
        found.missing.push_back(
            {side == 'L' ? "inspection side on the left" : "inspection side on the right",
             modelSide == side});
      }
      continue;
    }
    int value = -1;  // absent: the unit does not have it
    library->GetQModelIntParam(parameters.c_str(), option.key, &value);
    const bool plate = std::strcmp(option.key, "KAT") == 0;
    if (value == kBuiltIn && plate) found.plate = true;
    if (value == kBuiltIn && !(plate ? plateChosen : option.chosen)) {
      found.declined.push_back(option.name);
      if (plate) found.plateDeclined = true;
    }
    if (option.chosen && value <= 0) {
      int inModel = 0;
      library->GetQModelIntParam(carried.c_str(), option.key, &inModel);
      found.missing.push_back({option.name, inModel == kBuiltIn});
    }
  }
  return found;
}

std::string BuiltInOptionsSentence(const DlgVar* record, const BuiltInOptions& options) {
  if (options.declined.empty()) return "";
  const bool several = options.declined.size() > 1;
  return ItemText(record->ID) + " has " + NameList(options.declined, "the ") +
         " built in, although " + (several ? "they were" : "it was") + " declined";
}

std::string MissingOptionsSentence(const DlgVar* record, const BuiltInOptions& options) {
  if (options.missing.empty()) return "";
  std::vector<std::string> names;
  std::vector<std::string> carried;
  bool onlyPlate = true;
  for (const MissingOption& option : options.missing) {
    names.push_back(option.name);
    if (option.inModelParameters) carried.push_back(option.name);
    onlyPlate = onlyPlate && option.name == "ceiling mounting plate";
  }
  const bool several = names.size() > 1;
  std::string sentence = ItemText(record->ID) + " has " + NameList(names, "no ") + ", although " +
                         (several ? "they were" : "it was") + " chosen";
  // The library accepts only a unit with every chosen heater, silencer and
  // inspection side; it shows one without them only when it accepted none.
  // It does not look at the plate.
  if (!onlyPlate) {
    sentence += "; no unit of " + ItemText(record->FamilyID) +
                " has all the chosen options, so the last one examined is shown";
  }
  if (carried.size() == names.size()) {
    sentence +=
        std::string("; the model parameters carry ") + (several ? "them" : "it") + " all the same";
  } else if (!carried.empty()) {
    sentence += "; the model parameters carry " + NameList(carried, "the ") + " all the same";
  }
  return sentence;
}
