// Captures the debug reports made while it lives, keeping them off stderr,
// answers each with a chosen result (PDebug::kBreakBit asks the caller to
// call DebugBreak) and counts the DebugBreak calls. Restores the previous
// sink, DebugBreak hook and the default log modes afterwards. Also checks
// the one report a refused call should have made (OnlyReportIs).
#ifndef KORRIN_TESTS_SUPPORT_REPORTCAPTURE_H_
#define KORRIN_TESTS_SUPPORT_REPORTCAPTURE_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "UtilityLib/PDebug.h"
#include "win32/Win32.h"

namespace korrin_test {

class ReportCapture {
 public:
  // The log modes in force before any SetLogMode call.
  static const unsigned kDefaultMode = 0x0001 | 0x1000;

  explicit ReportCapture(int result = 0);
  ~ReportCapture();
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;

  // The reports so far. Read them once the reporting calls are done: the
  // vector grows while reports arrive.
  const std::vector<PDebugReport>& reports() const { return reports_; }
  const std::vector<PDebugReport>& Reports() const { return reports_; }
  // Success when exactly one report was made and it has this kind, message,
  // source and function; otherwise a failure naming every difference.
  testing::AssertionResult OnlyReportIs(PDebugReport::Kind kind, const std::string& message,
                                        const std::string& source,
                                        const std::string& function) const;
  // True when some report's message contains every one of the parts.
  bool Saw(const std::vector<std::string>& parts) const;
  std::size_t ErrorCount() const;
  // All messages, one per line, for failure output.
  std::string Messages() const;
  void Clear();
  void SetReportResult(int result);
  // DebugBreak calls since the capture began.
  int DebugBreaks() const;

 private:
  mutable std::mutex mutex_;
  std::vector<PDebugReport> reports_;
  int result_;
  PDebug::Sink previousSink_;
  DebugBreakHook previousHook_;
};

}  // namespace korrin_test

#endif  // KORRIN_TESTS_SUPPORT_REPORTCAPTURE_H_
