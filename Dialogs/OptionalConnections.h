// The optional duct connections of the connection part (P2, P3) and the
// distribution box (P2 to P16). A product has connection Pn when its model
// parameter text names it; the parameter's value tells whether the
// connection is open (1) or plugged (0). The record keeps a control state
// and a plugged flag per connection, numbered from P2.
//
// The functions work on aligned copies of the records' packed arrays.
#ifndef KORRIN_DIALOGS_OPTIONALCONNECTIONS_H_
#define KORRIN_DIALOGS_OPTIONALCONNECTIONS_H_

#include <cstdint>

#include "Bl/C_BLDll2.h"

// The number of the first optional connection: P1 is the product's main
// connection, which is always there.
const int kFirstOptionalConnection = 2;

// For each of the count connections P2 to P(count + 1): the state is 1 when
// params has a piece beginning with its name, else -2; an available
// connection is plugged when its value reads as the whole number 0, an
// unavailable one never.
void ReadConnectionStates(C_BLDll2& library, const char* params, int count, int32_t* states,
                          bool* plugged);

// The placement command's state: 1 while, of the available connections,
// fewer than all are plugged; -2 when all of them are, or none is available.
int32_t ConnectionCommandState(const int32_t* states, const bool* plugged, int count);

// Writes the plugged flags of the available connections into params (a
// field of size bytes): every parameter whose name begins with Pn becomes 0
// when plugged, 1 when open.
void WriteConnectionParameters(C_BLDll2& library, char* params, int size, const int32_t* states,
                               const bool* plugged, int count);

#endif  // KORRIN_DIALOGS_OPTIONALCONNECTIONS_H_
