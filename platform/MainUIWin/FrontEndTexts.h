// The front-end's own words in the text database (data/text/*-states.txt):
// the states of a selection, the labels and sentences of the room-side
// dialogs' text output, and the result tables of the air handling unit
// page. They are fetched in the language the library's text handle is set
// to (the record's --language), English where a language lacks one.
// Patterns hold "%s" where values go; they are filled in here, never given
// to printf, so a text cannot make the program read what is not there.
#ifndef KORRIN_MAINUIWIN_FRONTENDTEXTS_H_
#define KORRIN_MAINUIWIN_FRONTENDTEXTS_H_

#include <string>
#include <vector>

#include "korrin/C_BLDll.h"

enum FrontEndTextNumber {
  kWordStateComplete = 23001, kWordStateIncomplete, kWordStateNoUnitChosen, kWordStateNoUnitFits,
  kWordStateFamilyNoLongerFits, kWordUnitTypeNoLongerFits,
  kWordDeviceType = 23010, kWordHeights, kWordHeightsPattern, kWordSupplyAir, kWordExtractAir,
  kWordUserCode, kWordDevice, kWordDatabase, kWordPlacement, kWordReady, kWordNotPossible,
  kWordCollarLength, kWordConnections, kWordFSwitch, kWordFlSwitch, kWordOn, kWordOff,
  kWordFixedForThisType, kWordAttenuation, kWordOpen, kWordPlugged, kWordNoConnections,
  kWordEveryConnectionPlugged, kWordNoConnectionsToJoin, kWordChosen, kWordOfferedNotChosen,
  kWordNoSupplyFlow, kWordNoUserCode, kWordUserCodeTooLong, kWordModelGivesNoLimits,
  kWordModelAllows, kWordCollarRange, kWordProductsOwnLength, kWordHeldAtShortest,
  kWordHeldAtLongest, kWordOrientation,
  kWordNoSuchFamily = 23063, kWordNoOperatingLimits, kWordRange, kWordSupplyFlowOutside,
  kWordExtractFlowOutside, kWordSupplyPressureOutside, kWordExtractPressureOutside,
  kWordNoSingleUnitCovers, kWordNoUnitDelivers, kWordChooseAUnitType, kWordSupplyFlowNotEntered,
  kWordExtractFlowNotEntered, kWordOutdoorPressureNotEntered, kWordSupplyPressureNotEntered,
  kWordExtractPressureNotEntered, kWordExhaustPressureNotEntered, kWordHeightOutside,
  kWordNoSilencerChoice,
};

// Texts the library's own records already hold (data/text/<language>.txt).
const int kTextDistributionBoxTitle = 10070;
const int kTextConnectionPartTitle = 10071;
const int kTextAirTerminalDeviceTitle = 10075;
// Labels shared with the air handling unit's text output.
const int kTextSystemLabel = 20013;
const int kTextRecordClassLabel = 20021;
const int kTextModelParametersLabel = 20022;
const int kTextAccessoriesLabel = 20023;
const int kTextResultsLabel = 20024;
const int kTextNoneLabel = 20027;

// The first and last number of the front-end's own texts, for the pages.
const int kFirstFrontEndText = 23001;
const int kLastFrontEndText = 23099;
// The same for the comparison of the unit types that fit.
const int kFirstComparisonText = 27001;
const int kLastComparisonText = 27099;

// Text number in the language of library's text handle; "" when it has none.
std::string FrontEndText(C_BLDll* library, int number);
// The same followed by a colon and padded to the label column.
std::string FrontEndLabel(C_BLDll* library, int number);
// pattern with each "%s" replaced by the next of values, in order; a "%s"
// beyond the values is left out.
std::string FillIn(const std::string& pattern, const std::vector<std::string>& values);

#endif  // KORRIN_MAINUIWIN_FRONTENDTEXTS_H_
