// Shared helpers of the business-logic tests: capturing the library's
// reports and DebugBreak calls, and a fixture owning one library object.
#ifndef KORRIN_TESTS_BL_BLFIXTURE_H_
#define KORRIN_TESTS_BL_BLFIXTURE_H_

#include <gtest/gtest.h>

#include "Bl/C_BLDll2.h"
#include "UtilityLib/PDebug.h"
#include "support/ReportCapture.h"

namespace korrin_test {

// One library object made by C_BLDll::Create for each test, disposed after.
class LibraryObjectTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  C_BLDll2* library_ = nullptr;
};

}  // namespace korrin_test

#endif  // KORRIN_TESTS_BL_BLFIXTURE_H_
