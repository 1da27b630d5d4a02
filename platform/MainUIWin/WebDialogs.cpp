/*
 * Describes the four dialog forms as static tables and drives them through captured runs of each
 * dialog's command. Change checks every requested option against the dialog's fields and then runs
 * the command once with "--option=value" arguments and "--json", inside a SettingsBatch and a
 * PagePicturesScope. It turns stderr lines into page wording and keeps the pictures drawn. Picture
 * and model addresses carry revision_, which moves on with each pass that shows a product, so
 * every address is new. Export and Compare each run their own pass, and Texts gathers the page's
 * texts.
 */
#include "MainUIWin/WebDialogs.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "MainUIWin/CapturedRun.h"
#include "MainUIWin/Commands.h"
#include "MainUIWin/FrontEndTexts.h"
#include "MainUIWin/ReportFile.h"
#include "MainUIWin/PagePictures.h"
#include "UtilityLib/SettingsBatch.h"
#include "UtilityLib/TextAPI.h"
#include "UtilityLib/WholeFile.h"

namespace {

// Text numbers of the page's own texts (data/text/*-web-page.txt) and of
// the command line's labels that the page shares.
const int kFirstPageText = 21001;
// Texts() adds every number in these ranges that has a non-empty text; kAirHandlingUnitText lies
// outside them, so it is added on its own.
const int kLastPageText = 21099;
const int kFirstLabelText = 20001;
const int kLastLabelText = 20027;
const int kAirHandlingUnitText = 10069;

// Each enumerator counts on from the last explicit number: kTextConnectionPart is 21004 and
// kTextDistributionBox 21005, and kTextFlowUnit at 21022 makes kTextPressureUnit 21023. Adding an
// entry moves every later one up to the next explicit value.
enum PageText {
  kTextAirTerminalDevice = 21003, kTextConnectionPart, kTextDistributionBox,
  kTextProductDatabase = 21016, kTextLocalFile, kTextPortal, kTextDatabaseFile,
  kTextFlowUnit = 21022, kTextPressureUnit, kTextCeilingPlate, kTextDuctworkFile, kTextLanguage,
  kTextDeviceType, kTextUserCode, kTextOrientation, kTextHeightTop, kTextHeightConnection,
  kTextHeightBottom, kTextCollarLength, kTextPlugged, kTextSwitchF, kTextSwitchFl,
  kTextReductionBox,
  kTextYes = 21043, kTextNo, kTextLeft, kTextRight, kTextUp, kTextDown, kTextOn, kTextOff,
  kTextEnglish = 21053, kTextGerman,
};

// Labels shared with the command line's text output.
enum LabelText {
  // These run from 20001 to kLabelExhaustDuct = 20017, all inside kFirstLabelText..kLastLabelText,
  // so Texts() sends each of them.
  kLabelSupplyFlow = 20001, kLabelExtractFlow, kLabelOutdoorPressure, kLabelSupplyPressure,
  kLabelExtractPressure, kLabelExhaustPressure, kLabelHeight, kLabelUnitType, kLabelPreHeater,
  kLabelAfterHeater, kLabelInspectionSide, kLabelSilencer, kLabelSystem, kLabelSupplyDuct,
  kLabelOutdoorDuct, kLabelExtractDuct, kLabelExhaustDuct,
};

// The inputs every room-side dialog ends with, and the database and
// language inputs of every dialog.
std::vector<WebField> RoomSideTail() {
  // Choice fields carry only a list pointer and no value pointer.
  return {
      {"height-top", "number", kTextHeightTop, "/inputs/heightTop", "", {}},
      {"height-connection", "number", kTextHeightConnection, "/inputs/heightConnection", "", {}},
      {"height-bottom", "number", kTextHeightBottom, "/inputs/heightBottom", "", {}},
      {"ductwork-file", "path", kTextDuctworkFile, "/inputs/ductworkFile", "", {}},
      {"system", "choice", kLabelSystem, "", "/lists/system", {}},
  };
}
// Keywords go to the command exactly as written here, for example "--language=1512".
std::vector<WebField> DatabaseAndLanguage() {
  return {
      {"database", "keywords", kTextProductDatabase, "/inputs/database", "",
       {{"local", kTextLocalFile}, {"portal", kTextPortal}}},
      {"database-file", "path", kTextDatabaseFile, "/inputs/databaseFile", "", {}},
      {"language", "keywords", kTextLanguage, "/inputs/language", "",
       {{"1512", kTextEnglish}, {"1503", kTextGerman}}},
  };
}
// Shared keyword lists; the box dialog spells out its own list with only left and right.
const std::vector<std::pair<const char*, int>> kFourSides = {
    {"left", kTextLeft}, {"right", kTextRight}, {"up", kTextUp}, {"down", kTextDown}};
const std::vector<std::pair<const char*, int>> kOnOff = {{"on", kTextOn}, {"off", kTextOff}};

// first is taken by value and extended, so the result holds first's fields and then second's. A
// nested Join therefore gives a dialog's own fields, then the room-side tail, then database and
// language, which is the order the form shows.
std::vector<WebField> Join(std::vector<WebField> first, const std::vector<WebField>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Pictures and export files of a pass are far below this.
const std::size_t kLargestPassFile = 64 * 1024 * 1024;

// A file a pass wrote; "" when it wrote none.
std::string ReadPassFile(const std::string& path) {
  std::string bytes, problem;
  // Every failure gives "", so Export treats a missing, unreadable, oversized or empty file the
  // same way.
  return ReadWholeRegularFile(path, kLargestPassFile, &bytes, &problem) ? bytes : std::string();
}

// The JSON a pass printed, or null when it printed none.
nlohmann::json ParseView(const std::string& out) {
  // Parsing with exceptions off turns empty or invalid output into a discarded value, mapped to
  // null. Change reads that null as a pass refused before it showed anything.
  nlohmann::json view = nlohmann::json::parse(out, nullptr, false);
  return view.is_discarded() ? nlohmann::json() : view;
}

// Adds the lines of a pass's stderr that the messages do not hold yet.
void AddNewLines(const std::string& err, std::vector<std::string>* messages) {
  // A linear search keeps the order and also drops repeats within err itself: a line printed twice
  // is added once.
  for (const std::string& line : MessageLines(err)) {
    if (std::find(messages->begin(), messages->end(), line) == messages->end()) {
      messages->push_back(line);
    }
  }
}

// The dialog name comes first, and the changes keep their order, repeats included:
// {{"supply-flow", "120"}} on "ahu" gives {"ahu", "--supply-flow=120"}.
std::vector<std::string> CommandLine(const WebDialog& dialog, const WebChanges& changes) {
  std::vector<std::string> arguments = {dialog.name};
  for (const auto& change : changes) {
    // One argument each: a value that begins with "--" stays a value.
    arguments.push_back("--" + change.first + "=" + change.second);
  }
  return arguments;
}

}  // namespace

const std::vector<WebDialog>& WebDialogs() {
  // Built once on first use as a function-local static, so the pointers FindWebDialog returns stay
  // valid for the rest of the run. The collar length is read from /collarLength/value rather than
  // from /inputs.
  static const std::vector<WebDialog> dialogs = {
      {"ahu",
       kAirHandlingUnitText,
       Join(
           {
               {"supply-flow", "number", kLabelSupplyFlow, "/inputs/supplyFlow", "", {}},
               {"extract-flow", "number", kLabelExtractFlow, "/inputs/extractFlow", "", {}},
               {"outdoor-pressure", "number", kLabelOutdoorPressure, "/inputs/outdoorPressure", "",
                {}},
               {"supply-pressure", "number", kLabelSupplyPressure, "/inputs/supplyPressure", "",
                {}},
               {"extract-pressure", "number", kLabelExtractPressure, "/inputs/extractPressure", "",
                {}},
               {"exhaust-pressure", "number", kLabelExhaustPressure, "/inputs/exhaustPressure", "",
                {}},
               {"height", "number", kLabelHeight, "/inputs/height", "", {}},
               {"flow-unit", "keywords", kTextFlowUnit, "/inputs/flowUnit", "",
                {{"l/s", 0}, {"m3/h", 0}, {"cfm", 0}}},
               {"pressure-unit", "keywords", kTextPressureUnit, "/inputs/pressureUnit", "",
                {{"Pa", 0}, {"inwg", 0}}},
               {"unit", "choice", kLabelUnitType, "", "/lists/unitType", {}},
               {"pre-heater", "choice", kLabelPreHeater, "", "/lists/preHeater", {}},
               {"after-heater", "choice", kLabelAfterHeater, "", "/lists/afterHeater", {}},
               {"inspection-side", "choice", kLabelInspectionSide, "", "/lists/inspectionSide",
                {}},
               {"silencer", "choice", kLabelSilencer, "", "/lists/silencer", {}},
               {"ceiling-plate", "switch", kTextCeilingPlate, "/inputs/ceilingPlate", "",
                {{"yes", kTextYes}, {"no", kTextNo}}},
               {"ductwork-file", "path", kTextDuctworkFile, "/inputs/ductworkFile", "", {}},
               {"system", "choice", kLabelSystem, "", "/lists/system", {}},
               {"supply-duct", "choice", kLabelSupplyDuct, "", "/lists/supplyDuct", {}},
               {"outdoor-duct", "choice", kLabelOutdoorDuct, "", "/lists/outdoorDuct", {}},
               {"extract-duct", "choice", kLabelExtractDuct, "", "/lists/extractDuct", {}},
               {"exhaust-duct", "choice", kLabelExhaustDuct, "", "/lists/exhaustDuct", {}},
           },
           DatabaseAndLanguage()),
       {"fan", "sound"}},
      {"atd",
       kTextAirTerminalDevice,
       Join(Join(
                {
                    {"type", "choice", kTextDeviceType, "", "/lists/deviceType", {}},
                    {"supply-flow", "number", kLabelSupplyFlow, "/inputs/supplyFlow", "", {}},
                    {"extract-flow", "number", kLabelExtractFlow, "/inputs/extractFlow", "", {}},
                    {"user-code", "text", kTextUserCode, "/inputs/userCode", "", {}},
                    {"orientation", "keywords", kTextOrientation, "/inputs/orientation", "",
                     kFourSides},
                },
                RoomSideTail()),
            DatabaseAndLanguage()),
       {"preview"}},
      {"cp",
       kTextConnectionPart,
       Join(Join(
                {
                    {"type", "choice", kTextDeviceType, "", "/lists/deviceType", {}},
                    {"collar-length", "number", kTextCollarLength, "/collarLength/value", "", {}},
                    {"orientation", "keywords", kTextOrientation, "/inputs/orientation", "",
                     kFourSides},
                    {"plug", "plugs", kTextPlugged, "", "/connections", {}},
                },
                RoomSideTail()),
            DatabaseAndLanguage()),
       {"preview"}},
      {"box",
       kTextDistributionBox,
       Join(Join(
                {
                    {"type", "choice", kTextDeviceType, "", "/lists/deviceType", {}},
                    {"orientation", "keywords", kTextOrientation, "/inputs/orientation", "",
                     {{"left", kTextLeft}, {"right", kTextRight}}},
                    {"f", "switch", kTextSwitchF, "/inputs/f", "", kOnOff},
                    {"fl", "switch", kTextSwitchFl, "/inputs/fl", "", kOnOff},
                    {"reduction-box", "switch", kTextReductionBox, "/inputs/reductionBox", "",
                     kOnOff},
                    {"plug", "plugs", kTextPlugged, "", "/connections", {}},
                },
                RoomSideTail()),
            DatabaseAndLanguage()),
       {"preview"}},
  };
  return dialogs;
}

// Exact name match; any other name, such as one taken from a request path, gives null.
const WebDialog* FindWebDialog(const std::string& name) {
  for (const WebDialog& dialog : WebDialogs()) {
    if (name == dialog.name) return &dialog;
  }
  return nullptr;
}

// Every field gets all six keys, with "" pointers and an empty "keywords" array where it has none.
// Labels stay text numbers, which the texts of Texts() turn into words.
nlohmann::json WebDialogForm(const WebDialog& dialog) {
  nlohmann::json fields = nlohmann::json::array();
  for (const WebField& field : dialog.fields) {
    nlohmann::json keywords = nlohmann::json::array();
    for (const auto& keyword : field.keywords) {
      keywords.push_back({{"keyword", keyword.first}, {"label", keyword.second}});
    }
    fields.push_back({{"option", field.option},
                      {"control", field.control},
                      {"label", field.label},
                      {"value", field.value},
                      {"list", field.list},
                      {"keywords", keywords}});
  }
  return {{"dialog", dialog.name},
          {"title", dialog.title},
          {"fields", fields},
          {"pictures", dialog.pictures}};
}

// getline splits at each '\n'; empty text gives no lines.
std::vector<std::string> MessageLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::string InPageWords(const std::string& message, const WebDialog& dialog, int textHandle) {
  std::string out = message;
  const std::string command = std::string("Korrin ") + dialog.name + ": ";
  // The command's prefix is removed only where it stands at the very start.
  if (out.compare(0, command.size(), command) == 0) out.erase(0, command.size());
  const auto optionCharacter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  };
  std::string said;
  std::size_t at = 0;
  while (at < out.size()) {
    // Each flag's name runs over lowercase letters, digits and '-', so "--supply-flow=5" becomes
    // the label followed by "=5". A flag with no such characters (a bare "--") matches no field
    // and is copied as it is.
    const std::size_t flag = out.find("--", at);
    if (flag == std::string::npos) break;
    std::size_t end = flag + 2;
    while (end < out.size() && optionCharacter(out[end])) ++end;
    const std::string option = out.substr(flag + 2, end - flag - 2);
    std::string label;
    for (const WebField& field : dialog.fields) {
      // When several fields match, the last one with a non-empty text wins. An option with no
      // field or no text keeps its "--name" spelling.
      const char* text = option == field.option ? TextAPI_Str(textHandle, field.label) : nullptr;
      if (text != nullptr && text[0] != 0) label = text;
    }
    said += out.substr(at, flag - at) + (label.empty() ? out.substr(flag, end - flag) : label);
    at = end;
  }
  // Adds the text after the last flag, or the whole message when it has no flag.
  return said + out.substr(std::min(at, out.size()));
}

namespace {

void PutInPageWords(const WebDialog& dialog, int textHandle, std::vector<std::string>* messages) {
  for (std::string& message : *messages) message = InPageWords(message, dialog, textHandle);
}

}  // namespace

bool ShowsSelectedProduct(const std::string& dialog, const nlohmann::json& view) {
  // value() with a JSON pointer needs an object, hence this check. A null or missing entry gives a
  // null json, which is false in both branches.
  if (!view.is_object()) return false;
  if (dialog == "ahu") {
    const nlohmann::json state = view.value("/selection/state"_json_pointer, nlohmann::json());
    return state == "complete" || state == "incomplete";
  }
  const nlohmann::json id = view.value("/identity/id"_json_pointer, nlohmann::json());
  // An id that is a number, or an empty string, does not count as a product.
  return id.is_string() && !id.get<std::string>().empty();
}

WebDialogDriver::WebDialogDriver(C_BLDll* library, std::string workDirectory)
    : library_(library), workDirectory_(std::move(workDirectory)) {}

nlohmann::json WebDialogDriver::Change(const WebDialog& dialog, const WebChanges& changes) {
  int status = 0;
  std::vector<std::string> messages;
  nlohmann::json view;
  nlohmann::json pictures = nlohmann::json::object();
  const auto known = [&dialog](const std::string& option) {
    for (const WebField& field : dialog.fields) {
      if (option == field.option) return true;
    }
    return false;
  };
  // Each unknown option gets its own message. With any unknown option nothing runs, so view stays
  // null, pictures stays empty and status is kExitUsage.
  for (const auto& change : changes) {
    if (known(change.first)) continue;
    status = kExitUsage;
    messages.push_back("'" + change.first + "' is not an input of this dialog");
  }
  if (status == 0) {
    // One pass: the command shows the change and draws the pictures of the
    // product it shows, reading the settings once and committing them once.
    PagePictures drawn;
    // The dialog's picture names say which pictures the pass should draw into memory.
    drawn.wanted.assign(dialog.pictures.begin(), dialog.pictures.end());
    SettingsBatch settings;
    {
      // The scope ends at the closing brace, so drawing stops before Commit and KeepPictures.
      const PagePicturesScope drawing(&drawn);
      std::vector<std::string> arguments = CommandLine(dialog, changes);
      arguments.push_back("--json");
      const CapturedRun run = RunCaptured(arguments);
      status = run.status;
      messages = MessageLines(run.err);
      if (changes.empty()) {
        // Start notices come only with an opening pass, without changes, and go before the pass's
        // own lines.
        messages.insert(messages.begin(), startNotices_.begin(), startNotices_.end());
      }
      view = ParseView(run.out);
      if (view.is_null()) {
        // Refused before anything was shown: the stored dialog is unchanged
        // and is shown as it is, with the refusal and what its pass adds.
        drawn.drawn.clear();
        const CapturedRun stored = RunCaptured({dialog.name, "--json"});
        view = ParseView(stored.out);
        // Adds the stored pass's lines only when it shows a product, and never repeats lines
        // already held.
        if (ShowsSelectedProduct(dialog.name, view)) AddNewLines(stored.err, &messages);
      }
    }
    std::string problem;
    // A failed commit adds a message but leaves status as the command returned it.
    if (settings.Commit(&problem) != 0) {
      messages.push_back("the inputs could not be saved for the next run: " + problem);
    }
    // nullptr when no product is shown, which drops this dialog's kept pictures so the page no
    // longer offers stale ones.
    KeepPictures(dialog, ShowsSelectedProduct(dialog.name, view) ? &drawn : nullptr, &pictures);
  }
  // Also runs over the unknown-option messages, so every message is passed through InPageWords.
  PutInPageWords(dialog, library_->GetTextHandle(), &messages);
  // The reasons the page shows under the state speak its words too.
  for (const char* reasons : {"/selection/reasons", "/placementObstacles"}) {
    const nlohmann::json::json_pointer pointer(reasons);
    // Skipped when the view is null, lacks the array, or holds something else; entries that are
    // not strings are left as they are.
    if (!view.is_object() || !view.contains(pointer) || !view[pointer].is_array()) continue;
    for (auto& reason : view[pointer]) {
      if (reason.is_string()) {
        reason = InPageWords(reason.get<std::string>(), dialog, library_->GetTextHandle());
      }
    }
  }
  // The 3D view's model of a shown product, made when the page asks for it
  // (Export with Download::kGltf); the address is new with every pass that
  // shows one, and null when none is shown, so that the view is cleared.
  const bool selected = ShowsSelectedProduct(dialog.name, view);
  nlohmann::json model;
  if (selected) {
    // revision_ has already been raised by KeepPictures in this pass, since a selected view means
    // drawn was passed. With revision_ at 4 before the pass, the model is "api/atd/model?v=5",
    // like the pass's picture addresses.
    model = "api/" + std::string(dialog.name) + "/model?v=" + std::to_string(revision_);
  }
  return {{"dialog", dialog.name}, {"status", status},     {"view", view},   {"selected", selected},
          {"messages", messages},  {"pictures", pictures}, {"model", model}, {"texts", Texts()}};
}

void WebDialogDriver::KeepPictures(const WebDialog& dialog, PagePictures* drawn,
                                   nlohmann::json* pictures) {
  // Raised once per pass that shows a product, before any address is built, so all pictures of
  // that pass share one number.
  if (drawn != nullptr) ++revision_;
  for (const char* picture : dialog.pictures) {
    const std::string key = std::string(dialog.name) + "/" + picture;
    std::string* bytes = nullptr;
    if (drawn != nullptr) {
      const auto found = drawn->drawn.find(picture);
      // An empty drawing counts as not drawn, so its kept bytes are dropped.
      if (found != drawn->drawn.end() && !found->second.empty()) bytes = &found->second;
    }
    if (bytes == nullptr) {
      pictures_.erase(key);
      continue;
    }
    // The bytes are moved out of drawn; Change does not use drawn after this.
    pictures_[key] = std::move(*bytes);
    (*pictures)[picture] = "api/" + std::string(dialog.name) + "/picture/" + picture +
                           "?v=" + std::to_string(revision_);
  }
}

bool WebDialogDriver::Picture(const std::string& dialog, const std::string& name,
                              std::string* bytes, std::string* contentType) const {
  // Keyed the way KeepPictures stores them, for example "atd/preview".
  const auto found = pictures_.find(dialog + "/" + name);
  if (found == pictures_.end()) return false;
  *bytes = found->second;
  *contentType = name == "preview" ? "image/png" : "image/svg+xml";
  return true;
}

bool WebDialogDriver::Export(const WebDialog& dialog, Download kind, std::string* bytes,
                             std::string* fileName, std::vector<std::string>* messages) {
  // Each kind's file name ending, the option that writes it and what the
  // messages call it.
  const struct {
    const char* extension;
    const char* option;
    const char* name;
  } kinds[] = {{".xml", "--export", "the export file"},
               {".ifc", "--ifc", "the IFC file"},
               {".pdf", "--report", "the report"},
               {".glb", "--gltf", "the glTF model"}};
  // Indexed by the enumerator's value, so this table must keep Download's order: kExport 0 ".xml"
  // through kGltf 3 ".glb".
  const auto& made = kinds[static_cast<int>(kind)];
  const std::string extension = made.extension;
  const std::string file = workDirectory_ + "/" + dialog.name + "-export" + extension;
  // The name is the same for every export of a dialog and kind. Removing the file first keeps an
  // earlier pass's file from being taken as this pass's output; it is removed again once read.
  std::remove(file.c_str());
  const CapturedRun run = RunCaptured({dialog.name, made.option, file, "--json"});
  *messages = MessageLines(run.err);
  PutInPageWords(dialog, library_->GetTextHandle(), messages);
  const nlohmann::json view = ParseView(run.out);
  *bytes = ReadPassFile(file);
  std::remove(file.c_str());
  // The command's own messages explain a failure; the generic one is added only when it printed
  // none.
  if (run.status != 0 || bytes->empty()) {
    if (messages->empty()) {
      messages->push_back(std::string(made.name) + " could not be written");
    }
    return false;
  }
  // A file name for the download: the product's ID with only safe characters.
  std::string id = view.value("/identity/id"_json_pointer, std::string());
  std::string safe;
  for (char c : id) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    safe += plain ? c : '-';
  }
  *fileName = "Korrin-" + std::string(dialog.name) + (safe.empty() ? "" : "-" + safe) + extension;
  return true;
}

nlohmann::json WebDialogDriver::Texts() const {
  // Keys are decimal strings. A number without text, or with an empty one, is left out, so the
  // page must allow for missing keys.
  nlohmann::json texts = nlohmann::json::object();
  const int handle = library_->GetTextHandle();
  auto add = [&](int number) {
    const char* text = TextAPI_Str(handle, number);
    if (text != nullptr && text[0] != 0) texts[std::to_string(number)] = text;
  };
  add(kAirHandlingUnitText);
  for (int n = kFirstLabelText; n <= kLastLabelText; ++n) add(n);
  for (int n = kFirstPageText; n <= kLastPageText; ++n) add(n);
  for (int n = kFirstFrontEndText; n <= kLastFrontEndText; ++n) add(n);
  for (int n = kReportButton; n <= kReportDownloaded; ++n) add(n);
  for (int n = kFirstComparisonText; n <= kLastComparisonText; ++n) add(n);
  return texts;
}

nlohmann::json WebDialogDriver::Compare(const std::string& sort) {
  // "ahu" is always in WebDialogs(), so the pointer is never null here.
  const WebDialog& dialog = *FindWebDialog("ahu");
  std::vector<std::string> arguments = {dialog.name, "--compare", "--json"};
  // The sort is passed as one argument; "" leaves the command's default. This pass runs without
  // SettingsBatch or picture drawing.
  if (!sort.empty()) arguments.push_back("--sort=" + sort);
  const CapturedRun run = RunCaptured(arguments);
  std::vector<std::string> messages = MessageLines(run.err);
  PutInPageWords(dialog, library_->GetTextHandle(), &messages);
  return {{"status", run.status}, {"comparison", ParseView(run.out)}, {"messages", messages}};
}
