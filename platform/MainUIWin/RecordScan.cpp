/*
 * Walks every record of an open product database in order, handing each to the visitor and then
 * freeing it.
 */
#include "MainUIWin/RecordScan.h"

void ForEachRecord(int16_t database, const std::function<void(PdbRecord*)>& visit) {
  pdb_begin_scan(database);
  pdb_rewind_scan(database);
  for (PdbRecord* record = pdb_first_record(database); record != nullptr;) {
    visit(record);
    // The next record is fetched from the current one, so this must come before the current record
    // is freed.
    PdbRecord* next = pdb_next_record(database, record);
    pdb_free_record(record);
    record = next;
  }
  pdb_rewind_scan(database);
  pdb_end_scan(database);
}
