// Choice lists of the CAD project's ductwork systems, built from the
// entries a selection record holds (read from the ductwork system file by
// C_BLDll2::ReadDuctworkSystems).
#ifndef KORRIN_BL_DUCTWORKSYSTEMS_H_
#define KORRIN_BL_DUCTWORKSYSTEMS_H_

#include <climits>

#include "Bl/C_BLDll2.h"
#include "korrin/DuctworkSystem.h"

// Types of ductwork system (DuctworkSystem::TypeID).
const int kSupplySystem = 0;
const int kExtractSystem = 1;
const int kExhaustSystem = 2;
const int kOutdoorSystem = 3;
// Matches every type: lists that offer all systems.
const int kAnySystem = -1;
// Matches no type: the list stays empty.
const int kNoSystem = INT_MIN;

// Replaces the list by one item per system of the wanted type (or of every
// type for kAnySystem, of none for kNoSystem), in the systems' order: value the system's ID, text
// its name.
void FillSystemList(C_BLDll2& library, ComboListData** list, const DuctworkSystemList& systems,
                    int wantedType);

#endif  // KORRIN_BL_DUCTWORKSYSTEMS_H_
