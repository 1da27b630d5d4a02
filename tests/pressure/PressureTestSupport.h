// Helpers of the pressure library tests: flow-data sets built from point
// lists, and product databases compiled from JSON for the loaders.
#ifndef KORRIN_TESTS_PRESSURE_PRESSURETESTSUPPORT_H_
#define KORRIN_TESTS_PRESSURE_PRESSURETESTSUPPORT_H_

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PressureLib/FlowData.h"
#include "ProductDbLib/ProductDb.h"
#include "support/TestEnvironment.h"
#include "support/ProductFixture.h"

namespace pressure_test {

struct FlowPressure {
  float flow;
  float pressure;
};

// A zeroed set holding the points in order (levels zero).
inline std::unique_ptr<QpcaFlowData> SetOf(const std::vector<FlowPressure>& points) {
  auto set = std::make_unique<QpcaFlowData>();
  std::memset(set->bytes, 0, sizeof(set->bytes));
  for (size_t i = 0; i < points.size(); ++i) {
    QpcaPoint point{};
    point.flow = points[i].flow;
    point.pressure = points[i].pressure;
    SetFlowDataPoint(set.get(), static_cast<int>(i), point);
  }
  SetFlowDataPointCount(set.get(), static_cast<int>(points.size()));
  return set;
}

// A product database compiled from the records (a JSON array body) and
// opened for the life of the object.
class FixtureDatabase {
 public:
  explicit FixtureDatabase(const std::string& records) {
    const std::string text = "{\"format\": \"korrin-products/1\", \"records\": [" + records + "]}";
    const std::string path = korrin_test::CompileProductFixture(text);
    compiled_ = !path.empty();
    if (compiled_) handle_ = pdb_open_database(nullptr, path.c_str(), 0);
  }
  ~FixtureDatabase() {
    if (handle_ >= 0) pdb_close_database(handle_);
  }
  FixtureDatabase(const FixtureDatabase&) = delete;
  FixtureDatabase& operator=(const FixtureDatabase&) = delete;

  int16_t handle() const { return handle_; }
  PdbRecord* Unit(const std::string& key) const {
    return pdb_find_record(handle_, "AFA", key.c_str(), 0);
  }

 private:
  bool compiled_ = false;
  int16_t handle_ = -1;
};

// Sets a warning mode of the pressure library for the life of the object.
class WarningMode {
 public:
  WarningMode(int mode, int value) : mode_(mode) { qpca_setwarningmode(mode, value); }
  ~WarningMode() { qpca_setwarningmode(mode_, 0); }

 private:
  int mode_;
};

}  // namespace pressure_test

#endif  // KORRIN_TESTS_PRESSURE_PRESSURETESTSUPPORT_H_
