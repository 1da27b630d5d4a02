// The STEP text of strings and reals: every character outside printable
// ASCII encoded, apostrophes and backslashes doubled, text that is not UTF-8
// never passed through, reals always with a decimal point.
#include <gtest/gtest.h>

#include <string>

#include "OutputLib/StepWriter.h"

namespace {

TEST(StepWriterTest, StringsAreEscapedAndEncoded) {
  const struct {
    std::string utf8;
    std::string step;
  } cases[] = {
      {"RDK 12575/6, H=160", "'RDK 12575/6, H=160'"},
      {"it's", "'it''s'"},
      {"a\\b", "'a\\\\b'"},
      {"fa\xC3\xA7"
       "ade",
       "'fa\\X2\\00E7\\X0\\ade'"},                     // c cedilla
      {"\xE2\x82\xAC", "'\\X2\\20AC\\X0\\'"},          // euro sign
      {"\xF0\x9F\x98\x80", "'\\X4\\0001F600\\X0\\'"},  // beyond the basic plane
      {"line\nbreak", "'line\\X2\\000A\\X0\\break'"},
      {"cut \xC3", "'cut \\X2\\FFFD\\X0\\'"},                                  // sequence cut off
      {"\xC0\xAF", "'\\X2\\FFFD\\X0\\\\X2\\FFFD\\X0\\'"},                      // overlong form
      {"\xED\xA0\x80", "'\\X2\\FFFD\\X0\\\\X2\\FFFD\\X0\\\\X2\\FFFD\\X0\\'"},  // surrogate
      {"", "''"},
  };
  for (const auto& c : cases) EXPECT_EQ(step::String(c.utf8), c.step) << c.utf8;
}

TEST(StepWriterTest, RealsAlwaysHaveADecimalPoint) {
  const struct {
    double value;
    const char* step;
  } cases[] = {{0, "0."},           {-0.0, "0."},
               {-60, "-60."},       {247.5, "247.5"},
               {1e-5, "1.E-05"},    {0.15, "0.15"},
               {1.5e20, "1.5E+20"}, {286.5925826289068, "286.5925826289068"}};
  for (const auto& c : cases) EXPECT_EQ(step::Real(c.value), c.step) << c.value;
}

TEST(StepWriterTest, InstancesAreNumberedInOrderInsideTheDataSection) {
  step::Writer writer;
  EXPECT_EQ(writer.Add("IFCCARTESIANPOINT", {step::List({step::Real(1), step::Real(2)})}), 1);
  EXPECT_EQ(writer.Add("IFCAXIS2PLACEMENT3D", {step::Ref(1), step::kUnset, step::kUnset}), 2);
  const std::string text = writer.Text("ViewDefinition [ReferenceView_V1.2]", "a.ifc",
                                       "2020-06-01T00:00:00", "Korrin", "IFC4");
  EXPECT_EQ(text,
            "ISO-10303-21;\nHEADER;\n"
            "FILE_DESCRIPTION(('ViewDefinition [ReferenceView_V1.2]'),'2;1');\n"
            "FILE_NAME('a.ifc','2020-06-01T00:00:00',(''),(''),'','Korrin','');\n"
            "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n"
            "#1=IFCCARTESIANPOINT((1.,2.));\n"
            "#2=IFCAXIS2PLACEMENT3D(#1,$,$);\n"
            "ENDSEC;\nEND-ISO-10303-21;\n");
}

}  // namespace
