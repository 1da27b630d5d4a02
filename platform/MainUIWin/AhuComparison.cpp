/*
 * Compares every air handling unit family that the record's unit type list offers, for the ahu
 * command's --compare. RunAhuComparison applies the ductwork choices once to the record.
 * CompareUnitTypes then resets a working copy from that record for each family, selects the family
 * with the options chosen now, and either keeps a JSON view of it as a row or records why it is
 * left out. SortComparison orders the rows by keys read from those views before they are printed.
 * Option choices are reached by byte offset with memcpy because the record is packed.
 */
#include "MainUIWin/AhuComparison.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "MainUIWin/AhuComparisonView.h"
#include "MainUIWin/AhuView.h"
#include "MainUIWin/BuiltInOptions.h"
#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogRecord.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/FrontEndTexts.h"
#include "MainUIWin/Notices.h"
#include "UtilityLib/Strings.h"
#include "UtilityLib/TextAPI.h"

namespace {

// The text code for the message printed when no family gives a row.
const int kTextNothingToCompare = 27017;

// Options that act on the one selected unit, which a comparison has not.
const char* const kSingleUnitOptions[] = {"unit", "fan-diagram", "sound-diagram",
                                          "diagram-size", "export", "ifc", "report"};

// Maps each sort keyword to its order in both directions; a new order needs an entry here and a
// case in SortKey.
const struct {
  ComparisonOrder order;
  const char* keyword;
} kOrders[] = {
    {ComparisonOrder::kSound, "sound"},
    {ComparisonOrder::kFanSpeed, "fan-speed"},
    {ComparisonOrder::kSize, "size"},
};

// The items an option list can hold: its keywords' codes with their texts in
// the current language, so that a choice is matched as the lists match it
// before any family's list is built.
std::vector<ComboListData> KeywordItems(const ListChoice& choice, int textHandle) {
  // Holds one item more than there are keywords; it gets NULLFLOAT below as the list's end mark.
  // The memset leaves every text empty until it is set.
  std::vector<ComboListData> items(choice.keywords.size() + 1);
  std::memset(items.data(), 0, items.size() * sizeof(ComboListData));
  for (std::size_t i = 0; i < choice.keywords.size(); ++i) {
    items[i].Value = choice.keywords[i].code;
    // A code with no text in the current language gets an empty item text.
    const char* text = TextAPI_Str(textHandle, static_cast<int>(choice.keywords[i].code));
    SetItemText(items[i].Text, text != nullptr ? text : "");
  }
  items.back().Value = NULLFLOAT;
  return items;
}

// Offsets come from offsetof(DlgVar, ...) in the choice table; the copy avoids forming a pointer
// to an unaligned packed float.
float ChoiceAt(const DlgVar* record, std::size_t offset) {
  float value = 0;
  std::memcpy(&value, reinterpret_cast<const char*>(record) + offset, sizeof(value));
  return value;
}

void SetChoiceAt(DlgVar* record, std::size_t offset, float value) {
  std::memcpy(reinterpret_cast<char*>(record) + offset, &value, sizeof(value));
}

// An option the user chose now, which every family shown must offer.
struct ChosenOption {
  const ListChoice* choice;
  float value;
  std::string text;  // the item's text
};

// The sort key of a row; false when the row has none.
bool SortKey(ComparisonOrder order, const nlohmann::json& view, std::vector<double>* key) {
  // Reads the number at a JSON pointer. It returns false when the value is absent or not a number
  // and then leaves *value unchanged, so that slot of the key stays 0.
  const auto number = [&view](const char* pointer, double* value) {
    const nlohmann::json found = view.value(nlohmann::json::json_pointer(pointer), nlohmann::json());
    if (!found.is_number()) return false;
    *value = found.get<double>();
    return true;
  };
  double a = 0, b = 0, c = 0;
  switch (order) {
    case ComparisonOrder::kSound:
      // The total A-weighted level is required; a missing supply or extract total counts as 0.
      // Keys compare element by element, so the total decides first.
      if (!number("/sound/totalA", &a)) return false;
      number("/sound/connectionTotalsA/supply", &b);
      number("/sound/connectionTotalsA/extract", &c);
      *key = {a, b, c};
      return true;
    case ComparisonOrder::kFanSpeed: {
      // The fan speed is a step, a percentage or volts by the fan type; the
      // control voltage (0 to 10 V) drives every type, so it compares them.
      const bool supply = number("/operatingPoint/voltage/supply", &a);
      const bool extract = number("/operatingPoint/voltage/extract", &b);
      if (!supply && !extract) return false;
      *key = {std::max(supply ? a : b, extract ? b : a)};
      return true;
    }
    case ComparisonOrder::kSize:
      // Size is the supply connection size, with ties broken by the total sound level.
      if (!number("/connections/supply/size", &a)) return false;
      number("/sound/totalA", &b);
      *key = {a, b};
      return true;
  }
  // Reached only for a value outside the enumeration.
  return false;
}

}  // namespace

bool ParseComparisonOrder(const std::string& word, ComparisonOrder* order) {
  for (const auto& known : kOrders) {
    if (word != known.keyword) continue;
    *order = known.order;
    return true;
  }
  return false;
}

const char* ComparisonOrderName(ComparisonOrder order) {
  for (const auto& known : kOrders) {
    if (known.order == order) return known.keyword;
  }
  return "";
}

bool CompareUnitTypes(C_BLDll* library, const DlgVar& record, const OptionValues& options,
                      const Arguments& args, const std::vector<ListChoice>& choices,
                      const AhuUnits& units, const FrontEndSettings& settings,
                      Comparison* comparison, std::string* error) {
  DialogRecord copy(library);
  copy.CopyValuesOf(record);
  // The options chosen now replace the stored ones for every family.
  PutOptions(copy.get(), options);
  std::vector<ChosenOption> chosen;
  for (const ListChoice& choice : choices) {
    if (!choice.refresh || !args.Has(choice.option)) continue;
    const std::vector<ComboListData> items = KeywordItems(choice, library->GetTextHandle());
    float value = 0;
    // Choices are matched against keyword items built from the table, because no family's list
    // exists yet.
    if (!FindChoice(items.data(), args.Value(choice.option), choice.keywords,
                    library->GetTextHandle(), &value)) {
      *error = std::string("--") + choice.option + " '" + args.Value(choice.option) +
               "' is not offered; the choices are " + Offered(items.data());
      return false;
    }
    SetChoiceAt(copy.get(), choice.chosen, value);
    const char* text = TextAPI_Str(library->GetTextHandle(), static_cast<int>(value));
    // The user's own word stands in the notice when the code has no text.
    chosen.push_back({&choice, value, text != nullptr ? text : args.Value(choice.option)});
  }
  const OptionValues wanted = TakeOptions(copy.get());

  // The copy's lists are its own: the families are taken from the record's.
  std::vector<std::pair<float, std::string>> families;
  // Items with an empty family ID are not families and are skipped.
  for (const ComboListData* item : ListItems(record.UnitTypeList)) {
    if (item->FamilyID[0] != 0) families.emplace_back(item->Value, ItemText(item->FamilyID));
  }
  for (const auto& entry : families) {
    const std::string& family = entry.second;
    // Each family starts from the record's values, so the previous family's selection cannot carry
    // over.
    copy.CopyValuesOf(record);
    SelectUnitTypeAt(library, copy.get(), entry.first, wanted);
    std::string missing;
    for (const ChosenOption& option : chosen) {
      // A family that changed a chosen option while being selected does not offer it; every such
      // option is listed, joined by "; ".
      if (ChoiceAt(copy.get(), option.choice->chosen) == option.value) continue;
      missing += std::string(missing.empty() ? "" : "; ") + "it does not offer --" +
                 option.choice->option + " '" + option.text + "'";
    }
    if (!missing.empty()) {
      comparison->leftOut.push_back({family, missing});
      continue;
    }
    const AhuSelection selection =
        AssessSelection(library, copy.get(), family, *units.flow, *units.pressure);
    if (!selection.UnitSelected()) {
      comparison->leftOut.push_back({family, "it cannot be selected for these inputs"});
      continue;
    }
    AhuView view = {library, copy.get(), &selection, units, &settings, {}};
    // Rows leave out the option lists, which the per-family views do not need.
    view.withoutLists = true;
    view.builtIn = FindBuiltInOptions(library, copy.get());
    comparison->rows.push_back({family, AhuToJson(view)});
  }
  return true;
}

// Rows with a key come first in ascending key order; rows without one keep their list order, since
// stable_sort treats them as equal. Example: {60, 54, 58} sorts before {60, 55, 52}.
void SortComparison(ComparisonOrder order, std::vector<ComparisonRow>* rows) {
  std::stable_sort(rows->begin(), rows->end(),
                   [order](const ComparisonRow& a, const ComparisonRow& b) {
                     std::vector<double> keyA, keyB;
                     const bool hasA = SortKey(order, a.view, &keyA);
                     const bool hasB = SortKey(order, b.view, &keyB);
                     if (hasA != hasB) return hasA;
                     return hasA && keyA < keyB;
                   });
}

// Defaults to sound order. Without --compare, giving --sort is the only error. With --compare, any
// option that needs one selected unit is rejected.
bool ParseComparisonRequest(const Arguments& args, ComparisonOrder* order, std::string* error) {
  *order = ComparisonOrder::kSound;
  if (!args.Has("compare")) {
    if (args.Has("sort")) *error = "--sort orders the comparison; give --compare as well";
    return !args.Has("sort");
  }
  if (args.Has("sort") && !ParseComparisonOrder(args.Value("sort"), order)) {
    *error = "--sort: '" + args.Value("sort") + "' is not a sort key; the keys are sound, " +
             "fan-speed and size";
    return false;
  }
  for (const char* option : kSingleUnitOptions) {
    if (!args.Has(option)) continue;
    *error = std::string("--") + option + " acts on one selected unit; --compare selects none";
    return false;
  }
  return true;
}

// Only the ductwork choices (refresh false) are applied here, on the record itself. The family
// options are matched per family in CompareUnitTypes, so a family that lacks one is left out and
// not rejected.
int RunAhuComparison(C_BLDll* library, DlgVar* record, const Arguments& args,
                     const OptionValues& options, const std::vector<ListChoice>& choices,
                     const AhuUnits& units, const FrontEndSettings& settings,
                     ComparisonOrder order, const char* prefix) {
  // The ductwork choices do not follow the family: they are made once.
  std::vector<ListChoice> ductwork;
  for (const ListChoice& choice : choices) {
    if (!choice.refresh) ductwork.push_back(choice);
  }
  const auto update = [&](bool refresh) {
    library->DlgVar_UpdateVar(record, false, false, false, refresh);
  };
  if (!ApplyListChoices(args, record, ductwork, update, prefix, library->GetTextHandle())) {
    return kExitFailure;
  }
  Comparison comparison;
  std::string error;
  if (!CompareUnitTypes(library, *record, options, args, choices, units, settings, &comparison,
                        &error)) {
    std::fprintf(stderr, "%s: %s\n", prefix, error.c_str());
    return kExitFailure;
  }
  // Each left-out family is reported on stderr before the result, even when some rows remain.
  for (const LeftOutUnitType& family : comparison.leftOut) {
    std::fprintf(stderr, "%s: %s is left out: %s\n", prefix, family.unitType.c_str(),
                 family.reason.c_str());
  }
  if (comparison.rows.empty()) {
    std::fprintf(stderr, "%s: %s\n", prefix,
                 FrontEndText(library, kTextNothingToCompare).c_str());
    return kExitFailure;
  }
  SortComparison(order, &comparison.rows);
  // The view of the record the comparison started from, for its inputs.
  const AhuSelection none;
  const AhuView inputs = {library, record, &none, units, &settings, {}};
  if (args.Has("json")) {
    std::printf("%s\n", ComparisonToJson(inputs, comparison, order)
                            .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                            .c_str());
  } else {
    PrintComparison(inputs, comparison, order);
  }
  // The run fails when the printed result did not reach the user.
  return OutputWritten(prefix) ? kExitOk : kExitFailure;
}
