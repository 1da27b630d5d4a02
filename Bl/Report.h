// The reporting convention of the library's operations: a PDebug report with
// source name, line and function name, followed by DebugBreak when the
// report's result asks for it.
#ifndef KORRIN_BL_REPORT_H_
#define KORRIN_BL_REPORT_H_

#include <string>

#include "UtilityLib/PDebug.h"
#include "win32/Win32.h"

inline void ReportError(const std::string& message, const char* source, int line,
                        const char* function) {
  if (PDebug::Error(message, source, line, function) & PDebug::kBreakBit) DebugBreak();
}

inline void ReportWarning(const std::string& message, const char* source, int line,
                          const char* function) {
  if (PDebug::Warning(message, source, line, function) & PDebug::kBreakBit) DebugBreak();
}

#define KORRIN_ERROR(message, source, function) ReportError((message), (source), __LINE__, (function))
#define KORRIN_WARNING(message, source, function) \
  ReportWarning((message), (source), __LINE__, (function))

#endif  // KORRIN_BL_REPORT_H_
