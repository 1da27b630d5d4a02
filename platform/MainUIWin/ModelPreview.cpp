/*
 * Reads the --model-preview option and draws the record's product through DrawProductPreview or
 * WriteProductPreview. With the option, the picture goes to a file at the absolute path. Without
 * it, the picture goes into the page request that PagePictures holds, when a page asks for one.
 * The header's template Write fills the view matrix and the record's texts and then calls the
 * private Write. ToJson and Print report the path.
 */
#include "MainUIWin/ModelPreview.h"

#include <cstdio>

#include "MainUIWin/DialogInputs.h"
#include "MainUIWin/PagePictures.h"
#include "MainUIWin/RoomSideDialog.h"

const FlagDescription kModelPreviewOption = {"model-preview", "FILE.png",
                                             "draw the product in its orientation into a PNG"};

// path_ stays empty without the option, and Requested tests exactly that; given_ keeps the text as
// typed for Print.
ModelPreview::ModelPreview(const Arguments& args, const std::string& workingDirectory)
    : given_(args.Value("model-preview")),
      path_(args.Has("model-preview") ? AbsolutePath(given_, workingDirectory) : "") {}

bool ModelPreview::Write(C_BLDll* library, const std::string& recordClass, const std::string& id,
                         const std::string& family, const std::string& params,
                         const double matrix[16], const char* command) const {
  std::string error;
  // Without the option this is reached only when ForPage held in the template Write. A drawing
  // failure here is printed but still returns true, so a page pass never fails the command.
  if (!Requested()) {
    std::string png;
    if (DrawProductPreview(library, recordClass.c_str(), id.c_str(), family.c_str(),
                           params.c_str(), matrix, &png, &error)) {
      RequestedPagePictures()->drawn["preview"] = std::move(png);
    } else {
      std::fprintf(stderr, "%s: --model-preview: %s; nothing was saved\n", command,
                   error.c_str());
    }
    return true;
  }
  if (WriteProductPreview(library, recordClass.c_str(), id.c_str(), family.c_str(), params.c_str(),
                          matrix, path_, &error)) {
    return true;
  }
  std::fprintf(stderr, "%s: --model-preview: %s; nothing was saved\n", command, error.c_str());
  return false;
}

bool ModelPreview::ForPage(const std::string& id) {
  const PagePictures* page = RequestedPagePictures();
  // An empty id means no product is shown, so no preview is drawn even when the page wants one.
  return page != nullptr && page->Wants("preview") && !id.empty();
}

nlohmann::json ModelPreview::ToJson() const {
  return Requested() ? nlohmann::json(path_) : nlohmann::json();
}

void ModelPreview::Print() const {
  if (Requested()) std::printf("%-18s %s\n", "Preview:", given_.c_str());
}
