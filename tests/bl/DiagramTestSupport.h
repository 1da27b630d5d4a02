// What the diagram tests share: a recorder of PressureLib's diagram calls
// and the unit the pictures are made of.
#ifndef KORRIN_TESTS_BL_DIAGRAMTESTSUPPORT_H_
#define KORRIN_TESTS_BL_DIAGRAMTESTSUPPORT_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Graphics/SelectedPointDiagrams.h"
#include "PressureLib/DiagramCanvas.h"
#include "PressureLib/Diagrams.h"
#include "UtilityLib/ImageTarget.h"
#include "support/Pictures.h"

namespace korrin_test {

// The demo unit of the picture tests and its record class.
const char kDiagramUnit[] = "KORRIN 415 QV R";
const char kUnitClass[] = "AFA";

// A diagram colour as a pixel of a decoded picture.
inline uint32_t Rgb(const Colour& c) {
  auto channel = [](double v) { return static_cast<uint32_t>(std::lround(v * 255)); };
  return channel(c.red) << 16 | channel(c.green) << 8 | channel(c.blue);
}

// How many pixels of colour the stroke through (x, y) covers in its
// column: a thicker curve covers more.
inline int StrokeWidth(const Picture& picture, double x, double y, uint32_t colour) {
  int widest = 0, run = 0;
  for (int py = static_cast<int>(y) - 12; py <= static_cast<int>(y) + 12; ++py) {
    run = ColourNear(picture, x, py, colour, 0, 60) ? run + 1 : 0;
    widest = std::max(widest, run);
  }
  return widest;
}

// A point of the demo unit as a front-end passes it: 150 l/s on its 70 %
// step (index 2), with a spectrum of the supply connection.
inline SelectedPoint DemoPoint() {
  return SelectedPoint{150, 246.6, 2, {62, 61, 59, 57, 54, 50, 45, 39}};
}

// Records every diagram call of PressureLib while it lives.
class DiagramCalls {
 public:
  struct Call {
    std::string name;
    double first, second;
    std::thread::id thread;
  };
  DiagramCalls() { SetDiagramCallObserver(&Record, this); }
  ~DiagramCalls() { SetDiagramCallObserver(nullptr, nullptr); }
  DiagramCalls(const DiagramCalls&) = delete;
  DiagramCalls& operator=(const DiagramCalls&) = delete;

  std::vector<Call> calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Call& call : calls()) out.push_back(call.name);
    return out;
  }
  // Runs for every call after it was recorded (on the calling thread).
  std::function<void(const Call&)> onCall;

 private:
  static void Record(const char* name, double first, double second, void* self) {
    DiagramCalls* calls = static_cast<DiagramCalls*>(self);
    Call call{name, first, second, std::this_thread::get_id()};
    {
      std::lock_guard<std::mutex> lock(calls->mutex_);
      calls->calls_.push_back(call);
    }
    if (calls->onCall) calls->onCall(call);
  }
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

}  // namespace korrin_test

#endif  // KORRIN_TESTS_BL_DIAGRAMTESTSUPPORT_H_
