// Shared helpers of the business-logic tests: capturing the library's
// reports and DebugBreak calls, and a fixture owning one library object.
#ifndef KORRIN_TESTS_BL_BLFIXTURE_H_
#define KORRIN_TESTS_BL_BLFIXTURE_H_

#include <gtest/gtest.h>

#include <vector>

#include "Bl/C_BLDll2.h"
#include "UtilityLib/PDebug.h"

namespace korrin_test {

// While alive, every PDebug report is recorded instead of printed, and
// DebugBreak calls are counted. Each report's result is reportResult, so a
// test can ask the library to break (PDebug::kBreakBit) or not.
class ReportCapture {
 public:
  explicit ReportCapture(int reportResult = 0);
  ~ReportCapture();
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;

  const std::vector<PDebugReport>& Reports() const { return reports_; }
  int DebugBreaks() const;
  void SetReportResult(int result) { reportResult_ = result; }

 private:
  std::vector<PDebugReport> reports_;
  int reportResult_;
  PDebug::Sink previousSink_;
  void (*previousHook_)();
};

// One library object made by C_BLDll::Create for each test, disposed after.
class LibraryObjectTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  C_BLDll2* library_ = nullptr;
};

}  // namespace korrin_test

#endif  // KORRIN_TESTS_BL_BLFIXTURE_H_
