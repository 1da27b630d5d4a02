/*
 * Sends PDebug reports made while a ReportCapture lives into a vector guarded by mutex_, answers
 * each with result_, and counts DebugBreak calls through a hook that raises a process-wide
 * counter. The constructor installs the sink and the hook and keeps the ones it replaced. The
 * destructor puts those back and resets the log modes to kDefaultMode. The query methods
 * (OnlyReportIs, Saw, ErrorCount, Messages) only read the collected reports.
 */
#include "support/ReportCapture.h"

#include <atomic>

namespace korrin_test {
namespace {

// The hook is given a free function, so the count lives here rather than in the object; each
// constructor resets it to zero.
std::atomic<int> g_debugBreaks{0};

void CountDebugBreak() { ++g_debugBreaks; }

}  // namespace

ReportCapture::ReportCapture(int result) : result_(result) {
  g_debugBreaks = 0;
  PDebug::SetLogMode(0, 0, 0, 0);
  // The sink runs on whatever thread reports, so it appends under mutex_; its return value,
  // result_, is the caller's answer, and SetReportResult can change it during a test.
  previousSink_ = PDebug::SetSink([this](const PDebugReport& report) {
    std::lock_guard<std::mutex> lock(mutex_);
    reports_.push_back(report);
    return result_;
  });
  previousHook_ = SetDebugBreakHook(&CountDebugBreak);
}

ReportCapture::~ReportCapture() {
  PDebug::SetSink(previousSink_);
  SetDebugBreakHook(previousHook_);
  PDebug::SetLogMode(kDefaultMode, kDefaultMode, 0, 0);
}

testing::AssertionResult ReportCapture::OnlyReportIs(PDebugReport::Kind kind,
                                                    const std::string& message,
                                                    const std::string& source,
                                                    const std::string& function) const {
  if (reports().size() != 1) {
    return testing::AssertionFailure() << reports().size() << " reports instead of one:\n"
                                       << Messages();
  }
  const PDebugReport& report = reports()[0];
  std::string differences;
  auto compare = [&](const char* what, const std::string& actual, const std::string& expected) {
    if (actual != expected) {
      differences += std::string(what) + " is \"" + actual + "\", expected \"" + expected + "\"\n";
    }
  };
  // Kinds are compared through std::to_string, so a mismatch shows both kinds as numbers.
  compare("kind", std::to_string(report.kind), std::to_string(kind));
  compare("message", report.message, message);
  compare("source", report.source, source);
  compare("function", report.function, function);
  if (differences.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differences;
}

bool ReportCapture::Saw(const std::vector<std::string>& parts) const {
  for (const PDebugReport& report : reports()) {
    bool all = true;
    // With an empty parts list every report matches, so Saw({}) is true exactly when any report
    // arrived.
    for (const std::string& part : parts) all = all && report.message.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

std::size_t ReportCapture::ErrorCount() const {
  std::size_t count = 0;
  // The comparison adds 1 for each error report and 0 for any other kind.
  for (const PDebugReport& report : reports()) count += report.kind == PDebugReport::kError;
  return count;
}

std::string ReportCapture::Messages() const {
  std::string all;
  for (const PDebugReport& report : reports()) all += report.message + "\n";
  return all;
}

void ReportCapture::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  reports_.clear();
}

void ReportCapture::SetReportResult(int result) {
  std::lock_guard<std::mutex> lock(mutex_);
  result_ = result;
}

int ReportCapture::DebugBreaks() const { return g_debugBreaks; }

}  // namespace korrin_test
