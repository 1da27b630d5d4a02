// What the distribution box's record operations share between their files.
#ifndef KORRIN_DIALOGS_DISTRIBUTIONBOXRECORD_H_
#define KORRIN_DIALOGS_DISTRIBUTIONBOXRECORD_H_

// The source name of the distribution box's reports.
const char kDistributionBoxSource[] = "Dialogs\\DlgVarDistributionBox";

// The optional connections of a distribution box: P2 to P16.
const int kDistributionBoxConnections = 15;

// The user text that names the reduction box, the box's one accessory.
const int kTextReductionBox = 10068;

#endif  // KORRIN_DIALOGS_DISTRIBUTIONBOXRECORD_H_
