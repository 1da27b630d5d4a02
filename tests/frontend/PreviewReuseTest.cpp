// A page's pass draws the product's preview again only when what it shows
// changed: the same geometry and caption give the picture kept from the
// pass before, and any change, however small, gives a new drawing.
#include <gtest/gtest.h>

#include <string>

#include "MainUIWin/ModelFiles.h"
#include "ModelLib/DrawLib.h"
#include "model/ModelTestSupport.h"

namespace korrin_test {
namespace {

const char kBox[] =
    "korrin-model 1\n"
    "box at (0, 0, 0) size (100, 50, 30)\n";

std::string Draw(const GeomList& geometry, const std::string& caption) {
  std::string png, error;
  EXPECT_TRUE(DrawPreview(geometry, caption, &png, &error)) << error;
  EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  return png;
}

TEST(PreviewReuseTest, OnlyAnUnchangedProductKeepsItsPicture) {
  ModelHandle model(kBox);
  ASSERT_TRUE(model);
  Geometry geometry;
  ASSERT_EQ(model_get_geometry(model.get(), &geometry.list), kModelOk);
  const std::string first = Draw(geometry.list, "(AFA):Box");
  EXPECT_EQ(Draw(geometry.list, "(AFA):Box"), first);

  // Another caption, and then one vertex moved by a millimetre: both are
  // drawn anew and differ from the first picture.
  EXPECT_NE(Draw(geometry.list, "(AFA):Box 2"), first);
  int vertex = 0;
  while (vertex < geometry.list.count && geometry.list.nodes[vertex].kind != kGeomVertex) ++vertex;
  ASSERT_LT(vertex, geometry.list.count);
  double at[3];
  geom_node_get_vector(&geometry.list.nodes[vertex], at);
  at[0] += 10.0;
  geom_node_set_vector(&geometry.list.nodes[vertex], at);
  const std::string moved = Draw(geometry.list, "(AFA):Box");
  EXPECT_NE(moved, first);
  at[0] -= 10.0;
  geom_node_set_vector(&geometry.list.nodes[vertex], at);
  // Back as it was: the same picture as the first drawing.
  EXPECT_EQ(Draw(geometry.list, "(AFA):Box"), first);
  draw_release_fonts();
}

}  // namespace
}  // namespace korrin_test
