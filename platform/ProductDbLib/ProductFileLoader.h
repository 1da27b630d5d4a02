// Reads a product database file (SQLite, read-only) and validates every row
// while filling a ProductIndex. The SQLite handle lives only for the load.
// Hostile input is expected: nothing in the file is trusted, and every
// failure ends in a classified problem text, never in a crash.
#ifndef KORRIN_PRODUCTDBLIB_PRODUCTFILELOADER_H_
#define KORRIN_PRODUCTDBLIB_PRODUCTFILELOADER_H_

#include <string>

#include "ProductDbLib/ProductIndex.h"

namespace pdb_loader {

enum class Failure {
  kNone,
  kCannotOpen,          // missing, unreadable, not a regular file
  kNotProductDatabase,  // not SQLite, or SQLite without the format marker
  kDamaged,             // marked as a product database, content inconsistent
};

// Loads path into *index (which must be empty). kNone on success; otherwise
// *problem says what is wrong, in words fit for a report.
Failure LoadProductFile(const char* path, pdb_index::ProductIndex* index, std::string* problem);

}  // namespace pdb_loader

#endif  // KORRIN_PRODUCTDBLIB_PRODUCTFILELOADER_H_
