// The calling convention of a report: a PDebug report with source name, line
// and function name. An error is followed by DebugBreak when the report's
// result asks for it (bit value 2); a warning is not, except the few
// warnings that mark a caller's programming mistake (a strange number of
// decimals, a buffer too short for a product code), which use
// ReportWarningAndBreak.
#ifndef KORRIN_UTILITYLIB_REPORTANDBREAK_H_
#define KORRIN_UTILITYLIB_REPORTANDBREAK_H_

#include <string>

#include "UtilityLib/PDebug.h"
#include "win32/Win32.h"

inline void ReportError(const std::string& message, const char* source, int line,
                        const char* function) {
  if (PDebug::Error(message, source, line, function) & PDebug::kBreakBit) DebugBreak();
}

inline void ReportWarning(const std::string& message, const char* source, int line,
                          const char* function) {
  PDebug::Warning(message, source, line, function);
}

inline void ReportWarningAndBreak(const std::string& message, const char* source, int line,
                                  const char* function) {
  if (PDebug::Warning(message, source, line, function) & PDebug::kBreakBit) DebugBreak();
}

#endif  // KORRIN_UTILITYLIB_REPORTANDBREAK_H_
