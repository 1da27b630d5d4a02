// Slot 6 GetQModel and DrawModel: the model a product's family names, its
// parameters in the right order, the three reported lookup failures, and
// every obtained resource released on every way out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Graphics/Matrix.h"
#include "ModelLib/GeometryLib.h"
#include "ModelLib/ModelLib.h"
#include "UtilityLib/MemoryTracking.h"
#include "bl/LibraryFixture.h"
#include "model/ModelTestSupport.h"
#include "support/ReportCapture.h"

namespace korrin_test {
namespace {

// A model with three parameters A, B, C (defaults 10, 20, 30) whose box is
// A x B x C, and connection point 201 at (A, B, C).
const char kModelJson[] =
    R"({"class": "QMD", "key": "BOX MODEL", "model": {"text": "korrin-model 1\nparam A = 10\nparam B = 20\nparam C = 30\nbox at (0, 0, 0) size (A, B, C)\nconnection 201 at (A, B, C) direction (1, 0, 0) normal (0, 0, 1) kind 1\n"}},
    {"class": "QMD", "key": "BROKEN", "model": {"text": "korrin-model 1\nbox at (0, 0, 0) size (Q, 1, 1)\n"}},
    {"class": "QMD", "key": "DIVIDES", "model": {"text": "korrin-model 1\nparam N = 1\nbox at (0, 0, 0) size (1 / N, 1, 1)\n"}})";

// A family and product whose parameter text (1507) and model name (1525)
// are given.
std::string Family(const std::string& key, const std::string& modelName,
                   const std::string& parameters) {
  std::string family = R"({"class": "ASD", "key": ")" + key + R"(", "attributes": {)";
  if (!modelName.empty()) family += R"("1525": {"text": ")" + modelName + R"("}, )";
  family += R"("1507": {"text": ")" + parameters + R"("}}})";
  return family;
}

class ProductModelTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    if (HasFatalFailure()) return;
    UseProducts(std::string(kModelJson) + ",\n" + Family("THREE", "BOX MODEL", "A=1;B=;C=3") +
                ",\n" + Family("PLAIN", "BOX MODEL", "A=5;B=6;C=7;") + ",\n" +
                Family("NO NAME", "", "A=1") + ",\n" + Family("NO RECORD", "MISSING", "A=1") +
                ",\n" + Family("BROKEN", "BROKEN", "") + ",\n" +
                Family("DIVIDES", "DIVIDES", "N=0"));
  }

  // The model of a product that is its own family.
  QModel* Model(const char* key, const char* extra = nullptr, const char* replace = nullptr) {
    return static_cast<QModel*>(
        library_->GetQModel(library_->DatabaseHandle, key, key, "ASD", extra, replace));
  }

  static double Parameter(QModel* model, const char* name) {
    double value = -1.0;
    EXPECT_EQ(model_get_parameter(model, name, &value), kModelOk) << name;
    return value;
  }

  // DrawModel as the export calls it.
  int Draw(GeomList* out, const char* device, const char* family, const char* extra,
           const C_Matrix& transform) {
    return library_->DrawModel(nullptr, nullptr, nullptr, out, library_->DatabaseHandle, device,
                               "ASD", family, "ASD", extra, 0, 0, 7, 1, 7, 1.0, 0.0, 0.0,
                               transform);
  }
};

TEST_F(ProductModelTest, ParameterPiecesSetTheModelInOrder) {
  struct Case {
    const char* name;
    const char* key;
    const char* extra;
    const char* replace;
    double a, b, c;
  };
  const Case cases[] = {
      // An empty value sets nothing: B keeps its default.
      {"three pieces, the second empty", "THREE", nullptr, nullptr, 1, 20, 3},
      {"the product's own text", "PLAIN", nullptr, nullptr, 5, 6, 7},
      {"extra parameters win", "PLAIN", "B=60;;X;C=70", nullptr, 5, 60, 70},
      {"replacing parameters ignore the product's", "PLAIN", "B=60", "C=9", 10, 20, 9},
      {"an empty replacement leaves the defaults", "PLAIN", nullptr, "", 10, 20, 30},
  };
  for (const Case& c : cases) {
    ReportCapture capture;
    QModel* model = Model(c.key, c.extra, c.replace);
    ASSERT_NE(model, nullptr) << c.name;
    EXPECT_EQ(Parameter(model, "A"), c.a) << c.name;
    EXPECT_EQ(Parameter(model, "B"), c.b) << c.name;
    EXPECT_EQ(Parameter(model, "C"), c.c) << c.name;
    // The model comes back regenerated with those values.
    Geometry geometry;
    ASSERT_EQ(model_get_geometry(model, &geometry.list), kModelOk);
    EXPECT_EQ(PointPosition(geometry.list, 201)[1], c.b) << c.name;
    model_free(model);
    EXPECT_TRUE(capture.reports().empty()) << capture.Messages();
  }
}

TEST_F(ProductModelTest, LookupFailuresAreReportedAndGiveNoModel) {
  struct Case {
    const char* key;
    const char* warning;  // "" when the failure is silent
  };
  const Case cases[] = {
      // Only the first warning: the model record is never looked up.
      {"NO NAME", "Can not find model name (AID_QMODELID) for device NO NAME, family NO NAME"},
      {"NO RECORD", "Can not model record (CID_XQMODEL) for device NO RECORD"},
      {"BROKEN", ""},
  };
  for (const Case& c : cases) {
    ReportCapture capture;
    EXPECT_EQ(Model(c.key), nullptr) << c.key;
    if (c.warning[0] == 0) {
      EXPECT_TRUE(capture.reports().empty()) << capture.Messages();
    } else {
      EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kWarning, c.warning, "Graphics\\DrawModel",
                                       "C_BLDll2::GetQModel"));
    }
  }
  ReportCapture capture;
  EXPECT_EQ(library_->GetQModel(library_->DatabaseHandle, "", "PLAIN", "ASD", nullptr, nullptr),
            nullptr);
  EXPECT_EQ(library_->GetQModel(library_->DatabaseHandle, "PLAIN", nullptr, "ASD", nullptr,
                                nullptr),
            nullptr);
  EXPECT_EQ(library_->GetQModel(-1, "PLAIN", "PLAIN", "ASD", nullptr, nullptr), nullptr);
  EXPECT_EQ(capture.reports().size(), 1u) << capture.Messages();  // the -1 handle: no name
}

TEST_F(ProductModelTest, EveryWayOutReleasesWhatItObtained) {
  ReportCapture capture;
  const std::size_t before = MT_LiveBlocks();
  for (const char* key : {"NO NAME", "NO RECORD", "BROKEN", "DIVIDES"}) {
    model_free(Model(key));
    EXPECT_EQ(MT_LiveBlocks(), before) << key;
  }
  // Each allocation of a successful call fails in turn: whatever the call
  // gives back, nothing it obtained stays behind.
  for (long n = 1; n <= 12; ++n) {
    capture.Clear();
    MT_FailAfter(n);
    QModel* model = Model("PLAIN", "B=60");
    MT_FailAfter(0);
    if (n == 1) {  // the copy of the model data
      EXPECT_EQ(model, nullptr);
      EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kWarning,
                                       "Can not get model (qbgetahm()) for device PLAIN",
                                       "Graphics\\DrawModel", "C_BLDll2::GetQModel"));
    }
    if (n == 2) {
      EXPECT_EQ(model, nullptr);  // the model itself
    }
    model_free(model);
    EXPECT_EQ(MT_LiveBlocks(), before) << "allocation " << n;
  }
  GeomList out;
  geom_list_init(&out);
  for (long n = 1; n <= 12; ++n) {
    MT_FailAfter(n);
    Draw(&out, "PLAIN", "PLAIN", nullptr, C_Matrix());
    MT_FailAfter(0);
    geom_list_free(&out);
    EXPECT_EQ(MT_LiveBlocks(), before) << "allocation " << n;
  }
}

TEST_F(ProductModelTest, DrawModelDeliversTheTransformedGeometry) {
  ReportCapture capture;
  double matrix[16];
  library_->GetViewTransform(matrix, false, false, true, true, false, false);
  C_Matrix transform(matrix);
  GeomList out;
  geom_list_init(&out);
  // The family defaults to the product.
  ASSERT_GE(Draw(&out, "PLAIN", nullptr, "A=2", transform), 0);
  ASSERT_GT(out.count, 0);
  // Point (2, 6, 7) goes where the rows (0, 0, 1), (0, 1, 0), (-1, 0, 0) send it.
  const auto moved = PointPosition(out, 201);
  EXPECT_DOUBLE_EQ(moved[0], 7);
  EXPECT_DOUBLE_EQ(moved[1], 6);
  EXPECT_DOUBLE_EQ(moved[2], -2);
  geom_list_free(&out);
  EXPECT_TRUE(capture.reports().empty()) << capture.Messages();
}

TEST_F(ProductModelTest, DrawModelFailuresLeaveTheOutputUntouched) {
  ReportCapture capture;
  GeomList out;
  out.nodes = nullptr;
  out.count = 12345;
  out.capacity = 0;
  const int16_t database = library_->DatabaseHandle;
  auto draw = [&](int16_t db, const char* device, const char* recordClass, const char* family,
                  const char* recordClass2) {
    return library_->DrawModel(nullptr, nullptr, nullptr, &out, db, device, recordClass, family,
                               recordClass2, nullptr, 0, 0, 7, 1, 7, 1.0, 0.0, 0.0, C_Matrix());
  };
  EXPECT_EQ(draw(-1, "PLAIN", "ASD", nullptr, nullptr), -1);
  EXPECT_EQ(draw(database, nullptr, "ASD", nullptr, nullptr), -1);
  EXPECT_EQ(draw(database, "PLAIN", nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(draw(database, "", "ASD", "PLAIN", "ASD"), -1);
  EXPECT_EQ(draw(database, "PLAIN", "", "PLAIN", "ASD"), -1);
  EXPECT_EQ(draw(database, "NO NAME", "ASD", nullptr, nullptr), -1);
  EXPECT_EQ(out.count, 12345);
  EXPECT_EQ(out.nodes, nullptr);

  // A model that cannot be computed with the product's values delivers
  // nothing and says so.
  geom_list_init(&out);
  EXPECT_LT(draw(database, "DIVIDES", "ASD", nullptr, nullptr), 0);
  EXPECT_EQ(out.count, 0);
}

TEST(MatrixTest, ValueClassCopiesAndMultiplies) {
  C_Matrix identity;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(identity[i], i % 5 == 0 ? 1.0 : 0.0);
  const double values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  C_Matrix a(values);
  C_Matrix b(a);
  C_Matrix& self = b;
  b = self;  // assigning a matrix to itself keeps it
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b[i], values[i]);
  const C_Matrix product = a * identity;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(product[i], values[i]);
  const C_Matrix square = a * a;
  EXPECT_EQ(square[0], 1 * 1 + 2 * 5 + 3 * 9 + 4 * 13);
  EXPECT_EQ(square[7], 5 * 4 + 6 * 8 + 7 * 12 + 8 * 16);
}

}  // namespace
}  // namespace korrin_test
