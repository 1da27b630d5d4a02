// Writes a product set as a product database file (SQLite, schema in
// ProductDbLib/ProductDbFormat.h). The file is built under a temporary name
// beside the target and renamed over it only when complete, so a failed
// compile never leaves a half-written database behind.
#ifndef KORRIN_TOOLS_QPDC_DATABASEWRITER_H_
#define KORRIN_TOOLS_QPDC_DATABASEWRITER_H_

#include <string>

#include "qpdc/ProductRecords.h"

namespace qpdc {

// Writes records, in order, to the file outPath. The records must already be
// checked (CheckProductSet). False with *error naming the file and problem.
bool WriteProductDatabase(const ProductSet& records, const std::string& outPath,
                          std::string* error);

}  // namespace qpdc

#endif  // KORRIN_TOOLS_QPDC_DATABASEWRITER_H_
