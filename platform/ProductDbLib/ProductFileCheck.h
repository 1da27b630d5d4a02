// Checks of a product database file before SQLite reads it, and the URI
// under which it is opened.
#ifndef KORRIN_PRODUCTDBLIB_PRODUCTFILECHECK_H_
#define KORRIN_PRODUCTDBLIB_PRODUCTFILECHECK_H_

#include <cstddef>
#include <string>

#include "ProductDbLib/ProductFileLoader.h"

namespace pdb_loader {

// A "file:" URI for path. immutable=1: the file is only read, so SQLite needs
// neither locks nor journal side files, and never creates any.
std::string ReadOnlyUri(const std::string& path);

// File-level checks before SQLite sees the file: it exists, is a readable
// regular file of at most pdb_format::kMaxFileSize bytes (a device or a pipe
// is refused before any read), is an SQLite file and is as long as its
// header says. kNone with the
// file's size in *fileSize; otherwise *problem says what is wrong.
Failure CheckFile(const char* path, std::size_t* fileSize, std::string* problem);

}  // namespace pdb_loader

#endif  // KORRIN_PRODUCTDBLIB_PRODUCTFILECHECK_H_
