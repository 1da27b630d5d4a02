// The pictures of slots 11 and 12 as the program makes them: decoded PNGs
// checked pixel by pixel against the unit's data, and the SVG form read
// back as XML.
#include <cairo.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "DiagramTestSupport.h"
#include "PressureLib/DiagramCanvas.h"
#include "bl/LibraryFixture.h"
#include "win32/DeviceContext.h"

namespace korrin_test {
namespace {

struct CurvePoint {
  float flow, pressure, speed, voltage;
};

// The supply fan curve of a unit, three points per step.
std::vector<CurvePoint> FanCurve(int16_t database, const char* key) {
  PdbRecord* record = pdb_find_record(database, kUnitClass, key, 0);
  int16_t count = 0;
  std::vector<CurvePoint> points(24);
  pdb_get_record_attribute(database, record, 1679, &count, points.data(),
                           static_cast<int>(points.size() * sizeof(CurvePoint)));
  points.resize(count);
  return points;
}

// The pressure at flow of the parabola through three points.
double ThroughThree(const CurvePoint* p, double flow) {
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    double term = p[i].pressure;
    for (int j = 0; j < 3; ++j) {
      if (j != i) term *= (flow - p[j].flow) / (p[i].flow - p[j].flow);
    }
    sum += term;
  }
  return sum;
}

class DiagramPictureTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    UseDemoDatabase();
  }
  Picture Fan(double flow, int left = 0, int top = 0, int width = 800, int height = 600) {
    ImageTarget target = ImageTargetForMemory();
    EXPECT_EQ(library_->DrawDiagram(nullptr, &target, left, top, width, height, kUnitClass,
                                    kDiagramUnit, flow, true),
              0);
    EXPECT_EQ(target.result, kImageDelivered);
    Picture picture = DecodePng(target);
    FreeImageTargetBytes(&target);
    return picture;
  }
};

TEST_F(DiagramPictureTest, BackgroundIsWhiteOutsideTheDrawing) {
  // The caller's rectangle starts 60 px right and 40 px down on a surface of
  // its own size: what lies before it stays white, and so do the margins of
  // the diagram beyond its frame.
  Picture picture = Fan(150, 60, 40, 640, 480);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  EXPECT_TRUE(AllWhite(picture, 0, 0, 60, 480));
  EXPECT_TRUE(AllWhite(picture, 0, 0, 640, 40));
  const DiagramLayout layout = qpdg_last_layout();
  ASSERT_TRUE(layout.valid);
  EXPECT_TRUE(AllWhite(picture, static_cast<int>(layout.plotRight) + 2, 40 + 40, 640, 480));

  Picture whole = Fan(150);
  const DiagramLayout full = qpdg_last_layout();
  EXPECT_TRUE(
      AllWhite(whole, 0, static_cast<int>(full.plotTop) + 2, 8, static_cast<int>(full.plotBottom)));
  EXPECT_TRUE(AllWhite(whole, static_cast<int>(full.plotRight) + 2, static_cast<int>(full.plotTop),
                       800, static_cast<int>(full.plotBottom)));
}

TEST_F(DiagramPictureTest, EachFanStepsCurvePassesThroughItsData) {
  // No operating point, so no marker or label covers a curve.
  Picture picture = Fan(0);
  const DiagramLayout layout = qpdg_last_layout();
  const std::vector<CurvePoint> points = FanCurve(library_->DatabaseHandle, kDiagramUnit);
  ASSERT_EQ(points.size(), 15u);
  for (size_t step = 0; step < points.size() / 3; ++step) {
    SCOPED_TRACE(step);
    const CurvePoint* p = &points[step * 3];
    const uint32_t colour = Rgb(StepColour(static_cast<int>(step)));
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(ColourNear(picture, layout.X(p[i].flow), layout.Y(p[i].pressure), colour))
          << "measured point " << i;
    }
    // Between the measured points the curve is the parabola through them.
    for (double f : {0.3, 0.5, 0.7}) {
      const double flow = p[0].flow + f * (p[2].flow - p[0].flow);
      EXPECT_TRUE(ColourNear(picture, layout.X(flow), layout.Y(ThroughThree(p, flow)), colour))
          << "flow " << flow;
    }
  }
}

TEST_F(DiagramPictureTest, TheFlowAloneIsALineWithoutMarkerSystemCurveOrHighlight) {
  // Slot 11 passes the flow only: nothing is made up for the pressure.
  Picture picture = Fan(150);
  const DiagramLayout layout = qpdg_last_layout();
  const std::vector<CurvePoint> points = FanCurve(library_->DatabaseHandle, kDiagramUnit);
  // No red anywhere: no marker, no guides, no legend disc.
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      ASSERT_FALSE(ColourNear(picture, x, y, Rgb(kHighlight), 0, 30)) << x << "," << y;
    }
  }
  // The flow is a dark line up the plot, also where no curve runs.
  for (double share : {0.05, 0.5, 0.95}) {
    const double y = layout.plotBottom - share * (layout.plotBottom - layout.plotTop);
    EXPECT_TRUE(ColourNear(picture, layout.X(150), y, Rgb(kInk), 2, 40)) << share;
  }
  // No system curve through a point on the highest step's curve.
  const double top = ThroughThree(&points[12], 150);
  for (double q : {60.0, 90.0, 120.0}) {
    EXPECT_FALSE(ColourNear(picture, layout.X(q), layout.Y(top * q * q / (150.0 * 150.0)),
                            Rgb(kMuted), 1, 20))
        << q;
  }
  // Every step's curve is drawn alike: none is highlighted.
  std::vector<int> widths;
  for (int step = 0; step < 5; ++step) {
    const CurvePoint* p = &points[step * 3];
    const double q = (p[0].flow + p[1].flow) / 2;
    widths.push_back(
        StrokeWidth(picture, layout.X(q), layout.Y(ThroughThree(p, q)), Rgb(StepColour(step))));
  }
  EXPECT_LE(*std::max_element(widths.begin(), widths.end()),
            *std::min_element(widths.begin(), widths.end()) + 1);
}

TEST_F(DiagramPictureTest, SoundBarsReachTheSpectrumGiven) {
  const SelectedPoint point = DemoPoint();
  ImageTarget target = ImageTargetForMemory();
  ASSERT_EQ(KorrinDrawSoundDiagramAt(library_, nullptr, &target, 0, 0, 800, 600, kUnitClass,
                                     kDiagramUnit, point, nullptr),
            0);
  Picture picture = DecodePng(target);
  FreeImageTargetBytes(&target);
  const DiagramLayout layout = L2dg_last_layout();
  ASSERT_TRUE(layout.valid);
  // Each band's bar (the left one of its pair) ends at the band's level.
  for (int band = 0; band < 8; ++band) {
    SCOPED_TRACE(band);
    const double x = layout.X(band + 0.5 - 0.34) + 3;
    const double y = layout.Y(point.spectrum[band]);
    EXPECT_NE(picture.At(static_cast<int>(x), static_cast<int>(y + 2)), 0xFFFFFFu);
    EXPECT_EQ(picture.At(static_cast<int>(x), static_cast<int>(y - 2)), 0xFFFFFFu);
  }
}

TEST_F(DiagramPictureTest, SvgPicturesParseAsXml) {
  const std::string directory = MakeTempDir("svg");
  for (bool fan : {true, false}) {
    SCOPED_TRACE(fan);
    const std::string path = directory + (fan ? "/fan.svg" : "/sound.svg");
    ImageTarget target = ImageTargetForFile(path.c_str(), kImageFormatSvg);
    const int result =
        fan ? library_->DrawDiagram(nullptr, &target, 0, 0, 800, 600, kUnitClass, kDiagramUnit, 150,
                                    true)
            : KorrinDrawSoundDiagramAt(library_, nullptr, &target, 0, 0, 800, 600, kUnitClass,
                                       kDiagramUnit, DemoPoint(), nullptr);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(target.result, kImageDelivered);
    TiXmlDocument document(path.c_str());
    ASSERT_TRUE(document.LoadFile()) << document.ErrorDesc();
    ASSERT_NE(document.RootElement(), nullptr);
    EXPECT_STREQ(document.RootElement()->Value(), "svg");
    EXPECT_STREQ(document.RootElement()->Attribute("width"), "800pt");
  }
  // Only the two pictures are left: the temporary files were renamed.
  EXPECT_EQ(DirectoryEntries(directory, "", "").size(), 2u);
}

}  // namespace
}  // namespace korrin_test
