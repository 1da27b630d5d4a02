// The model text: what it refuses (with line and column), how parameters
// take values, and how the geometry follows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelLib/ModelLib.h"
#include "model/ModelTestSupport.h"

namespace korrin_test {
namespace {

struct RefusedText {
  // Labels the case in failure messages.
  const char* name;
  std::string text;
  std::string error;  // the whole message
};

// Each text must be refused the same way by two calls: model_check, with its message, and
// model_create, which returns null.
TEST(ModelTextTest, RefusedTextsNameLineAndColumn) {
  // Columns count from 1 and point at the offending token. In "param A = B" the B is the 11th
  // character, and in "box at (0, 0, 0) size (A, B, 1)" the B is the 27th. Missing clauses point
  // at column 1, where the statement starts.
  const std::vector<RefusedText> cases = {
      {"no header", "box at (0, 0, 0) size (1, 1, 1)\n",
       "line 1, column 1: a model text begins with \"korrin-model 1\""},
      {"later version", "korrin-model 2\n",
       "line 1, column 14: unsupported model format version \"2\" (this library reads version 1)"},
      {"unknown parameter", "korrin-model 1\nparam A = 1\nbox at (0, 0, 0) size (A, B, 1)\n",
       "line 3, column 27: unknown parameter \"B\""},
      {"parameter used before it is declared", "korrin-model 1\nparam A = B\nparam B = 1\n",
       "line 2, column 11: unknown parameter \"B\""},
      {"unknown statement", "korrin-model 1\n  sphere at (0, 0, 0)\n",
       "line 2, column 3: unknown statement \"sphere\""},
      {"missing clause", "korrin-model 1\ncylinder at (0, 0, 0) axis (0, 0, 1) radius 5\n",
       "line 2, column 1: cylinder needs \"length\""},
      {"unclosed parenthesis", "korrin-model 1\nbox at (0, 0, 0 size (1, 1, 1)\n",
       "line 2, column 17: expected \")\", found \"size\""},
      {"point number out of range", "korrin-model 1\nconnection 218 at (0, 0, 0)\n",
       "line 2, column 12: a connection point number is a whole number from 201 to 217, found "
       "\"218\""},
      {"point defined twice",
       "korrin-model 1\n"
       "connection 201 at (0, 0, 0) direction (1, 0, 0) normal (0, 0, 1) kind 1\n"
       "connection 201 at (0, 0, 0) direction (1, 0, 0) normal (0, 0, 1) kind 1\n",
       "line 3, column 12: connection point 201 is defined twice"},
      {"parameter declared twice", "korrin-model 1\nparam D = 1\nparam D = 2\n",
       "line 3, column 7: parameter \"D\" is declared twice"},
      {"reserved name", "korrin-model 1\nparam box = 1\n",
       "line 2, column 7: \"box\" is a reserved word, not a parameter name"},
      {"column counts characters", "korrin-model 1\n# Größe\nparam A = 1 § 2\n",
       "line 3, column 13: unexpected character '§'"},
      {"clause given twice", "korrin-model 1\nbox at (0, 0, 0) at (1, 1, 1) size (1, 1, 1)\n",
       "line 2, column 18: \"at\" is given twice"},
      {"empty", "", "line 1, column 1: the model text is empty"},
  };
  for (const RefusedText& c : cases) {
    std::string error;
    // The length is passed explicitly, so the empty text is checked with a size of 0.
    EXPECT_FALSE(model_check(c.text.data(), static_cast<int32_t>(c.text.size()), &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    int16_t status = 0;
    EXPECT_EQ(model_create(0, c.text.data(), static_cast<int32_t>(c.text.size()), &status),
              nullptr)
        << c.name;
    // A refused text gives a negative status as well as a null model.
    EXPECT_LT(status, 0) << c.name;
  }
}

TEST(ModelTextTest, DivisionByZeroIsReportedWhereItHappens) {
  // The model is created with N = 4, so its first regeneration succeeds, and division by zero only
  // appears once N is changed.
  ModelHandle model(
      "korrin-model 1\n"
      "param N = 4\n"
      "param W = 400\n"
      "box at (0, 0, 0) size (W / N, 10, 10)\n");
  ASSERT_TRUE(model);
  EXPECT_EQ(model_regenerate(model.get()), kModelOk);
  // Setting N to 0 is accepted, because the quotient is only evaluated at regeneration.
  EXPECT_EQ(model_set_parameter(model.get(), "N", "0"), kModelOk);
  EXPECT_EQ(model_regenerate(model.get()), kModelCannotCompute);
  // Column 26 is the "/" in "box at (0, 0, 0) size (W / N", so the error points at the operator.
  EXPECT_STREQ(model_get_error(model.get()), "line 4, column 26: division by zero");
  Geometry geometry;
  // While the last regeneration has failed, the geometry is refused with a negative result.
  EXPECT_LT(model_get_geometry(model.get(), &geometry.list), 0);
  // The model recovers with a usable value.
  EXPECT_EQ(model_set_parameter(model.get(), "N", "2"), kModelOk);
  EXPECT_EQ(model_regenerate(model.get()), kModelOk);
  // A successful regeneration clears the message to an empty string.
  EXPECT_STREQ(model_get_error(model.get()), "");
}

TEST(ModelTextTest, ParametersTakeNumbersAndSingleCharacters) {
  ModelHandle model(
      "korrin-model 1\n"
      "param D = 160\n"
      "param L = 4 * D + 560     # follows D unless set itself\n"
      "param TYP = 'R'\n");
  ASSERT_TRUE(model);
  double value = 0.0;
  EXPECT_EQ(model_get_parameter(model.get(), "L", &value), kModelOk);
  // L = 4 * 160 + 560 = 1200.
  EXPECT_EQ(value, 1200.0);
  EXPECT_EQ(model_set_parameter(model.get(), "D", "250"), kModelOk);
  EXPECT_EQ(model_get_parameter(model.get(), "L", &value), kModelOk);
  // With D = 250, L follows: 4 * 250 + 560 = 1560.
  EXPECT_EQ(value, 1560.0);
  // Setting L itself accepts exponent notation and gives 1000.
  EXPECT_EQ(model_set_parameter(model.get(), "L", "1e3"), kModelOk);
  EXPECT_EQ(model_get_parameter(model.get(), "L", &value), kModelOk);
  EXPECT_EQ(value, 1000.0);

  EXPECT_EQ(model_get_parameter(model.get(), "TYP", &value), kModelOk);
  // A one-character parameter reads as its character code.
  EXPECT_EQ(value, 'R');
  // The new value is given without quotes, and a single non-numeric character is taken as that
  // character.
  EXPECT_EQ(model_set_parameter(model.get(), "TYP", "L"), kModelOk);
  EXPECT_EQ(model_get_parameter(model.get(), "TYP", &value), kModelOk);
  EXPECT_EQ(value, 'L');

  // Names are exact; a missing one and a value that is no number are
  // refused with a negative result and change nothing.
  EXPECT_LT(model_get_parameter(model.get(), "d", &value), 0);
  EXPECT_LT(model_get_parameter(model.get(), "CL1", &value), 0);
  EXPECT_LT(model_set_parameter(model.get(), "Q", "1"), 0);
  // Trailing units make the value no number.
  EXPECT_LT(model_set_parameter(model.get(), "D", "12mm"), 0);
  EXPECT_LT(model_set_parameter(model.get(), "D", ""), 0);
  EXPECT_EQ(model_get_parameter(model.get(), "D", &value), kModelOk);
  EXPECT_EQ(value, 250.0);
}

TEST(ModelTextTest, ConditionsChooseSolidsAndPoints) {
  // With N = 0 and P2 = 1, the first box is 50 wide, the second box is left out and point 202 is
  // present.
  const char* text =
      "korrin-model 1\n"
      "param N = 0\n"
      "param P2 = 1\n"
      "box at (0, 0, 0) size (if(N > 0, 100 / N, 50), 10, 10)   # if() reads one branch only\n"
      "box at (0, 0, 10) size (10, 10, 10) when P2 == 0 || N > 3\n"
      "connection 202 at (0, 0, 0) direction (1, 0, 0) normal (0, 0, 1) kind 1 when P2 != 0\n";
  ModelHandle model(text);
  ASSERT_TRUE(model);
  Geometry geometry;
  ASSERT_EQ(model_get_geometry(model.get(), &geometry.list), kModelOk);
  // Bounds takes the largest vertex coordinate, here 50 from the if() branch, because 100 / N
  // would divide by zero.
  EXPECT_EQ(Bounds(geometry.list).high[0], 50.0);
  // Only the first box, 0..10 in z, is built.
  EXPECT_EQ(Bounds(geometry.list).high[2], 10.0);
  EXPECT_EQ(geom_find_connection(&geometry.list, 202, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr),
            0);

  // These results are not checked here, because the regeneration below reports any failure.
  model_set_parameter(model.get(), "P2", "0");
  model_set_parameter(model.get(), "N", "4");
  ASSERT_EQ(model_regenerate(model.get()), kModelOk);
  ASSERT_EQ(model_get_geometry(model.get(), &geometry.list), kModelOk);
  // Now 100 / 4 = 25. Since Bounds reads every vertex, 25 also shows that the refill dropped the
  // earlier 50-wide box.
  EXPECT_EQ(Bounds(geometry.list).high[0], 25.0);
  // N > 3 makes the second box appear at z 10..20.
  EXPECT_EQ(Bounds(geometry.list).high[2], 20.0);
  // P2 != 0 is now false, so point 202 is absent and the lookup fails.
  EXPECT_NE(geom_find_connection(&geometry.list, 202, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr),
            0);
}

TEST(ModelTextTest, SizesOutOfRangeAreRefusedAtRegeneration) {
  struct Case {
    const char* statement;
    const char* error;
  };
  // R is 0 on the model's second line. Column 45 is the R after "radius", 28 is the "(" of the
  // axis and 24 is the "sqrt" call. The empty 90-to-90 range points at column 1.
  const Case cases[] = {
      {"cylinder at (0, 0, 0) axis (0, 0, 1) radius R length 10",
       "line 3, column 45: the radius must be greater than 0"},
      {"cylinder at (0, 0, 0) axis (0, 0, R) radius 5 length 10",
       "line 3, column 28: the axis must not be the zero vector"},
      {"section at (0, 0, 0) axis (0, 0, 1) radius 5 length 10 from 90 to 90 + R",
       "line 3, column 1: a section runs from a smaller to a larger angle, at most 360 degrees "
       "apart"},
      {"box at (0, 0, 0) size (sqrt(R - 1), 1, 1)",
       "line 3, column 24: square root of a negative number"},
  };
  for (const Case& c : cases) {
    ModelHandle model(std::string("korrin-model 1\nparam R = 0\n") + c.statement + "\n");
    // Creation succeeds because R only matters once values are computed.
    ASSERT_TRUE(model) << c.statement;
    EXPECT_EQ(model_regenerate(model.get()), kModelCannotCompute) << c.statement;
    EXPECT_STREQ(model_get_error(model.get()), c.error) << c.statement;
  }
}

TEST(ModelTextTest, OverlongAndDeepTextsAreRefusedNotCrashed) {
  std::string chain = "korrin-model 1\nparam A = 1";
  // 100000 additions in one chain, far past the limit of 256.
  for (int i = 0; i < 100000; ++i) chain += " + 1";
  std::string error;
  EXPECT_FALSE(model_check(chain.data(), static_cast<int32_t>(chain.size()), &error));
  // Column 11 is where the expression after "param A = " starts.
  EXPECT_EQ(error, "line 2, column 11: expression too long (more than 256 operations in a chain)");

  // 5000 nested parentheses. Only the phrase is checked, not the whole message.
  std::string nested = "korrin-model 1\nparam A = " + std::string(5000, '(') + "1" +
                       std::string(5000, ')') + "\n";
  EXPECT_FALSE(model_check(nested.data(), static_cast<int32_t>(nested.size()), &error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
}

}  // namespace
}  // namespace korrin_test
