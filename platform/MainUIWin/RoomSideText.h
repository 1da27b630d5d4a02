// The parts of the text output that the three room-side dialogs (air
// terminal device, connection part, distribution box) share, in the
// language of the library's texts: the lists and orientation, the heights,
// the product's identity with its results lines, and whether it can be
// placed.
#ifndef KORRIN_MAINUIWIN_ROOMSIDETEXT_H_
#define KORRIN_MAINUIWIN_ROOMSIDETEXT_H_

#include <string>
#include <vector>

#include "korrin/C_BLDll.h"

// The device type and system lists with their choices, and the orientation
// (a record's orientation value: 4 left, 5 right, 6 up, 7 down).
void PrintRoomSideLists(C_BLDll* library, const ComboListData* types, float type,
                        const ComboListData* systems, float system, float orientation);

// The three heights as typed, mm.
void PrintRoomSideHeights(C_BLDll* library, const std::string& top, const std::string& connection,
                          const std::string& bottom);

// The product's ID, record class, model parameters and accessories, the
// database message when there is one, and the results lines.
void PrintRoomSideIdentity(C_BLDll* library, const std::string& id, const std::string& recordClass,
                           const std::string& parameters, const std::string& accessories,
                           const std::string& databaseMessage, const ComboListData* results);

// "ready", or "not possible" with the reasons: on one line when oneLine,
// else one reason a line below it.
void PrintPlacement(C_BLDll* library, const std::vector<std::string>& obstacles, bool oneLine);

#endif  // KORRIN_MAINUIWIN_ROOMSIDETEXT_H_
