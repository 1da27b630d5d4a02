// A full scan of a product database in its record order, as the library's
// own scans run it (begin, rewind, first, next and free, rewind, end).
#ifndef KORRIN_MAINUIWIN_RECORDSCAN_H_
#define KORRIN_MAINUIWIN_RECORDSCAN_H_

#include <cstdint>
#include <functional>

#include "ProductDbLib/ProductDb.h"

// Calls visit with every record of the open database, in order.
void ForEachRecord(int16_t database, const std::function<void(PdbRecord*)>& visit);

#endif  // KORRIN_MAINUIWIN_RECORDSCAN_H_
