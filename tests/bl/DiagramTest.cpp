// Slots 11 and 12: the order in which they drive PressureLib, what they
// refuse before drawing anything, the clean-up after a sound diagram that
// could not be built, the caller's own device context, and the diagram lock
// that makes two threads draw one after the other.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "Bl/LibraryModule.h"
#include "DiagramTestSupport.h"
#include "UtilityLib/MemoryTracking.h"
#include "bl/LibraryFixture.h"
#include "win32/DeviceContext.h"

namespace korrin_test {
namespace {

// This is the PressureLib call order for slot 11: set up, settings, data, resize, tools, draw,
// then release in reverse.
const std::vector<std::string> kFanSequence = {"qpdg_init_empty",
                                               "qpdg_set_dptype",
                                               "qpdg_set_LpA_label",
                                               "qpdg_set_operation_point",
                                               "qpdg_initdiagramdata",
                                               "qpdg_resize",
                                               "qpdg_create_drawing_tools",
                                               "qpdg_draw_diagram",
                                               "qpdg_destroy_drawing_tools",
                                               "qpdg_release"};
// Slot 12 knows no pressure, so PressureLib has no spectrum to show.
const std::vector<std::string> kSoundWithoutPointSequence = {
    "L2dg_reset_parameters", "L2dg_init", "L2dg_destroy_drawing_tools", "L2dg_release"};
// The front-ends' route: the slots' sequences with PressureLib's settings
// for the whole point.
// sequence with the calls inserted after the call named after.
std::vector<std::string> Inserted(std::vector<std::string> sequence, const std::string& after,
                                  const std::vector<std::string>& calls) {
  // The calls go in right after the first match of after, so after must occur in sequence.
  const auto at = std::find(sequence.begin(), sequence.end(), after);
  sequence.insert(at + 1, calls.begin(), calls.end());
  return sequence;
}
// The front-ends' fan route puts presentation, step and spectrum at indexes 4 to 6, just after the
// operation point at index 3.
const std::vector<std::string> kSelectedFanSequence =
    Inserted(kFanSequence, "qpdg_set_operation_point",
             {"qpdg_set_presentation", "qpdg_set_step", "qpdg_set_spectrum"});
// In the sound route, index 2 is L2dg_set_step and index 4 is L2dg_init, which receives the flow
// and pressure.
const std::vector<std::string> kSelectedSoundSequence = {"L2dg_reset_parameters",
                                                         "L2dg_set_presentation",
                                                         "L2dg_set_step",
                                                         "L2dg_set_spectrum",
                                                         "L2dg_init",
                                                         "L2dg_resize",
                                                         "L2dg_create_drawing_tools",
                                                         "L2dg_draw_diagram",
                                                         "L2dg_destroy_drawing_tools",
                                                         "L2dg_release"};

// A unit with a fan curve and no sound data at all.
const char kSilentUnit[] = R"(
  {"class": "AFA", "key": "SILENT 1", "attributes": {
    "1505": {"text": "SILENT 1"},
    "1679": {"struct": "f32 f32 f32 f32", "elements": [
      [10, 100, 30, 3], [50, 80, 30, 3], [90, 40, 30, 3]]}}})";

class DiagramTest : public LibraryTest {
 protected:
  // Every drawing goes to an 800 by 600 rectangle at the origin, matching the picture sizes the
  // tests check.
  int DrawFan(KorrinDeviceContext hdc, void* target, const char* recordClass, const char* key,
              double flow = 150, bool flag = true) {
    return library_->DrawDiagram(hdc, target, 0, 0, 800, 600, recordClass, key, flow, flag);
  }
  int DrawSound(KorrinDeviceContext hdc, void* target, const char* recordClass, const char* key,
                double flow = 150) {
    return library_->DrawL2Diagram(hdc, target, 0, 0, 800, 600, recordClass, key, flow);
  }
  // Unlike DrawSound, this goes through the front-ends' route with DemoPoint's whole operating
  // point, pressure included.
  int DrawSelectedSound(KorrinDeviceContext hdc, void* target, int left = 0, int top = 0) {
    return KorrinDrawSoundDiagramAt(library_, hdc, target, left, top, 800, 600, kUnitClass,
                                    kDiagramUnit, DemoPoint(), nullptr);
  }
};

TEST_F(DiagramTest, FanDiagramDrivesPressureLibInOrderWithTheFlagsPressureType) {
  UseDemoDatabase();
  struct Case {
    bool flag;
    int dptype;
  } cases[] = {{true, 0}, {false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    DiagramCalls calls;
    ImageTarget target = ImageTargetForMemory();
    EXPECT_EQ(DrawFan(nullptr, &target, kUnitClass, kDiagramUnit, 150.4, c.flag), 0);
    EXPECT_EQ(calls.names(), kFanSequence);
    const std::vector<DiagramCalls::Call> seen = calls.calls();
    ASSERT_EQ(seen.size(), kFanSequence.size());
    // Index 1 is qpdg_set_dptype: flag true gives pressure type 0, false gives 1.
    EXPECT_EQ(seen[1].first, c.dptype);
    // The flow narrowed to float, no pressure.
    EXPECT_EQ(seen[3].first, static_cast<double>(150.4f));
    EXPECT_EQ(seen[3].second, 0.0);
    EXPECT_EQ(target.result, kImageDelivered);
    FreeImageTargetBytes(&target);
  }
}

TEST_F(DiagramTest, SoundDiagramOfTheFlowAloneIsNotDrawn) {
  UseDemoDatabase();
  DiagramCalls calls;
  ImageTarget target = ImageTargetForMemory();
  EXPECT_EQ(DrawSound(nullptr, &target, kUnitClass, kDiagramUnit), -3);
  EXPECT_EQ(calls.names(), kSoundWithoutPointSequence);
  // Index 1 is L2dg_init; with pressure 0 the sound diagram is never resized or drawn, so -3 comes
  // back with a white picture.
  EXPECT_EQ(calls.calls()[1].first, 150.0);
  EXPECT_EQ(calls.calls()[1].second, 0.0);
  ASSERT_EQ(target.result, kImageDelivered);
  EXPECT_TRUE(AllWhite(DecodePng(target), 0, 0, 800, 600));
  FreeImageTargetBytes(&target);
}

TEST_F(DiagramTest, FrontEndsRouteAddsOnlyThePointsSettings) {
  UseDemoDatabase();
  const SelectedPoint point = DemoPoint();
  {
    DiagramCalls calls;
    ImageTarget target = ImageTargetForMemory();
    EXPECT_EQ(KorrinDrawFanDiagramAt(library_, nullptr, &target, 0, 0, 800, 600, kUnitClass,
                                     kDiagramUnit, point, nullptr),
              0);
    EXPECT_EQ(calls.names(), kSelectedFanSequence);
    const std::vector<DiagramCalls::Call> seen = calls.calls();
    ASSERT_EQ(seen.size(), kSelectedFanSequence.size());
    EXPECT_EQ(seen[1].first, 0);  // total pressure
    EXPECT_EQ(seen[3].first, 150.0);
    EXPECT_EQ(seen[3].second, static_cast<double>(246.6f));
    // Index 5 is qpdg_set_step with step 2, and index 6 is qpdg_set_spectrum, whose first argument
    // is 62.
    EXPECT_EQ(seen[5].first, 2);
    EXPECT_EQ(seen[6].first, 62.0);
    EXPECT_EQ(target.result, kImageDelivered);
    FreeImageTargetBytes(&target);
  }
  {
    DiagramCalls calls;
    ImageTarget target = ImageTargetForMemory();
    EXPECT_EQ(DrawSelectedSound(nullptr, &target), 0);
    EXPECT_EQ(calls.names(), kSelectedSoundSequence);
    const std::vector<DiagramCalls::Call> seen = calls.calls();
    ASSERT_EQ(seen.size(), kSelectedSoundSequence.size());
    EXPECT_EQ(seen[2].first, 2);
    EXPECT_EQ(seen[4].first, 150.0);
    EXPECT_EQ(seen[4].second, static_cast<double>(246.6f));
    EXPECT_EQ(target.result, kImageDelivered);
    FreeImageTargetBytes(&target);
  }
}

TEST_F(DiagramTest, OddOperatingFlowsDrawTheCurvesWithoutAPoint) {
  UseDemoDatabase();
  // NaN, a negative, zero and huge flows all still give a fan picture. The sound diagram gives -3
  // for each, but the target is still delivered, as a white picture.
  for (double flow : {std::nan(""), -5.0, 0.0, 1e300, 1e6}) {
    SCOPED_TRACE(flow);
    ImageTarget target = ImageTargetForMemory();
    EXPECT_EQ(DrawFan(nullptr, &target, kUnitClass, kDiagramUnit, flow), 0);
    EXPECT_EQ(target.result, kImageDelivered);
    FreeImageTargetBytes(&target);
    // The sound diagram needs a point on the curves: nothing is drawn.
    EXPECT_EQ(DrawSound(nullptr, &target, kUnitClass, kDiagramUnit, flow), -3);
    EXPECT_TRUE(AllWhite(DecodePng(target), 0, 0, 800, 600));
    FreeImageTargetBytes(&target);
  }
}

TEST_F(DiagramTest, RefusedCallsDrawNothingAndMakeNoPicture) {
  UseDemoDatabase();
  ImageTarget target = ImageTargetForMemory();
  struct Case {
    const char* what;
    bool fan;
    void* target;
    const char* recordClass;
    const char* key;
  } cases[] = {
      {"fan, no target", true, nullptr, kUnitClass, kDiagramUnit},
      {"sound, no target", false, nullptr, kUnitClass, kDiagramUnit},
      {"fan, null key", true, &target, kUnitClass, nullptr},
      {"fan, empty key", true, &target, kUnitClass, ""},
      {"sound, empty key", false, &target, kUnitClass, ""},
      {"fan, unknown unit", true, &target, kUnitClass, "KORRIN 999"},
      {"sound, unknown unit", false, &target, kUnitClass, "KORRIN 999"},
      {"sound, null class", false, &target, nullptr, kDiagramUnit},
      {"sound, empty class", false, &target, "", kDiagramUnit},
  };
  // Each refused call returns -1 before the first PressureLib call; a null class is refused here
  // only for the sound diagram.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiagramCalls calls;
    const int result = c.fan ? DrawFan(nullptr, c.target, c.recordClass, c.key)
                             : DrawSound(nullptr, c.target, c.recordClass, c.key);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(calls.names().empty());
    // No converter was made: the target never saw a delivery.
    EXPECT_EQ(target.result, kImageNotDelivered);
  }
}

TEST_F(DiagramTest, OnlyTheFanDiagramLooksUpARecordWithoutClass) {
  // No product database is open, so a lookup reports the missing database
  // (in the database library's warning mode): the report shows that the
  // fan diagram went on to the lookup.
  ImageTarget target = ImageTargetForMemory();
  // Warning mode 1 makes the database library report a lookup without an open database. It is
  // turned back to 0 at the end so later tests see no reports.
  pdb_set_warning_mode(1);
  {
    ReportCapture reports;
    EXPECT_EQ(DrawFan(nullptr, &target, nullptr, kDiagramUnit), -1);
    ASSERT_EQ(reports.reports().size(), 1u) << reports.Messages();
    // The single report comes from pdb_find_record, so the fan diagram reached the lookup even
    // with a null class. The sound call below made none, so it was refused before any lookup.
    EXPECT_EQ(reports.reports()[0].function, "pdb_find_record");
  }
  {
    ReportCapture reports;
    EXPECT_EQ(DrawSound(nullptr, &target, nullptr, kDiagramUnit), -1);
    EXPECT_TRUE(reports.reports().empty()) << reports.Messages();
  }
  pdb_set_warning_mode(0);
  EXPECT_EQ(target.result, kImageNotDelivered);
}

TEST_F(DiagramTest, SoundDiagramWithoutSoundDataCleansUpAndDeliversAWhitePicture) {
  UseProducts(kSilentUnit);
  DiagramCalls calls;
  ImageTarget target = ImageTargetForMemory();
  // SILENT 1 has only three curve points and no sound data, so L2dg_init cannot build a diagram.
  // Its tools are still destroyed and released, and a blank 400 by 300 picture is delivered.
  const int result =
      library_->DrawL2Diagram(nullptr, &target, 0, 0, 400, 300, kUnitClass, "SILENT 1", 50);
  EXPECT_LT(result, 0);
  EXPECT_EQ(calls.names(),
            (std::vector<std::string>{"L2dg_reset_parameters", "L2dg_init",
                                      "L2dg_destroy_drawing_tools", "L2dg_release"}));
  ASSERT_EQ(target.result, kImageDelivered);
  Picture picture = DecodePng(target);
  ASSERT_EQ(picture.width, 400);
  ASSERT_EQ(picture.height, 300);
  EXPECT_TRUE(AllWhite(picture, 0, 0, 400, 300));
  FreeImageTargetBytes(&target);
  // The fan diagram of the same unit is drawn: its curve needs no sound.
  EXPECT_EQ(
      library_->DrawDiagram(nullptr, &target, 0, 0, 400, 300, kUnitClass, "SILENT 1", 50, true), 0);
  EXPECT_FALSE(AllWhite(DecodePng(target), 0, 0, 400, 300));
  FreeImageTargetBytes(&target);
}

TEST_F(DiagramTest, CallersContextIsDrawnOverNotClearedAndNoPictureIsMade) {
  UseDemoDatabase();
  // The whole surface is painted red first, so any pixel still red afterwards was neither cleared
  // nor drawn on.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 900, 700);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  DeviceContext* dc = CreateDeviceContext(cr);
  ImageTarget target = ImageTargetForMemory();
  for (bool fan : {true, false}) {
    SCOPED_TRACE(fan);
    const int result = fan ? library_->DrawDiagram(dc, &target, 50, 40, 800, 600, kUnitClass,
                                                   kDiagramUnit, 150, true)
                           : DrawSelectedSound(dc, &target, 50, 40);
    EXPECT_EQ(result, 0);
    // The null brush and pen are current while PressureLib draws.
    EXPECT_TRUE(CurrentObject(dc, kGdiBrush)->empty);
    EXPECT_TRUE(CurrentObject(dc, kGdiPen)->empty);
  }
  Picture picture = PictureOfSurface(surface);
  // The diagram's background was left as it was, inside and outside its
  // rectangle, and something was drawn inside it.
  EXPECT_EQ(picture.At(52, 42), 0xFF0000u);
  EXPECT_EQ(picture.At(10, 10), 0xFF0000u);
  EXPECT_EQ(picture.At(848, 638), 0xFF0000u);
  // Nothing reaches beyond the rectangle (50, 40) to (850, 640).
  for (int y = 0; y < 700; ++y) {
    for (int x = 0; x < 900; ++x) {
      // The rectangle is 800 by 600 at (50, 40), so x from 50 to 849 and y from 40 to 639 are
      // skipped; every other pixel must still be red.
      if (x >= 50 && x < 850 && y >= 40 && y < 640) continue;
      ASSERT_EQ(picture.At(x, y), 0xFF0000u) << x << "," << y;
    }
  }
  EXPECT_FALSE(ColourNear(picture, 2, 2, 0x222226, 1, 30));
  // With a device context the drawing goes only to it, and the memory target is never delivered.
  EXPECT_EQ(target.result, kImageNotDelivered);
  DeleteDeviceContext(dc);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

TEST_F(DiagramTest, TwoThreadsDrawOneAfterTheOther) {
  UseDemoDatabase();
  DiagramCalls calls;
  std::atomic<bool> secondStarted{false};
  std::thread second;
  ImageTarget firstTarget = ImageTargetForMemory(), secondTarget = ImageTargetForMemory();
  const std::thread::id firstThread = std::this_thread::get_id();
  // While the first drawing is inside PressureLib, a second thread asks for
  // a sound diagram of the front-ends' route; the first waits until the second is either blocked on
  // the diagram lock or (without the lock) calls PressureLib itself.
  calls.onCall = [&](const DiagramCalls::Call& call) {
    // Only the first thread's qpdg_draw_diagram starts the second thread, and secondStarted keeps
    // that from happening again on later calls.
    if (call.thread != firstThread || call.name != "qpdg_draw_diagram" || secondStarted) return;
    secondStarted = true;
    // The thread captures secondTarget by reference, which is safe because it is joined below
    // while secondTarget is still in scope.
    second = std::thread([&] { DrawSelectedSound(nullptr, &secondTarget); });
    for (;;) {
      // A waiter on LibraryCriticalSection means the second thread is blocked on the diagram lock,
      // so the first may go on.
      if (CriticalSectionWaiters(LibraryCriticalSection()) > 0) break;
      bool secondCalled = false;
      // A recorded call from any other thread means the second drawing reached PressureLib without
      // waiting; the order check below then fails.
      for (const DiagramCalls::Call& c : calls.calls()) secondCalled |= c.thread != firstThread;
      if (secondCalled) break;
      std::this_thread::yield();
    }
  };
  EXPECT_EQ(DrawFan(nullptr, &firstTarget, kUnitClass, kDiagramUnit), 0);
  ASSERT_TRUE(secondStarted);
  // The second thread is blocked until the first drawing leaves the lock, so joining it only after
  // DrawFan returns cannot deadlock.
  second.join();
  // The hook refers to locals of this test, so it is cleared before they go out of scope.
  calls.onCall = nullptr;

  std::vector<std::string> expected = kFanSequence;
  expected.insert(expected.end(), kSelectedSoundSequence.begin(), kSelectedSoundSequence.end());
  // With the lock, every fan call comes before every sound call, with no interleaving.
  EXPECT_EQ(calls.names(), expected);
  EXPECT_EQ(firstTarget.result, kImageDelivered);
  EXPECT_EQ(secondTarget.result, kImageDelivered);
  FreeImageTargetBytes(&firstTarget);
  FreeImageTargetBytes(&secondTarget);
}

}  // namespace
}  // namespace korrin_test
