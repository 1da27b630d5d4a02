// Slots 14 to 16: the orientation fields of the three room-side records
// turned into view transforms, every orientation case with its exact
// matrix, and slot 13 reached through the object's own interface.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"

namespace korrin_test {
namespace {

using Rows = std::vector<double>;  // the upper-left 3x3 block, row by row

const Rows kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const Rows kHalfTurnsXZ = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
const Rows kQuarterTurnY = {0, 0, -1, 0, 1, 0, 1, 0, 0};
const Rows kHalfThenQuarterTurnY = {0, 0, 1, 0, 1, 0, -1, 0, 0};

void ExpectMatrix(const double* matrix, const Rows& upperLeft, const std::string& name) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      const double expected = (r < 3 && c < 3) ? upperLeft[3 * r + c] : (r == c ? 1 : 0);
      EXPECT_EQ(matrix[4 * r + c], expected) << name << " row " << r << " column " << c;
    }
  }
}

// The connection orientation of an air terminal device or a connection
// part: 4 left, 5 right, 6 up, 7 down, truncated, any other value as built.
struct SideCase {
  float orientation;
  Rows expected;
};
const SideCase kSideCases[] = {
    {4.0f, kIdentity},
    {0.0f, kIdentity},
    {5.0f, kHalfTurnsXZ},
    {5.9f, kHalfTurnsXZ},  // truncated, not rounded
    {6.0f, kQuarterTurnY},
    {7.0f, kHalfThenQuarterTurnY},
    {7.99f, kHalfThenQuarterTurnY},
    {8.0f, kIdentity},
    {-5.0f, kIdentity},
    {4.9f, kIdentity},
    {1e30f, kIdentity},
};

using RoomSideViewTransformTest = LibraryTest;

TEST_F(RoomSideViewTransformTest, AirTerminalDeviceAndConnectionPartTurnByTheirOrientation) {
  auto atd = std::make_unique<AirTerminalDeviceDlgVar>();
  auto cp = std::make_unique<ConnectionPartDlgVar>();
  for (const SideCase& c : kSideCases) {
    const std::string name = "orientation " + std::to_string(c.orientation);
    double matrix[16];
    atd->ConnectionOrientationLRUDValue = c.orientation;
    for (double& m : matrix) m = 99.0;
    EXPECT_EQ(library_->GetAirTerminalDeviceViewTransform(matrix, atd.get()), 0);
    ExpectMatrix(matrix, c.expected, "device, " + name);

    cp->ConnectionOrientationLRUDValue = c.orientation;
    for (double& m : matrix) m = 99.0;
    EXPECT_EQ(library_->GetConnectionPartViewTransform(matrix, cp.get()), 0);
    ExpectMatrix(matrix, c.expected, "part, " + name);
  }
}

TEST_F(RoomSideViewTransformTest, DistributionBoxTurnsOverWithFlAndAboutZWhenRightHanded) {
  const struct {
    bool fl;
    float lr;
    Rows expected;
  } cases[] = {
      {false, 4.0f, kIdentity},
      {true, 4.0f, {1, 0, 0, 0, -1, 0, 0, 0, -1}},   // half turn about X
      {false, 5.0f, {-1, 0, 0, 0, -1, 0, 0, 0, 1}},  // half turn about Z
      {true, 5.0f, kHalfTurnsXZ},
      {true, 5.9f, kHalfTurnsXZ},
      {false, 6.0f, kIdentity},  // up and down do not turn a box
      {false, 7.0f, kIdentity},
  };
  auto box = std::make_unique<DistributionBoxDlgVar>();
  for (const auto& c : cases) {
    box->ConnectionOrientationFlValue = c.fl;
    box->ConnectionOrientationLRValue = c.lr;
    double matrix[16];
    for (double& m : matrix) m = 99.0;
    EXPECT_EQ(library_->GetDistributionBoxViewTransform(matrix, box.get()), 0);
    ExpectMatrix(matrix, c.expected,
                 std::string("Fl ") + (c.fl ? "on" : "off") + ", LR " + std::to_string(c.lr));
  }
}

TEST_F(RoomSideViewTransformTest, MissingRecordIsReportedAndTheMatrixLeftAlone) {
  double matrix[16] = {7};
  ReportCapture capture;
  EXPECT_EQ(library_->GetConnectionPartViewTransform(matrix, nullptr), -1);
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError, "dlgVar == NULL",
                                   "Graphics\\ViewTransform",
                                   "C_BLDll2::GetConnectionPartViewTransform"));
  EXPECT_EQ(matrix[0], 7);
}

// An object that replaces slot 13: it records the flags it is asked for
// and answers with a matrix of its own.
class ReplacedTransformLibrary : public C_BLDll2 {
 public:
  int GetViewTransform(double* matrix, bool x180, bool x90, bool y180, bool yMinus90, bool z180,
                       bool zMinus90) override {
    calls.push_back({x180, x90, y180, yMinus90, z180, zMinus90});
    for (int i = 0; i < 16; ++i) matrix[i] = 42.0;
    return 17;
  }
  std::vector<std::vector<bool>> calls;
};

TEST(RoomSideViewTransformReplacement, EveryKindCallsTheObjectsOwnSlot13) {
  ScopedSettingsDirectory settings;
  std::unique_ptr<ReplacedTransformLibrary> library(new ReplacedTransformLibrary);
  C_BLDll* base = library.get();
  auto atd = std::make_unique<AirTerminalDeviceDlgVar>();
  auto cp = std::make_unique<ConnectionPartDlgVar>();
  auto box = std::make_unique<DistributionBoxDlgVar>();
  atd->ConnectionOrientationLRUDValue = 7.0f;
  cp->ConnectionOrientationLRUDValue = 5.0f;
  box->ConnectionOrientationFlValue = true;
  box->ConnectionOrientationLRValue = 4.0f;
  double matrix[16] = {0};
  // Through the exported interface, as the front-end calls them; each
  // returns what slot 13 returned.
  EXPECT_EQ(base->GetAirTerminalDeviceViewTransform(matrix, atd.get()), 17);
  EXPECT_EQ(base->GetConnectionPartViewTransform(matrix, cp.get()), 17);
  EXPECT_EQ(base->GetDistributionBoxViewTransform(matrix, box.get()), 17);
  EXPECT_EQ(matrix[5], 42.0);
  const std::vector<std::vector<bool>> expected = {
      {false, false, true, true, false, false},   // down: y180, y-90
      {true, false, false, false, true, false},   // right: x180, z180
      {true, false, false, false, false, false},  // Fl: x180
  };
  EXPECT_EQ(library->calls, expected);
}

}  // namespace
}  // namespace korrin_test
