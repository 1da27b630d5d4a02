// The accessory array of a selection record: every record kind's accessory
// operation starts by replacing the record's array with a new, zeroed one
// (an array whose first item has an empty Text is an empty array).
#ifndef KORRIN_BL_ACCESSORYARRAY_H_
#define KORRIN_BL_ACCESSORYARRAY_H_

#include <cstddef>

#include "Bl/C_BLDll2.h"

// Releases the array *array holds and stores a new one of items zeroed
// items (items >= 1), allocated with MT_Alloc under source. Returns it, or
// null after a report under source and function: "accItem==NULL" for a null
// array, "dlgVar==NULL" for a null record, and "(*accItem==NULL) Can't
// allocate memory for Accessories" when the memory is not available (the
// record then holds no array, which shows as no accessories).
AccessoryItem* ReplaceAccessoryArray(C_BLDll2& library, AccessoryItem** array, const void* record,
                                     std::size_t items, const char* source, const char* function);

#endif  // KORRIN_BL_ACCESSORYARRAY_H_
