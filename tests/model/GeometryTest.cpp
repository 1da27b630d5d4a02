// GeometryLib: the node bytes, meshes that are closed and wound outwards,
// transforms, copies and connection point lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ModelLib/GeometryLib.h"
#include "model/ModelTestSupport.h"

namespace korrin_test {
namespace {

// Used for the exact volumes of the polygonal cylinders and sections below, whose cross-sections
// are regular polygons rather than circles.
const double kPi = 3.14159265358979323846;

TEST(GeometryTest, NodesHaveTheDocumentedBytes) {
  // The 28 bytes are a 4-byte head followed by three 8-byte doubles, and every offset below
  // assumes this packing.
  static_assert(sizeof(GeomNode) == 28, "a node is 28 bytes");
  ModelHandle model(
      "korrin-model 1\n"
      "box at (1, 2, 3) size (4, 5, 6)\n"
      "connection 207 at (0.5, -2, 8) direction (0, 0, 2) normal (3, 0, 0) kind -4 values (160, "
      "1, 2)\n");
  ASSERT_TRUE(model);
  Geometry geometry;
  ASSERT_EQ(model_get_geometry(model.get(), &geometry.list), kModelOk);
  // The box gives 8 corner vertices and 12 triangles (two per face), and the connection point
  // gives 5 nodes, so 25 in all.
  ASSERT_EQ(geometry.list.count, 8 + 12 + 5);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(geometry.list.nodes);

  auto expectDoubles = [&](int node, double a, double b, double c) {
    const double expected[3] = {a, b, c};
    // The doubles start after the 4-byte head, and memcmp compares their exact bit patterns, so no
    // rounding is tolerated.
    EXPECT_EQ(std::memcmp(bytes + 28 * node + 4, expected, 24), 0) << "node " << node;
  };
  // First vertex: kind 1, solid 1, the box's low corner.
  const unsigned char vertexHead[4] = {1, 0, 1, 0};
  EXPECT_EQ(std::memcmp(bytes, vertexHead, 4), 0);
  expectDoubles(0, 1, 2, 3);
  // Node 7 is the opposite corner: (1 + 4, 2 + 5, 3 + 6) = (5, 7, 9).
  expectDoubles(7, 5, 7, 9);
  // First triangle (node 8): kind 2, solid 1, vertex indices 0, 2, 3, then 12 zero bytes.
  const unsigned char triangle[28] = {2, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The three indices are 32-bit little-endian values at bytes 4, 8 and 12.
  EXPECT_EQ(std::memcmp(bytes + 28 * 8, triangle, 28), 0);
  // The connection point: head with kind -4, then position, direction and
  // normal (made unit length) and the values; point number 207 in each tag.
  const unsigned char head[8] = {3, 0, 207, 0, 0xFC, 0xFF, 0, 0};
  // Node 20 is the first after the 8 vertices and 12 triangles. Bytes 4 and 5 hold the kind as a
  // little-endian 16-bit value, where 0xFFFC is -4.
  EXPECT_EQ(std::memcmp(bytes + 28 * 20, head, 8), 0);
  for (int i = 0; i < 5; ++i) {
    // The five nodes of one point carry kinds 3 to 7 in turn, and each has the point number at
    // byte 2.
    EXPECT_EQ(bytes[28 * (20 + i)], 3 + i);
    EXPECT_EQ(bytes[28 * (20 + i) + 2], 207);
  }
  expectDoubles(21, 0.5, -2, 8);
  // The given direction (0, 0, 2) and normal (3, 0, 0) come back as (0, 0, 1) and (1, 0, 0).
  expectDoubles(22, 0, 0, 1);
  expectDoubles(23, 1, 0, 0);
  // The values are stored as given, without scaling.
  expectDoubles(24, 160, 1, 2);
}

TEST(GeometryTest, SolidsAreClosedAndWoundOutwards) {
  struct Case {
    const char* statement;
    double volume;
    double tolerance;
  };
  const double n = 24;
  // For n = 24 this is 12 · sin(15°) ≈ 3.106, against π for a circle. The cylinder case without
  // "segments" is expected to use 24 sides.
  const double polygon = n / 2 * std::sin(2 * kPi / n);  // area of the 24-gon of radius 1
  // Negative sizes and a negative axis must still give a positive volume, which fails if the
  // triangles come out wound inwards.
  const Case cases[] = {
      {"box at (10, 20, 30) size (40, 50, 60)", 40.0 * 50 * 60, 1e-6},
      {"box at (10, 20, 30) size (-40, 50, -60)", 40.0 * 50 * 60, 1e-6},
      {"cylinder at (5, 5, 5) axis (1, 1, 0) radius 10 length 30", polygon * 100 * 30, 1e-6},
      {"cylinder at (0, 0, 0) axis (0, 0, -1) radius 10 length 30 segments 96",
       96.0 / 2 * std::sin(2 * kPi / 96) * 100 * 30, 1e-6},
      // A quarter of a cylinder of radius 10 and length 30 in 6 slices.
      {"section at (0, 0, 0) axis (0, 0, 1) radius 10 length 30 from 0 to 90",
       6 * 0.5 * 100 * std::sin(kPi / 2 / 6) * 30, 1e-6},
  };
  for (const Case& c : cases) {
    ModelHandle model(std::string("korrin-model 1\n") + c.statement + "\n");
    ASSERT_TRUE(model) << c.statement;
    Geometry geometry;
    ASSERT_EQ(model_get_geometry(model.get(), &geometry.list), kModelOk) << c.statement;
    // The tolerance is relative. An inward-wound solid gives a negative volume and an open surface
    // gives a wrong value, and either fails here.
    EXPECT_NEAR(SignedVolume(geometry.list), c.volume, c.tolerance * c.volume) << c.statement;
  }
}

TEST(GeometryTest, TransformMovesPointsAndTurnsDirections) {
  ModelHandle model(
      "korrin-model 1\n"
      "box at (0, 0, 0) size (10, 20, 30)\n"
      "connection 201 at (10, 20, 30) direction (1, 0, 0) normal (0, 0, 1) kind 1\n");
  Geometry geometry;
  ASSERT_EQ(model_get_geometry(model.get(), &geometry.list), kModelOk);
  // A quarter turn about z, then a shift by (100, 200, 300).
  const double matrix[16] = {0, -1, 0, 100, 1, 0, 0, 200, 0, 0, 1, 300, 0, 0, 0, 1};
  // The matrix is row-major with the shift in the last column, so the point (10, 20, 30) becomes
  // (-20 + 100, 10 + 200, 30 + 300) = (80, 210, 330).
  ASSERT_EQ(geom_list_transform(&geometry.list, matrix), 0);
  double position[3], direction[3], normal[3];
  ASSERT_EQ(geom_find_connection(&geometry.list, 201, position, direction, normal, nullptr, nullptr,
                                 nullptr, nullptr),
            0);
  EXPECT_DOUBLE_EQ(position[0], 80);
  EXPECT_DOUBLE_EQ(position[1], 210);
  EXPECT_DOUBLE_EQ(position[2], 330);
  // The direction (1, 0, 0) turns to (0, 1, 0), and the shift column does not apply to it.
  EXPECT_DOUBLE_EQ(direction[0], 0);
  EXPECT_DOUBLE_EQ(direction[1], 1);  // not shifted: a direction
  EXPECT_DOUBLE_EQ(normal[2], 1);
  const Box3 box = Bounds(geometry.list);
  // The box spans x 0..10 and y 0..20, which map to x = 100 - y in 80..100 and y = 200 + x in
  // 200..210.
  EXPECT_DOUBLE_EQ(box.low[0], 80);
  EXPECT_DOUBLE_EQ(box.high[0], 100);
  EXPECT_DOUBLE_EQ(box.high[1], 210);
  // A rotation keeps the enclosed volume and the outward winding.
  EXPECT_NEAR(SignedVolume(geometry.list), 6000, 1e-6);
}

TEST(GeometryTest, CopyReplacesOrAppendsWithTrianglesIntact) {
  ModelHandle a("korrin-model 1\nbox at (0, 0, 0) size (1, 1, 1)\n");
  ModelHandle b("korrin-model 1\nbox at (5, 0, 0) size (2, 2, 2)\n");
  Geometry first, second, target;
  ASSERT_EQ(model_get_geometry(a.get(), &first.list), kModelOk);
  ASSERT_EQ(model_get_geometry(b.get(), &second.list), kModelOk);

  // The target is filled with the second box first, which shows that the next replace discards
  // what was there instead of appending.
  ASSERT_EQ(geom_list_copy(&second.list, &target.list, kGeomCopyReplace), 0);
  ASSERT_EQ(geom_list_copy(&first.list, &target.list, kGeomCopyReplace), 0);
  EXPECT_EQ(target.list.count, first.list.count);
  EXPECT_EQ(std::memcmp(target.list.nodes, first.list.nodes, 28 * first.list.count), 0);

  // Appended triangles name the appended vertices, so both boxes stay whole.
  ASSERT_EQ(geom_list_copy(&second.list, &target.list, 0), 0);
  // Each box has 20 nodes (8 vertices and 12 triangles), giving 40. If the appended indices were
  // not shifted, the new triangles would reuse the first box's vertices and the volume would be 2
  // instead of 9.
  EXPECT_EQ(target.list.count, 2 * first.list.count);
  EXPECT_NEAR(SignedVolume(target.list), 1 + 8, 1e-9);

  EXPECT_LT(geom_list_copy(nullptr, &target.list, kGeomCopyReplace), 0);
  // Copying a list onto itself is refused, and the count check after it shows that the failed
  // calls left the target unchanged.
  EXPECT_LT(geom_list_copy(&target.list, &target.list, kGeomCopyReplace), 0);
  EXPECT_EQ(target.list.count, 2 * first.list.count);
}

TEST(GeometryTest, ConnectionLookupNeedsTheWholePoint) {
  ModelHandle model(
      "korrin-model 1\n"
      "connection 201 at (1, 2, 3) direction (0, 1, 0) normal (1, 0, 0) kind 2 values (7, 8, 9)\n"
      "connection 217 at (4, 5, 6) direction (0, 1, 0) normal (1, 0, 0) kind 3\n");
  Geometry geometry;
  ASSERT_EQ(model_get_geometry(model.get(), &geometry.list), kModelOk);
  int16_t kind = 0;
  double v1 = 0, v2 = 0, v3 = 0;
  ASSERT_EQ(geom_find_connection(&geometry.list, 201, nullptr, nullptr, nullptr, &kind, &v1, &v2,
                                 &v3),
            0);
  EXPECT_EQ(kind, 2);
  // 7 + 8 + 9 = 24, so the three value outputs receive all of the point's values.
  EXPECT_EQ(v1 + v2 + v3, 24.0);
  EXPECT_EQ(PointPosition(geometry.list, 217)[2], 6.0);
  // Point 202 was never defined, so PointPosition returns its NaN marker.
  EXPECT_TRUE(std::isnan(PointPosition(geometry.list, 202)[0]));
  // A point cut short (its last node missing) is not found.
  geometry.list.count -= 1;
  EXPECT_TRUE(std::isnan(PointPosition(geometry.list, 217)[0]));
  // Restores the count so the list is whole again for the rest of the test.
  geometry.list.count += 1;
  EXPECT_LT(geom_find_connection(nullptr, 201, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr),
            0);
}

TEST(GeometryTest, MatrixProductIsRowByColumn) {
  const double a[16] = {1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1};
  // b swaps the first two columns of any matrix multiplied by it from the left.
  const double b[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double product[16];
  geom_matrix_multiply(a, b, product);
  // This is a · b with a on the left. Row 0 of a, (1, 2, 0, 0), gives 1 · (0, 1, 0, 0) + 2 · (1,
  // 0, 0, 0) = (2, 1, 0, 0), and row 3 gives (0, 3, 0, 1).
  const double expected[16] = {2, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 3, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(product[i], expected[i]) << i;
  // The result may be an operand.
  double in[16];
  std::memcpy(in, a, sizeof(in));
  // The output aliases the first operand, so the product must not overwrite entries it still has
  // to read.
  geom_matrix_multiply(in, b, in);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(in[i], expected[i]) << i;
  double identity[16];
  geom_matrix_identity(identity);
  // In a row-major 4×4 matrix the diagonal sits at indices 0, 5, 10 and 15, the multiples of 5.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(identity[i], i % 5 == 0 ? 1.0 : 0.0) << i;
}

}  // namespace
}  // namespace korrin_test
