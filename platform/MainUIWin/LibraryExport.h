// The library's export of a selection record (slots 7 to 10) and the plain
// words for each way it can fail, shared by every file the dialog commands
// write from it: the export file itself, and the IFC file and the report made from it.
#ifndef KORRIN_MAINUIWIN_LIBRARYEXPORT_H_
#define KORRIN_MAINUIWIN_LIBRARYEXPORT_H_

#include <cstdio>
#include <exception>
#include <string>

#include "MainUIWin/DialogView.h"
#include "UtilityLib/ReplaceFile.h"
#include "UtilityLib/WholeFile.h"
#include "korrin/C_BLDll.h"
#include "win32/TempFile.h"

// Has the library write the export document of the record's product to
// path. True when it did; otherwise says on stderr why (command begins the
// message, what names the file the user asked for, "export file" or "IFC
// file") and returns false, with an earlier file at path as it was.
template <class Record>
bool RunLibraryExport(C_BLDll* library, Record* record, const std::string& path,
                      const std::string& shownPath, const char* command, const char* what) {
  const std::string product = ItemText(record->ID);
  int result = -1;
  try {
    result = library->ExportToACAD(path.c_str(), record);
  } catch (const std::exception& e) {
    // The XML layer's failures (a file that cannot be written) arrive as
    // exceptions; the file of that name, if any, is as it was.
    std::fprintf(stderr, "%s: the %s %s could not be written: %s\n", command, what,
                 shownPath.c_str(), e.what());
    return false;
  }
  switch (result) {
    case 0:
      return true;
    case -5:
      std::fprintf(stderr,
                   "%s: the product database holds no 3D model for %s (record class %s), so no "
                   "%s was written\n",
                   command, product.c_str(), ItemText(record->ClassID).c_str(), what);
      return false;
    case -2:
      std::fprintf(stderr, "%s: not enough memory for the export of %s; no file was written\n",
                   command, product.c_str());
      return false;
    default:
      std::fprintf(stderr, "%s: the export of %s was refused (%d); no file was written\n", command,
                   product.c_str(), result);
      return false;
  }
}

// An export document is 56 bytes of text per geometry node at most, and the
// geometry library holds at most 4 Mi nodes.
const std::size_t kMaxExportDocument = std::size_t{512} << 20;

// The export document's text for the files made from it (the IFC file, the
// report): written to a private temporary file, read and removed again.
// False after the reason on stderr (as RunLibraryExport says it).
template <class Record>
bool ReadLibraryExport(C_BLDll* library, Record* record, const std::string& shownPath,
                       const char* command, const char* what, std::string* document) {
  const std::string documentPath = CreateTemporaryFile("korrin-export-");
  if (documentPath.empty()) {
    std::fprintf(stderr, "%s: no temporary file for the export document; no %s was written\n",
                 command, what);
    return false;
  }
  std::string problem;
  const bool exported =
      RunLibraryExport(library, record, documentPath, shownPath, command, what) &&
      ReadWholeRegularFile(documentPath, kMaxExportDocument, document, &problem);
  std::remove(documentPath.c_str());
  if (!exported && !problem.empty()) {
    std::fprintf(stderr, "%s: the export document %s; no %s was written\n", command,
                 problem.c_str(), what);
  }
  return exported;
}

// Saves the bytes of a file made from the export document (what names it:
// "IFC file", "report") at path, beside the target and renamed over it, so an
// earlier file stays whole when the save fails. False after the reason on
// stderr.
inline bool SaveMadeFile(const std::string& path, const std::string& bytes, const char* command,
                         const char* what) {
  std::string problem;
  if (ReplaceFileContent(path, bytes, &problem)) return true;
  std::fprintf(stderr, "%s: the %s %s could not be written: %s\n", command, what, path.c_str(),
               problem.c_str());
  return false;
}

#endif  // KORRIN_MAINUIWIN_LIBRARYEXPORT_H_
