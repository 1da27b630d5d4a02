// How the front-end shows what a dialog would show: choice lists with the
// current choice, result lines with their tab stops, and the same as JSON.
#ifndef KORRIN_MAINUIWIN_DIALOGVIEW_H_
#define KORRIN_MAINUIWIN_DIALOGVIEW_H_

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "korrin/ComboListData.h"

// Width of a tab stop when result lines are printed in a terminal; the
// result lines are laid out for stops of this width.
const int kResultTabStop = 10;

// The items of a list (up to its terminator); a null list is empty.
std::vector<const ComboListData*> ListItems(const ComboListData* list);
// True when an item of the list has the chosen value (the library's
// tolerance), as the lists show a choice.
bool ListOffers(const ComboListData* list, float chosen);
// The text of a fixed-width item field.
std::string ItemText(const char* field, std::size_t width);
// The same for a field given as an array, whose size is its width.
template <std::size_t N>
std::string ItemText(const char (&field)[N]) {
  return ItemText(field, N);
}

// Writes text into a fixed-width field of width bytes, always terminated:
// at most width - 1 bytes, cut before a UTF-8 character that would not fit
// whole; the rest of the field is cleared.
void SetItemText(char* field, std::size_t width, const std::string& text);
template <std::size_t N>
void SetItemText(char (&field)[N], const std::string& text) {
  SetItemText(field, N, text);
}

// Replaces the tabs of line by blanks up to the next tab stop (columns are
// characters: a UTF-8 sequence takes one).
std::string ExpandTabs(const std::string& line, int tabStop = kResultTabStop);

// The width of the label column of the text output, in characters.
const std::size_t kLabelColumns = 18;
// text padded with blanks to kLabelColumns characters (UTF-8 sequences count
// as one), or left as it is when longer.
std::string PaddedLabel(const std::string& text);
// text padded with blanks to columns characters, counted as PaddedLabel
// counts them.
std::string PaddedTo(const std::string& text, std::size_t columns);

// Prints a titled list, one item a line, the chosen one marked with '*';
// an empty list as the title and none. showValues prints each item's value
// before its text.
void PrintChoiceList(const std::string& title, const ComboListData* list, float chosen,
                     bool showValues, const std::string& none = "(none)");

// A list as JSON: [{"value": v, "text": t, "chosen": bool}, ...].
nlohmann::json ListToJson(const ComboListData* list, float chosen);

// The lines of a results list as a JSON array of texts.
nlohmann::json ResultsToJson(const ComboListData* list);

// The identity every record kind has: class, family, device and product
// keys, model parameters and notes.
template <class Record>
nlohmann::json IdentityToJson(const Record* record) {
  return {
      {"classId", ItemText(record->ClassID)},
      {"familyId", ItemText(record->FamilyID)},
      {"familyProductKey", ItemText(record->FamilyProductKey)},
      {"id", ItemText(record->ID)},
      {"productKey", ItemText(record->ProductKey)},
      {"modelParameters", ItemText(record->qmdParams)},
      {"familyNote", ItemText(record->familyNote)},
      {"deviceNote", ItemText(record->deviceNote)},
  };
}

// The name of a record's control state: "enabled" (1), "disabled" (-2),
// "third" (-3); any other value is shown as "disabled", since a control
// the library did not plainly enable must not be offered.
const char* ControlStateName(int32_t state);

// The inputs every record kind has, added to the view's "inputs": the
// database choice ("local" or "portal"), the local database file, the
// language and the ductwork system file; and, as "databaseFile", the
// database file the choice uses now.
template <class Record>
void AddRecordInputsToJson(const Record* record, nlohmann::json* out) {
  const bool portal = record->VRadioGroupDatabase == 2.0f;
  nlohmann::json& inputs = (*out)["inputs"];
  inputs["database"] = portal ? "portal" : "local";
  inputs["databaseFile"] = ItemText(record->ZK_DB_Local_Name);
  inputs["language"] = static_cast<int32_t>(record->LanguageID);
  inputs["ductworkFile"] = ItemText(record->DuctworkSystemFile);
  (*out)["databaseFile"] =
      portal ? ItemText(record->ZK_DB_Internet_Name) : ItemText(record->ZK_DB_Local_Name);
}

// Eight octave bands of a ten-float record spectrum as JSON. The spectrum
// is a packed record member: it is read byte-wise, never through a float*.
nlohmann::json SpectrumToJson(const void* spectrum);

// The eight octave bands (63 Hz to 8 kHz) of a ten-float record spectrum.
// The spectrum is a packed record member: it is read byte-wise, never
// through a float*.
std::vector<float> SpectrumBands(const void* spectrum);

#endif  // KORRIN_MAINUIWIN_DIALOGVIEW_H_
