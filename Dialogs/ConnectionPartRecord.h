// What the connection part's record operations share between their files.
#ifndef KORRIN_DIALOGS_CONNECTIONPARTRECORD_H_
#define KORRIN_DIALOGS_CONNECTIONPARTRECORD_H_

// The source name of the connection part's reports.
const char kConnectionPartSource[] = "Dialogs\\DlgVarConnectionPart";

// The optional connections of a connection part: P2 and P3.
const int kConnectionPartConnections = 2;

#endif  // KORRIN_DIALOGS_CONNECTIONPARTRECORD_H_
