/*
 * Turns a dialog subcommand's options into the fixed fields of its library record.
 * ParseDialogArguments deals with parse errors and --help first. ApplyRecordOptions and
 * SetNumberFields then copy checked text into the record, and OpenRecordDatabase or
 * OpenRoomSideDatabase runs the first update so the chosen database is open. ApplyListChoices then
 * picks items in the lists those updates built, updating after each so later lists follow earlier
 * choices. List pointers and chosen values are packed members, so they are moved with memcpy at
 * given offsets.
 */
#include "MainUIWin/DialogInputs.h"

#include <strings.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/DownloadProgress.h"
#include "MainUIWin/FrontEndSettings.h"
#include "MainUIWin/Quantities.h"
#include "UtilityLib/Strings.h"
#include "UtilityLib/TextAPI.h"


bool FindChoice(const ComboListData* list, const std::string& choice,
                const std::vector<Keyword>& keywords, int textHandle, float* value) {
  // NaN means no value has been found yet. Every keyword is checked, so when two keywords share a
  // word the last one wins.
  float wanted = NAN;
  for (const Keyword& k : keywords) {
    if (strcasecmp(choice.c_str(), k.word) == 0) wanted = k.code;
  }
  double number = 0;
  std::string problem;
  // A choice is read as a number only when no keyword matched. For example, "3" gives wanted 3,
  // which matches the item whose Value lies within 0.0001 of 3.
  if (std::isnan(wanted) && ReadPlainNumber(choice, &number, &problem)) {
    wanted = static_cast<float>(number);
  }
  const std::vector<const ComboListData*> items = ListItems(list);
  // The texts of the current language first, then the English ones.
  std::vector<std::string> english;
  // English texts are fetched only for a text choice on a keyword list with a handle, using each
  // item's Value as the text id. The language is switched for the loop and then restored, so the
  // caller's language stays in effect.
  if (std::isnan(wanted) && textHandle != 0 && !keywords.empty()) {
    const int16_t language = TextAPI_SetLanguage(textHandle, kTextLanguageEnglish);
    for (const ComboListData* item : items) {
      english.push_back(TextAPI_Str(textHandle, static_cast<int>(item->Value)));
    }
    TextAPI_SetLanguage(textHandle, language);
  }
  // Pass 0 compares the number or the current-language text, and pass 1 compares only the English
  // texts. A current-language match therefore wins over an English one at an earlier position, and
  // a numeric choice can match only in pass 0.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      bool match;
      if (!std::isnan(wanted)) {
        match = pass == 0 && std::fabs(items[i]->Value - wanted) < 0.0001;
      } else if (pass == 0) {
        match = strcasecmp(ItemText(items[i]->Text).c_str(), choice.c_str()) == 0;
      } else {
        // english is empty when it was not loaded, so pass 1 then matches nothing.
        match = i < english.size() && strcasecmp(english[i].c_str(), choice.c_str()) == 0;
      }
      if (match) {
        *value = items[i]->Value;
        return true;
      }
    }
  }
  // *value is left untouched when nothing matched.
  return false;
}

std::vector<FlagDescription> WithRecordOptions(std::vector<FlagDescription> own) {
  // The shared options go after own, so the help lists the dialog's own options first.
  own.insert(
      own.end(),
      {
          {"database", "local|portal", "use the local database file or the portal's newest"},
          {"database-file", "PATH", "the local product database file (implies --database local)"},
          {"language", "N", "language of the texts (1512 English, 1503 German)"},
          {"json", nullptr, "print the result as JSON"},
          {"help", nullptr, "show this help"},
      });
  return own;
}

// Returns -1 to go on, kExitUsage after a parse error, and kExitOk after the help. --help is
// answered before any option is applied.
int ParseDialogArguments(const std::vector<std::string>& arguments,
                         const std::vector<FlagDescription>& options, const char* name,
                         const char* summary, Arguments* args) {
  if (!args->Parse(arguments, options)) {
    std::fprintf(stderr, "Korrin %s: %s (see 'Korrin %s --help')\n", name, args->error().c_str(),
                 name);
    return kExitUsage;
  }
  if (args->Has("help")) {
    std::printf(
        "Usage: Korrin %s [OPTIONS]\n\n%s Inputs are kept in the settings store for the "
        "next run.\n\nOptions:\n",
        name, summary);
    PrintOptions(options);
    return kExitOk;
  }
  return -1;
}

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  // Returns "" when getcwd fails, for example for a path longer than 4096 bytes. AbsolutePath then
  // leaves relative paths as they are.
  return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : "";
}

std::string ProgramDirectory() {
  std::vector<char> buffer(4096);
  // Any nonzero result of GetProgramDirectory gives "".
  return GetProgramDirectory(nullptr, buffer.data(), static_cast<int>(buffer.size())) == 0
             ? std::string(buffer.data())
             : std::string();
}

std::string AbsolutePath(const std::string& path, const std::string& directory) {
  // For example, "db/x" in "/home/u" gives "/home/u/db/x". Absolute paths, empty paths and an
  // empty directory are returned unchanged, and ".." is not resolved.
  if (path.empty() || path[0] == '/' || directory.empty()) return path;
  return directory + "/" + path;
}

bool SetNumberField(const Arguments& args, const char* option, char* field, std::size_t width,
                    std::string* error) {
  if (!args.Has(option)) return true;
  std::string value = args.Value(option);
  // An empty value skips both checks, and SetItemText then clears the field.
  if (!value.empty()) {
    double number = 0;
    std::string problem;
    if (!ReadPlainNumber(value, &number, &problem)) {
      *error = std::string("--") + option + ": '" + value + "' " + problem;
      return false;
    }
    // Width counts the terminator. With width 8 the limit is 7 characters, so "1234.567" is
    // refused. Because only shorter text passes, SetItemText never has to cut it.
    if (value.size() >= width) {
      *error = std::string("--") + option + ": '" + value + "' is longer than " +
               std::to_string(width - 1) + " characters";
      return false;
    }
  }
  SetItemText(field, width, value);
  return true;
}

bool SetNumberFields(const Arguments& args, const std::vector<NumberOption>& options,
                     std::string* error) {
  for (const NumberOption& n : options) {
    // Fields set before the failing option stay written.
    if (!SetNumberField(args, n.option, n.field, 8, error)) return false;
  }
  return true;
}

bool SetPathField(const std::string& option, const std::string& path, char* field,
                  std::size_t width, std::string* error) {
  // A 260-byte field takes paths of at most 259 bytes.
  if (path.size() >= width) {
    *error =
        "--" + option + ": the path is longer than " + std::to_string(width - 1) + " characters";
    return false;
  }
  SetItemText(field, width, path);
  return true;
}

bool ApplyRecordOptions(const Arguments& args, const std::string& workingDirectory,
                        const RecordOptionFields& fields, std::string* error) {
  // --database-file is handled before --database, so an explicit route still wins. For example,
  // --database-file x --database portal leaves source at 2. Local is 1 and portal is 2. Fields
  // written before a failing option stay written.
  if (args.Has("database-file")) {
    if (!SetPathField("database-file", AbsolutePath(args.Value("database-file"), workingDirectory),
                      fields.localFile, 260, error)) {
      return false;
    }
    *fields.source = 1.0f;
  }
  if (args.Has("database")) {
    std::string route = args.Value("database");
    if (route != "local" && route != "portal") {
      *error = "--database: expected 'local' or 'portal', not '" + route + "'";
      return false;
    }
    *fields.source = route == "local" ? 1.0f : 2.0f;
  }
  if (args.Has("ductwork-file")) {
    const std::string path = AbsolutePath(args.Value("ductwork-file"), workingDirectory);
    // Refused before anything reads it, so a device or a pipe can neither
    // hold the run up nor be kept for the next one.
    const std::string refused = RefusedDuctworkFileProblem(path);
    if (!refused.empty()) {
      *error = "--ductwork-file: " + path + " " + refused + "; nothing was saved";
      return false;
    }
    // The ductwork path is made absolute before the refusal check and the length check.
    if (!SetPathField("ductwork-file", path, fields.ductworkFile, 520, error)) return false;
  }
  if (args.Has("language")) {
    const std::string text = args.Value("language");
    char* end = nullptr;
    // strtol skips leading blanks and takes a sign. Overflow returns LONG_MAX, which the range
    // check below refuses.
    const long number = std::strtol(text.c_str(), &end, 10);
    // Refuses empty text, trailing characters, negatives and anything above 99999.
    if (text.empty() || *end != 0 || number < 0 || number > 99999) {
      *error = "--language: '" + text + "' is not a language number";
      return false;
    }
    *fields.language = static_cast<int32_t>(number);
  }
  return true;
}

std::string OpenRecordDatabase(C_BLDll* library, const std::function<void()>& update,
                               const char* message) {
  {
    // The progress bar exists only for the first update and is gone before the messages are read.
    DownloadProgressBar progress(stderr);
    update();
  }
  // The message is read right after the update, because later updates clear it.
  std::string messages = ItemText(message, 512);
  // A negative handle means no database is open. The second update opens the fallback, and its
  // message is joined to the first with a newline.
  if (library->GetDatabaseHandle() < 0) {
    update();
    const std::string more = ItemText(message, 512);
    if (!more.empty()) messages += (messages.empty() ? "" : "\n") + more;
  }
  return messages;
}

bool OpenRoomSideDatabase(C_BLDll* library, const std::string& ductworkFile,
                          const std::function<void()>& update, const char* recordMessage,
                          const char* command, std::string* messages) {
  const std::string problem = UnreadableFileProblem(ductworkFile);
  // An unreadable ductwork file only warns; the run goes on without systems.
  if (!problem.empty()) {
    std::fprintf(stderr,
                 "%s: the ductwork system file %s cannot be read (%s); no systems are offered\n",
                 command, ductworkFile.c_str(), problem.c_str());
  }
  *messages = OpenRecordDatabase(library, update, recordMessage);
  if (library->GetDatabaseHandle() >= 0) return true;
  std::fprintf(stderr, "%s: no product database could be opened\n%s\n", command,
               messages->c_str());
  return false;
}

bool ApplyListChoices(const Arguments& args, void* record, const std::vector<ListChoice>& choices,
                      const std::function<void(bool refresh)>& update, const char* command,
                      int textHandle) {
  unsigned char* bytes = static_cast<unsigned char*>(record);
  for (const ListChoice& choice : choices) {
    if (!args.Has(choice.option)) continue;
    ComboListData* list;
    // The list pointer is a packed member that may be misaligned, so it is copied out byte-wise.
    std::memcpy(&list, bytes + choice.list, sizeof(list));
    float value = 0;
    if (!FindChoice(list, args.Value(choice.option), choice.keywords, textHandle, &value)) {
      std::fprintf(stderr, "%s: --%s '%s' is not offered; the choices are %s\n", command,
                   choice.option, args.Value(choice.option).c_str(), Offered(list).c_str());
      return false;
    }
    // The float goes back the same way. The update that follows rebuilds the lists when refresh is
    // set, so the order of choices matters. The function stops at the first unmatched choice, and
    // earlier choices stay made.
    std::memcpy(bytes + choice.chosen, &value, sizeof(value));
    update(choice.refresh);
  }
  return true;
}

std::string Offered(const ComboListData* list) {
  std::string all;
  for (const ComboListData* item : ListItems(list)) {
    if (!all.empty()) all += ", ";
    all += "'" + ItemText(item->Text) + "'";
  }
  return all.empty() ? "none" : all;
}
