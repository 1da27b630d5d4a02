/*
 * Prints the room-side text blocks with labels and words looked up from the library's texts, so
 * the wording follows the library's language. Each function writes straight to stdout and returns
 * nothing; the connection part and distribution box printers call them for lists, heights,
 * identity and placement.
 */
#include "MainUIWin/RoomSideText.h"

#include <cstdio>

#include "MainUIWin/AtdView.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/FrontEndTexts.h"

void PrintRoomSideLists(C_BLDll* library, const ComboListData* types, float type,
                        const ComboListData* systems, float system, float orientation) {
  const std::string none = FrontEndText(library, kTextNoneLabel);
  PrintChoiceList(FrontEndText(library, kWordDeviceType) + ":", types, type, false, none);
  PrintChoiceList(FrontEndText(library, kTextSystemLabel) + ":", systems, system, true, none);
  std::printf("%s %s\n", FrontEndLabel(library, kWordOrientation).c_str(),
              OrientationName(orientation).c_str());
}

void PrintRoomSideHeights(C_BLDll* library, const std::string& top, const std::string& connection,
                          const std::string& bottom) {
  std::printf("%s %s\n", FrontEndLabel(library, kWordHeights).c_str(),
              FillIn(FrontEndText(library, kWordHeightsPattern), {top, connection, bottom}).c_str());
}

void PrintRoomSideIdentity(C_BLDll* library, const std::string& id, const std::string& recordClass,
                           const std::string& parameters, const std::string& accessories,
                           const std::string& databaseMessage, const ComboListData* results) {
  const auto label = [library](int number) { return FrontEndLabel(library, number); };
  std::printf("\n%s %s\n", label(kWordDevice).c_str(), id.c_str());
  std::printf("%s %s\n", label(kTextRecordClassLabel).c_str(), recordClass.c_str());
  std::printf("%s %s\n", label(kTextModelParametersLabel).c_str(), parameters.c_str());
  std::printf("%s %s\n", label(kTextAccessoriesLabel).c_str(), accessories.c_str());
  // The database line, with the blank line before it, appears only when the message is non-empty.
  if (!databaseMessage.empty()) {
    std::printf("\n%s: %s\n", FrontEndText(library, kWordDatabase).c_str(),
                databaseMessage.c_str());
  }
  std::printf("\n%s\n", FrontEndText(library, kTextResultsLabel).c_str());
  // Each results line is printed on its own line with its tabs expanded.
  for (const ComboListData* line : ListItems(results)) {
    std::printf("%s\n", ExpandTabs(ItemText(line->Text)).c_str());
  }
}

void PrintPlacement(C_BLDll* library, const std::vector<std::string>& obstacles, bool oneLine) {
  const std::string label = FrontEndLabel(library, kWordPlacement);
  // No obstacles means the product can be placed, which prints a single ready line.
  if (obstacles.empty()) {
    std::printf("\n%s %s\n", label.c_str(), FrontEndText(library, kWordReady).c_str());
    return;
  }
  const std::string notPossible = FrontEndText(library, kWordNotPossible);
  if (oneLine) {
    std::string reasons;
    // The one-line form joins the reasons with "; ", as in "A; B".
    for (const std::string& reason : obstacles) reasons += (reasons.empty() ? "" : "; ") + reason;
    std::printf("\n%s %s: %s\n", label.c_str(), notPossible.c_str(), reasons.c_str());
    return;
  }
  std::printf("\n%s %s:\n", label.c_str(), notPossible.c_str());
  for (const std::string& reason : obstacles) {
    // Otherwise each reason goes on its own line, indented by the padding an empty label gets.
    std::printf("%s - %s\n", PaddedLabel("").c_str(), reason.c_str());
  }
}
