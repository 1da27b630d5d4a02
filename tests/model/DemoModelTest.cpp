// The demo database's models: each one regenerates, and its size and
// connection points follow the parameters the products give it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ModelLib/ModelLib.h"
#include "model/ModelTestSupport.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using Parameters = std::vector<std::pair<const char*, const char*>>;
using Point = std::array<double, 3>;

// The regenerated geometry of a demo model with parameters set.
void Regenerate(const std::string& file, const Parameters& parameters, Geometry* geometry) {
  ModelHandle model(DemoModelText(file));
  ASSERT_TRUE(model) << file;
  for (const auto& p : parameters) {
    ASSERT_EQ(model_set_parameter(model.get(), p.first, p.second), kModelOk) << p.first;
  }
  ASSERT_EQ(model_regenerate(model.get()), kModelOk) << model_get_error(model.get());
  ASSERT_EQ(model_get_geometry(model.get(), &geometry->list), kModelOk);
}

TEST(DemoModelTest, EveryDemoModelRegenerates) {
  const std::string dir = std::string(KORRIN_SOURCE_DIR) + "/data/products/models";
  const std::vector<std::string> files = DirectoryEntries(dir, "", ".model");
  EXPECT_EQ(files.size(), 5u);
  for (const std::string& file : files) {
    const std::string text = DemoModelText(file);
    std::string error;
    EXPECT_TRUE(model_check(text.data(), static_cast<int32_t>(text.size()), &error))
        << file << ": " << error;
  }
}

TEST(DemoModelTest, AirHandlingUnitSizeFollowsItsParameters) {
  struct Case {
    Parameters parameters;
    Point low, high;
  };
  // Casing L x W x H = (4D + 560 [+300 silencer]) x (2D + 360) x (D + 140);
  // spigots 60 long at both ends; the inspection door 8 deep on the front
  // (R) or back (L); the mounting plate 6 high on top.
  const Case cases[] = {
      {{}, {-60, -8, 0}, {1260, 680, 300}},
      {{{"D", "250"}, {"TYP", "L"}}, {-60, 0, 0}, {1620, 868, 390}},
      {{{"D", "315"}, {"SIL", "1"}, {"KAT", "1"}}, {-60, -8, 0}, {2180, 990, 461}},
  };
  for (const Case& c : cases) {
    Geometry geometry;
    Regenerate("korrin-compact.model", c.parameters, &geometry);
    const Box3 box = Bounds(geometry.list);
    for (int k = 0; k < 3; ++k) {
      EXPECT_DOUBLE_EQ(box.low[k], c.low[k]) << "axis " << k;
      EXPECT_DOUBLE_EQ(box.high[k], c.high[k]) << "axis " << k;
    }
  }
}

TEST(DemoModelTest, AirTerminalDeviceFollowsItsDiscAndDetail) {
  // The demo product's parameters: disc W hanging H below the ceiling;
  // DETAIL sets the faces around each circle (50: 24, 100: 48).
  struct Case {
    Parameters parameters;
    Point low, high;
    int triangles;
  };
  const Case cases[] = {
      {{{"C", "125"}, {"W", "190"}, {"H", "52"}, {"DETAIL", "50"}, {"ALPHA", "128"}},
       {-95, -95, -52}, {95, 95, 50}, 4 * 4 * 24},
      {{{"W", "250"}, {"H", "70"}, {"DETAIL", "100"}}, {-125, -125, -70}, {125, 125, 50},
       4 * 4 * 48},
  };
  for (const Case& c : cases) {
    Geometry geometry;
    Regenerate("luma-d.model", c.parameters, &geometry);
    const Box3 box = Bounds(geometry.list);
    int triangles = 0;
    for (int32_t i = 0; i < geometry.list.count; ++i) {
      triangles += geometry.list.nodes[i].kind == kGeomTriangle;
    }
    EXPECT_EQ(triangles, c.triangles);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(box.low[k], c.low[k], 1e-9) << "axis " << k;
      EXPECT_NEAR(box.high[k], c.high[k], 1e-9) << "axis " << k;
    }
  }
}

TEST(DemoModelTest, ConnectionPointsMoveWithTheirParameters) {
  struct Case {
    const char* file;
    Parameters parameters;
    int number;
    Point position;  // NaN: the point must be missing
  };
  const double none = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      // AHU: 203 sits at (L + 60, W / 4, H / 2).
      {"korrin-compact.model", {}, 203, {1260, 170, 150}},
      {"korrin-compact.model", {{"D", "250"}}, 203, {1620, 215, 195}},
      // Connection part: the collar end follows CL; a plugged P2 has no point.
      {"rda75.model", {}, 201, {0, 0, -50}},
      {"rda75.model", {{"CL", "120"}}, 201, {0, 0, -120}},
      {"rda75.model", {{"D", "125"}}, 202, {-182.5, 0, 67.5}},
      {"rda75.model", {{"P2", "0"}}, 202, {none, none, none}},
      {"rda75.model", {{"P2", "0"}}, 203, {170, 0, 67.5}},
      // Distribution box: outlet i (0 for P2) at x = 50 + (column + 0.5) * 100;
      // outlets exist as the product names them, in two
      // rows on a high box, on the back face when DIR is 2.
      {"rdk.model", {{"P2", "1"}, {"P3", "1"}}, 203, {200, -40, 80}},
      {"rdk.model", {{"P2", "1"}, {"P3", "1"}}, 204, {none, none, none}},
      {"rdk.model", {{"P2", "1"}, {"P3", "1"}, {"DIR", "2"}}, 203, {200, 300, 80}},
      {"rdk.model", {{"P2", "1"}, {"P3", "0"}}, 203, {none, none, none}},
      {"rdk.model",
       {{"H", "250"}, {"P2", "1"}, {"P3", "1"}, {"P4", "1"}, {"P5", "1"}, {"P6", "1"},
        {"P7", "1"}, {"P8", "1"}, {"P9", "1"}, {"P10", "1"}, {"P11", "1"}},
       211, {500, -40, 180}},
      // Air terminal devices: the spigot end, 50 above the ceiling plane.
      {"luma-d.model", {}, 201, {0, 0, 50}},
      {"lumai-d.model", {{"SL", "80"}}, 201, {0, 0, 80}},
  };
  for (const Case& c : cases) {
    Geometry geometry;
    Regenerate(c.file, c.parameters, &geometry);
    const Point p = PointPosition(geometry.list, c.number);
    for (int k = 0; k < 3; ++k) {
      if (std::isnan(c.position[k])) {
        EXPECT_TRUE(std::isnan(p[k])) << c.file << " point " << c.number << " should be missing";
      } else {
        EXPECT_DOUBLE_EQ(p[k], c.position[k]) << c.file << " point " << c.number << " axis " << k;
      }
    }
  }
}

}  // namespace
}  // namespace korrin_test
