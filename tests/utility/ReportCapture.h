// Captures the debug reports made while it lives, keeping them off stderr,
// and answers each with a chosen result. Restores the previous sink and the
// default log modes afterwards.
#ifndef KORRIN_TESTS_UTILITY_REPORTCAPTURE_H_
#define KORRIN_TESTS_UTILITY_REPORTCAPTURE_H_

#include <mutex>
#include <string>
#include <vector>

#include "UtilityLib/PDebug.h"

namespace korrin_test {

class ReportCapture {
 public:
  // The log modes in force before any SetLogMode call.
  static const unsigned kDefaultMode = 0x0001 | 0x1000;

  explicit ReportCapture(int result = 0) {
    PDebug::SetLogMode(0, 0, 0, 0);
    previous_ = PDebug::SetSink([this, result](const PDebugReport& report) {
      std::lock_guard<std::mutex> lock(mutex_);
      reports_.push_back(report);
      return result;
    });
  }
  ~ReportCapture() {
    PDebug::SetSink(previous_);
    PDebug::SetLogMode(kDefaultMode, kDefaultMode, 0, 0);
  }

  std::vector<PDebugReport> reports() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }

  // True when some report's message contains every one of the parts.
  bool Saw(const std::vector<std::string>& parts) {
    for (const PDebugReport& report : reports()) {
      bool all = true;
      for (const std::string& part : parts)
        all = all && report.message.find(part) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

 private:
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;

  std::mutex mutex_;
  std::vector<PDebugReport> reports_;
  PDebug::Sink previous_;
};

}  // namespace korrin_test

#endif  // KORRIN_TESTS_UTILITY_REPORTCAPTURE_H_
