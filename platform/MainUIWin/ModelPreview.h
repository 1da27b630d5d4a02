// The --model-preview option of the room-side subcommands: the product of
// the record drawn with its model parameters, turned by the record's view
// transform, into a PNG picture, and where the output names it; and the
// same picture for the browser front-end's page.
#ifndef KORRIN_MAINUIWIN_MODELPREVIEW_H_
#define KORRIN_MAINUIWIN_MODELPREVIEW_H_

#include <nlohmann/json.hpp>
#include <string>

#include "MainUIWin/Arguments.h"
#include "MainUIWin/DialogView.h"
#include "korrin/C_BLDll.h"

// The option, for a command's table of options.
extern const FlagDescription kModelPreviewOption;

class ModelPreview {
 public:
  // Reads --model-preview; a relative path is taken from workingDirectory
  // (the library works in the program directory).
  ModelPreview(const Arguments& args, const std::string& workingDirectory);

  bool Requested() const { return !path_.empty(); }

  // Draws the record's product, turned by the kind's view transform slot,
  // when the picture was asked for. False after a message on stderr
  // (command begins it) when it cannot be drawn: the product has no model,
  // or the file cannot be written.
  //
  // In a pass for a page that asks for the preview (PagePictures), the
  // picture of a product shown is drawn into the page's request instead;
  // what stops it is said on stderr and fails nothing.
  template <class Record>
  bool Write(C_BLDll* library, int (C_BLDll::*viewTransform)(double*, Record*), Record* record,
             const char* command) const {
    if (!Requested() && !ForPage(ItemText(record->ID))) return true;
    double matrix[16];
    (library->*viewTransform)(matrix, record);
    return Write(library, ItemText(record->ClassID), ItemText(record->ID),
                 ItemText(record->FamilyID), ItemText(record->qmdParams), matrix, command);
  }

  // The picture's absolute path for the JSON output, null when none was
  // asked for.
  nlohmann::json ToJson() const;
  // The "Preview:" line of the text output, with the path as given.
  void Print() const;

 private:
  bool Write(C_BLDll* library, const std::string& recordClass, const std::string& id,
             const std::string& family, const std::string& params, const double matrix[16],
             const char* command) const;

  // True when a page asks this pass for the preview of product id.
  static bool ForPage(const std::string& id);

  std::string given_;  // as on the command line
  std::string path_;   // absolute; "" when not asked for
};

#endif  // KORRIN_MAINUIWIN_MODELPREVIEW_H_
