// The reporting convention of the library's operations (ReportError and
// ReportWarning of UtilityLib), with the caller's line filled in.
#ifndef KORRIN_BL_REPORT_H_
#define KORRIN_BL_REPORT_H_

#include "UtilityLib/ReportAndBreak.h"

#define KORRIN_ERROR(message, source, function) ReportError((message), (source), __LINE__, (function))
#define KORRIN_WARNING(message, source, function) \
  ReportWarning((message), (source), __LINE__, (function))
#define KORRIN_WARNING_AND_BREAK(message, source, function) \
  ReportWarningAndBreak((message), (source), __LINE__, (function))

#endif  // KORRIN_BL_REPORT_H_
