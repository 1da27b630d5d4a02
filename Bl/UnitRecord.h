// Looking up the unit record (class, key) of an air handling unit, reporting
// "Record ((%s):%s) not found!" when it is not in the product database.
#ifndef KORRIN_BL_UNITRECORD_H_
#define KORRIN_BL_UNITRECORD_H_

#include <cstdint>
#include <string>

#include "Bl/Report.h"
#include "ProductDbLib/ProductDb.h"

inline PdbRecord* FindReportedRecord(int16_t database, const char* recordClass, const char* key,
                                     const char* source, int line, const char* function) {
  PdbRecord* record = pdb_find_record(database, recordClass, key, 0);
  if (record == nullptr) {
    ReportWarning(PDebug::FormatOutputString("Record ((%s):%s) not found!", recordClass, key),
                  source, line, function);
  }
  return record;
}

inline PdbRecord* FindReportedRecord(int16_t database, const std::string& recordClass,
                                     const std::string& key, const char* source, int line,
                                     const char* function) {
  return FindReportedRecord(database, recordClass.c_str(), key.c_str(), source, line, function);
}

// The record, or null after the warning, reported with the caller's line.
#define FindUnitRecord(database, recordClass, key, source, function) \
  FindReportedRecord((database), (recordClass), (key), (source), __LINE__, (function))

#endif  // KORRIN_BL_UNITRECORD_H_
