// Slot 13 GetViewTransform: the identity, the flag combinations the
// room-side orientations use, and the order in which the flags turn.
#include <gtest/gtest.h>

#include <vector>

#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"

namespace korrin_test {
namespace {

using ViewTransformTest = LibraryTest;

struct Flags {
  bool x180, x90, y180, yMinus90, z180, zMinus90;
};

TEST_F(ViewTransformTest, FlagsGiveTheirExactMatrices) {
  struct Case {
    const char* name;
    Flags flags;
    std::vector<double> upperLeft;  // rows of the 3x3 block
  };
  const Case cases[] = {
      {"no flag", {false, false, false, false, false, false}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"x180 then z180", {true, false, false, false, true, false}, {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
      {"y180 then y-90", {false, false, true, true, false, false}, {0, 0, 1, 0, 1, 0, -1, 0, 0}},
      {"y-90 alone", {false, false, false, true, false, false}, {0, 0, -1, 0, 1, 0, 1, 0, 0}},
      {"z-90 alone", {false, false, false, false, false, true}, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
      // The later rotation multiplies from the left: x90 then z-90 is
      // Rz(-90) x Rx(90), not the other way round.
      {"x90 then z-90", {false, true, false, false, false, true}, {0, 0, -1, -1, 0, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    double matrix[16];
    for (double& m : matrix) m = 99.0;  // every element is written
    library_->GetViewTransform(matrix, c.flags.x180, c.flags.x90, c.flags.y180,
                               c.flags.yMinus90, c.flags.z180, c.flags.zMinus90);
    for (int r = 0; r < 4; ++r) {
      for (int col = 0; col < 4; ++col) {
        const double expected = (r < 3 && col < 3) ? c.upperLeft[3 * r + col] : (r == col ? 1 : 0);
        EXPECT_EQ(matrix[4 * r + col], expected) << c.name << " row " << r << " column " << col;
      }
    }
  }
}

TEST_F(ViewTransformTest, MissingMatrixIsReportedNotWritten) {
  ReportCapture capture;
  EXPECT_EQ(library_->GetViewTransform(nullptr, true, false, false, false, false, false), -1);
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError, "matrix == NULL",
                                   "Graphics\\ViewTransform", "C_BLDll2::GetViewTransform"));
}

}  // namespace
}  // namespace korrin_test
