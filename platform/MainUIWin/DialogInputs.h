// What every dialog subcommand does with its options the same way: number
// and path inputs written into a record's fixed fields, the database
// choice, the language, the first update that opens the chosen database,
// and choices made in the lists that the updates build.
#ifndef KORRIN_MAINUIWIN_DIALOGINPUTS_H_
#define KORRIN_MAINUIWIN_DIALOGINPUTS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MainUIWin/Arguments.h"
#include "korrin/C_BLDll.h"

// The dialog's own options followed by those every dialog takes:
// --database, --database-file, --language, --json and --help.
std::vector<FlagDescription> WithRecordOptions(std::vector<FlagDescription> own);

// Parses the arguments of the dialog subcommand name ("ahu") against its
// options and answers --help with summary ("Selects an air handling
// unit.") and the options. Returns -1 to go on, or the exit code to end
// with.
int ParseDialogArguments(const std::vector<std::string>& arguments,
                         const std::vector<FlagDescription>& options, const char* name,
                         const char* summary, Arguments* args);

// The user's current directory; the library works in the program
// directory, so relative paths are resolved before it starts.
std::string CurrentDirectory();
// The directory of the running program, where its data files and pages
// are; "" when it cannot be told.
std::string ProgramDirectory();
// path taken from directory when it is relative.
std::string AbsolutePath(const std::string& path, const std::string& directory);

// Sets a fixed text field of width bytes from a number option, checking
// that the value is a plain decimal number (no hexadecimal, infinity or
// NaN) that fits. An empty value clears the field.
// True, field untouched, when the option is not given.
bool SetNumberField(const Arguments& args, const char* option, char* field, std::size_t width,
                    std::string* error);

// A number option and the 8-byte text field of the record it fills.
struct NumberOption {
  const char* option;
  char* field;
};
// SetNumberField for each, in order; false at the first that fails.
bool SetNumberFields(const Arguments& args, const std::vector<NumberOption>& options,
                     std::string* error);

// Copies a path option into a fixed field of width bytes (terminator
// included); false when it does not fit.
bool SetPathField(const std::string& option, const std::string& path, char* field,
                  std::size_t width, std::string* error);

// The fields every record has for the options every dialog takes.
struct RecordOptionFields {
  char* localFile;     // ZK_DB_Local_Name, 260 bytes
  float* source;       // an aligned copy of VRadioGroupDatabase
  char* ductworkFile;  // DuctworkSystemFile, 520 bytes
  int32_t* language;   // an aligned copy of LanguageID
};
// --database-file (the local file, which it chooses), --database (local or
// portal), --ductwork-file and --language (a whole number). Relative paths
// are taken from workingDirectory. A ductwork file that exists but is not a
// regular file of at most kMaxDuctworkFileBytes is refused (*error), before
// it is read and before it reaches the record.
bool ApplyRecordOptions(const Arguments& args, const std::string& workingDirectory,
                        const RecordOptionFields& fields, std::string* error);

// The same for a record, whose packed number members go through aligned
// copies.
template <class Record>
bool ApplyRecordOptions(const Arguments& args, const std::string& workingDirectory, Record* record,
                        std::string* error) {
  float source = record->VRadioGroupDatabase;
  int32_t language = record->LanguageID;
  const bool applied = ApplyRecordOptions(
      args, workingDirectory,
      {record->ZK_DB_Local_Name, &source, record->DuctworkSystemFile, &language}, error);
  record->VRadioGroupDatabase = source;
  record->LanguageID = language;
  return applied;
}

// Brings the record's database choice into effect with the first update of
// the run (update() is one update with the database check and refresh).
// When it leaves no database open (the portal route failed and switched the
// choice back to the local file, or the local file was not usable and the
// default file takes its place), the next update opens the local choice, as
// a dialog's next update would. message is the record's DatabaseMessage (512
// bytes). Returns the messages for the user; the later updates clear the
// record's own.
std::string OpenRecordDatabase(C_BLDll* library, const std::function<void()>& update,
                               const char* message);

// The start of a room-side dialog's run (air terminal device, connection
// part, distribution box): warns on stderr (command begins the message) when
// the named ductwork system file cannot be read, then opens the database as
// OpenRecordDatabase does and puts its messages in *messages. False, after
// saying so with the messages, when no product database could be opened.
bool OpenRoomSideDatabase(C_BLDll* library, const std::string& ductworkFile,
                          const std::function<void()>& update, const char* recordMessage,
                          const char* command, std::string* messages);

struct Keyword {
  const char* word;
  float code;
};

// A choice option made in one of a record's lists: the list and the chosen
// value are packed members, given by their offsets in the record.
struct ListChoice {
  const char* option;
  std::size_t list;
  std::size_t chosen;
  std::vector<Keyword> keywords;
  bool refresh;  // whether the update after it rebuilds the lists
};

// Finds the item a choice names: a keyword, a value (code or position), the
// item's text, or - for a list whose values are text numbers (it has
// keywords) - the item's English text, all compared without regard to case.
// textHandle 0 skips the English texts.
bool FindChoice(const ComboListData* list, const std::string& choice,
                const std::vector<Keyword>& keywords, int textHandle, float* value);

// Makes the choices the options name, in order, each followed by
// update(refresh). A choice is matched as FindChoice matches it (with the
// English texts of textHandle). Returns false after a message (prefixed by
// command) naming the choices offered when one is not in its list.
bool ApplyListChoices(const Arguments& args, void* record, const std::vector<ListChoice>& choices,
                      const std::function<void(bool refresh)>& update, const char* command,
                      int textHandle = 0);

// The texts of a list, quoted and separated by ", "; "none" for no items.
std::string Offered(const ComboListData* list);

#endif  // KORRIN_MAINUIWIN_DIALOGINPUTS_H_
