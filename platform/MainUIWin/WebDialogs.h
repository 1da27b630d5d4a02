// The four dialogs as the browser front-end drives them. Every change the
// page makes is one pass of the dialog's command on the front-end's one
// library object, the same pass a run of the command line makes: the record
// is initialised, filled from the settings store, changed, updated after
// every change, shown, saved and released. So the settings store always
// holds what the page shows, and the command line goes on from there.
//
// A pass that shows a selected product also draws its pictures (the fan and
// sound diagrams of a unit as SVG, the model preview of a room-side product
// as PNG) in the same pass, into memory (PagePictures.h), where they are
// kept for the page to fetch. The settings store is read once and committed
// once per change (SettingsBatch). Export writes the product's export file
// and hands its bytes over.
//
// Not thread-safe by itself: the server serialises the calls (one command
// at a time, as the output capture needs).
#ifndef KORRIN_MAINUIWIN_WEBDIALOGS_H_
#define KORRIN_MAINUIWIN_WEBDIALOGS_H_

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "korrin/C_BLDll.h"

struct PagePictures;

// One input of a dialog page: the command's option it sets, how the page
// shows it, the text number of its label, and where the command's JSON
// holds its value or list. The printable report names the inputs by the
// same labels and keywords.
struct WebField {
  const char* option;   // "supply-flow"
  const char* control;  // "number", "text", "path", "choice", "switch" or "keywords"
  int label;            // text number of the label
  const char* value;    // JSON pointer of the current value in the view ("" none)
  const char* list;     // JSON pointer of the choice list in the view ("" none)
  std::vector<std::pair<const char*, int>> keywords;  // fixed choices: keyword, text number
};

struct WebDialog {
  const char* name;   // "ahu", also the command's name
  int title;          // text number of the page title
  std::vector<WebField> fields;
  std::vector<const char*> pictures;  // "fan", "sound" or "preview"
};

// The four dialogs, in the order of the index page.
const std::vector<WebDialog>& WebDialogs();
const WebDialog* FindWebDialog(const std::string& name);

// A dialog's form as JSON for the page: its fields and pictures.
nlohmann::json WebDialogForm(const WebDialog& dialog);

// The changes of one request: options and their texts, in the order made.
using WebChanges = std::vector<std::pair<std::string, std::string>>;

class WebDialogDriver {
 public:
  // library is the front-end's object (shared with every command pass);
  // workDirectory is a private directory for the exports of the passes. Both must outlive the driver.
  WebDialogDriver(C_BLDll* library, std::string workDirectory);

  // Notices of the program's start (a stored database that was replaced),
  // shown with every dialog as it opens (a pass without changes).
  void SetStartNotices(std::vector<std::string> notices) { startNotices_ = std::move(notices); }

  // Makes the changes (none: shows the dialog as stored) and answers the
  // page: {"dialog", "status" (the command's exit code), "view" (the
  // command's JSON, or null), "selected" (ShowsSelectedProduct of the
  // view), "messages" (its lines on stderr), "pictures"
  // (name: address relative to the page), "model" (the address of the
  // shown product's glTF model for the 3D view, or null), "texts" (number:
  // text in the language of the pass)}. A change the command refuses leaves the stored
  // dialog as it was and shows it with the refusal. A change of an option
  // the dialog does not have is refused without running anything.
  nlohmann::json Change(const WebDialog& dialog, const WebChanges& changes);

  // The page's texts in the language of the last pass: number -> text.
  nlohmann::json Texts() const;

  // The newest picture of a dialog; false when there is none.
  bool Picture(const std::string& dialog, const std::string& name, std::string* bytes,
               std::string* contentType) const;

  // The files of the dialog's selected product a page can download.
  enum class Download {
    kExport,  // the export file for the CAD host (XML)
    kIfc,     // the IFC file for open BIM tools
    kReport,  // the printable report (PDF)
    kGltf,    // the binary glTF model the page's 3D view shows
  };

  // Writes the file of the dialog's selected product. True with its bytes
  // and a file name for the download; false with the messages that say why
  // not.
  bool Export(const WebDialog& dialog, Download kind, std::string* bytes, std::string* fileName,
              std::vector<std::string>* messages);

  // The air handling units that fit the stored duty, side by side, sorted
  // by sort ("" the default; "Korrin ahu --compare --sort SORT"), which saves nothing:
  // {"status", "comparison" (the command's JSON, or null), "messages"}.
  nlohmann::json Compare(const std::string& sort);

 private:
  // Keeps the pictures drawn of the dialog's shown product and answers
  // their addresses in *pictures; drops the dialog's pictures when drawn is
  // null (no product shown) or lacks one.
  void KeepPictures(const WebDialog& dialog, PagePictures* drawn, nlohmann::json* pictures);

  C_BLDll* library_;
  std::string workDirectory_;
  std::map<std::string, std::string> pictures_;  // "ahu/fan" -> bytes
  unsigned revision_ = 0;                        // makes each picture address new
  std::vector<std::string> startNotices_;
};

// The lines of a command's stderr, without empty ones.
std::vector<std::string> MessageLines(const std::string& text);

// A message of the dialog's command as its page says it: without the
// command's name in front ("Korrin ahu: "), and each option the page sets
// ("--supply-flow") called by its field's label in the language of
// textHandle ("Supply flow"), so the page speaks of what it shows.
std::string InPageWords(const std::string& message, const WebDialog& dialog, int textHandle);

// True when a dialog's view shows a selected product: a unit whose
// selection is complete or incomplete, or a room-side product with an ID.
bool ShowsSelectedProduct(const std::string& dialog, const nlohmann::json& view);

#endif  // KORRIN_MAINUIWIN_WEBDIALOGS_H_
