// DrawLib: drawings of a size it can make, refusals of what it cannot draw,
// and a rendered model delivered as PNG.
#include <gtest/gtest.h>

#include <string>

#include "ModelLib/DrawLib.h"
#include "model/ModelTestSupport.h"

namespace korrin_test {
namespace {

TEST(DrawLibTest, SizesOutsideTheRangeGiveNoDrawing) {
  EXPECT_EQ(draw_create(0, 0, -1, 10), nullptr);
  EXPECT_EQ(draw_create(0, 0, 10, kDrawMaxSize + 1), nullptr);
  // A drawing of no size exists (the model operations prepare one) but
  // cannot render.
  DrawLibDrawing* empty = draw_create(0, 0, 0, 0);
  ASSERT_NE(empty, nullptr);
  Geometry geometry;
  EXPECT_EQ(draw_geometry(empty, &geometry.list, nullptr), -1);
  std::string png;
  EXPECT_EQ(draw_get_png(empty, &png), -1);
  draw_free(empty);
  draw_free(nullptr);
}

TEST(DrawLibTest, RendersAModelAsPng) {
  ModelHandle model(
      "korrin-model 1\n"
      "box at (0, 0, 0) size (100, 50, 30)\n"
      "connection 201 at (0, 25, 15) direction (-1, 0, 0) normal (0, 0, 1) kind 1\n");
  Geometry geometry;
  ASSERT_EQ(model_get_geometry(model.get(), &geometry.list), kModelOk);
  DrawLibDrawing* drawing = draw_create(0, 0, 320, 200);
  ASSERT_NE(drawing, nullptr);
  Geometry nothing;
  EXPECT_EQ(draw_geometry(drawing, &nothing.list, nullptr), -1);  // nothing to draw
  std::string png;
  EXPECT_EQ(draw_get_png(drawing, &png), -1);
  ASSERT_EQ(draw_geometry(drawing, &geometry.list, "caption"), 0);
  ASSERT_EQ(draw_get_png(drawing, &png), 0);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  draw_free(drawing);
  draw_release_fonts();
}

}  // namespace
}  // namespace korrin_test
