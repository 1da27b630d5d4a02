// "Korrin atd" as a new user meets it: the device chosen by its type with
// the systems of its kind, the inputs kept between runs, why the device
// cannot be placed yet, refused inputs that change nothing, the JSON form,
// and the manual's examples, which must be the program's real output.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "frontend/ManualExamples.h"
#include "frontend/ProgramFixture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {


// True when part occurs anywhere in text; an empty part always counts as found, since find returns
// 0 for it.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Collects each item's "value" field in list order; an item without one gives -1, so a missing
// value shows up in the comparison instead of being dropped.
std::vector<float> Values(const nlohmann::json& list) {
  std::vector<float> values;
  for (const nlohmann::json& item : list) values.push_back(item.value("value", -1.0f));
  return values;
}

// The text of the chosen item of a JSON list, "" when none is chosen.
std::string Chosen(const nlohmann::json& list) {
  // Only the first chosen item counts; a chosen item without "text" gives "", the same as no
  // choice at all.
  for (const nlohmann::json& item : list) {
    if (item.value("chosen", false)) return item.value("text", "");
  }
  return "";
}

using AtdCommandTest = ProgramFixture;

TEST_F(AtdCommandTest, ExtractDeviceWithItsSystemsAndTheInputsRememberedForTheNextRun) {
  const ProcessResult first = Run({"atd", "--type", "extract", "--supply-flow", "40", "--user-code",
                                   "R101", "--ductwork-file", SampleProject()});
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  EXPECT_EQ(first.errors, "");
  // The indented star marks the device type that --type extract selects.
  EXPECT_TRUE(Contains(first.output, "                   * LUMAi-D\n")) << first.output;
  EXPECT_TRUE(Contains(first.output, "Record class:      AED\n"));
  EXPECT_TRUE(Contains(first.output, "11  ETA-01 Extract air office wing north"));
  // The list holds only systems of the extract kind, so the sample project's supply system must be
  // absent.
  EXPECT_FALSE(Contains(first.output, "SUP-01"));
  EXPECT_TRUE(Contains(first.output, "Placement:         ready\n"));

  // The second run starts from the first one's inputs, the ductwork file
  // included.
  const ProcessResult second = Run({"atd"});
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  // Byte-for-byte equality: any input not carried over, the ductwork file included, would change
  // the output.
  EXPECT_EQ(second.output, first.output);

  // Switching to supply rebuilds the system list from the supply systems; --system picks by value,
  // and 2 must give SUP-02.
  const nlohmann::json json = RunJson({"atd", "--type", "supply", "--system", "2"});
  EXPECT_EQ(Chosen(json["lists"]["deviceType"]), "LUMA-D");
  EXPECT_EQ(json["identity"]["classId"], "ASD");
  EXPECT_EQ(Values(json["lists"]["system"]), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(Chosen(json["lists"]["system"]), "SUP-02 Supply air office wing south");
  EXPECT_EQ(json["systemType"], 0);
  // The user code from the first run survives the change of device type.
  EXPECT_EQ(json["inputs"]["userCode"], "R101");
  EXPECT_EQ(json["state"], "complete");
  EXPECT_EQ(json["results"].size(), 3u);
}

TEST_F(AtdCommandTest, SaysWhyTheDeviceCannotBePlaced) {
  const ProcessResult result = Run({"atd"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // Each missing input gets its own line naming the option that supplies it.
  EXPECT_TRUE(Contains(result.output,
                       "Placement:         not possible:\n"
                       "                   - no supply air flow above 0 l/s (--supply-flow)\n"
                       "                   - no user code (--user-code)\n"))
      << result.output;

  // A flow of exactly 0 still counts as missing, since it must lie above 0, while a one-character
  // user code clears its obstacle, so one entry is left.
  const nlohmann::json json = RunJson({"atd", "--supply-flow", "0", "--user-code", "A"});
  EXPECT_EQ(json["state"], "incomplete");
  EXPECT_EQ(json["placementObstacles"],
            nlohmann::json::array({"no supply air flow above 0 l/s (--supply-flow)"}));
}

TEST_F(AtdCommandTest, RefusedInputsChangeNothing) {
  // A complete state is saved first, so each refused run below starts from a known state.
  ASSERT_EQ(Run({"atd", "--supply-flow", "40", "--user-code", "R101"}).exitCode, 0);
  // In these cases, exit code 2 goes with arguments that cannot be read as the option's kind, and
  // 1 with readable values that are refused. 'R101-ABCDEF' has 11 characters, one over the limit
  // of 10.
  ExpectRefusedWithoutChange({
      {{"atd", "--user-code", "R101-ABCDEF"},
       1,
       "Korrin atd: --user-code 'R101-ABCDEF' has 11 characters; a user code has 1 to 10; "
       "nothing was saved\n"},
      {{"atd", "--system", "99"}, 1, "Korrin atd: --system '99' is not offered; the choices are "},
      {{"atd", "--type", "both"}, 1, "the choices are 'LUMA-D', 'LUMAi-D'\n"},
      {{"atd", "--orientation", "sideways"},
       2,
       "Korrin atd: --orientation: expected left, right, up or down, not 'sideways'\n"},
      {{"atd", "--supply-flow", "forty"},
       2,
       "Korrin atd: --supply-flow: 'forty' is not a number\n"},
      {{"atd", "--colour", "red"}, 2, "unknown option '--colour'"},
      {{"atd", "--model-preview", "/no/such/dir/atd.png"}, 1, "Korrin atd: --model-preview: "},
      // A database without the device has no model to draw.
      {{"atd", "--database-file", CompileMarkerDatabase("KORRIN 999 QV"), "--model-preview",
        MakeTempDir("preview") + "/atd.png"},
       1,
       "Korrin atd: --model-preview: the product LUMAi-D has no model in the database; nothing "
       "was saved\n"},
  });
}

TEST_F(AtdCommandTest, ModelPreviewDrawsTheDeviceInItsOrientation) {
  const std::string pictures = MakeTempDir("previews");
  const ProcessResult left =
      Run({"atd", "--orientation", "left", "--model-preview", pictures + "/left.png"});
  ASSERT_EQ(left.exitCode, 0) << left.errors;
  EXPECT_TRUE(Contains(left.output, "\nPreview:           " + pictures + "/left.png\n"))
      << left.output;
  const nlohmann::json json =
      RunJson({"atd", "--orientation", "up", "--model-preview", pictures + "/up.png"});
  EXPECT_EQ(json["preview"], pictures + "/up.png");
  // A run without --model-preview reports no preview, so the picture path is not kept between
  // runs.
  EXPECT_TRUE(RunJson({"atd"})["preview"].is_null());

  const std::string leftPicture = ReadFile(pictures + "/left.png");
  const std::string upPicture = ReadFile(pictures + "/up.png");
  for (const std::string& picture : {leftPicture, upPicture}) {
    ASSERT_GT(picture.size(), 8u);
    // Each file must start with the eight-byte PNG signature.
    EXPECT_EQ(picture.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  }
  // The record's view transform turns the device: another orientation,
  // another picture.
  EXPECT_NE(leftPicture, upPicture);
}

TEST_F(AtdCommandTest, TellsWhenTheSystemChosenBeforeIsNotOffered) {
  // Saves the supply type with system 2 of the sample project, so the next run starts from that
  // choice.
  ASSERT_EQ(Run({"atd", "--ductwork-file", SampleProject(), "--type", "supply", "--system", "2"})
                .exitCode,
            0);
  // Switching to extract keeps the stored system 2, which the extract list does not offer; the run
  // still exits 0 and warns on the error stream.
  const ProcessResult result = Run({"atd", "--type", "extract"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors,
            "Korrin atd: the ductwork system 2 chosen before is not among the systems offered "
            "for LUMAi-D; choose one with --system\n");

  // An unreadable ductwork file is a warning, not a failure: the run exits 0 and offers no
  // systems.
  const ProcessResult missing = Run({"atd", "--ductwork-file", "/no/such/project.xml"});
  ASSERT_EQ(missing.exitCode, 0) << missing.errors;
  EXPECT_TRUE(Contains(missing.errors,
                       "the ductwork system file /no/such/project.xml cannot be "
                       "read (No such file or directory); no systems are offered"))
      << missing.errors;
}

TEST_F(AtdCommandTest, NamesADatabaseWithoutTheDevice) {
  // A database compiled around another unit lacks this device's texts and model parameters; the
  // run still exits 0 and prints an empty "Model parameters:" line.
  const std::string database = CompileMarkerDatabase("KORRIN 999 QV");
  const ProcessResult result = Run({"atd", "--database-file", database});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors,
            "Korrin atd: the product database holds no texts and no model parameters for "
            "LUMAi-D (record class AED)\n");
  EXPECT_TRUE(Contains(result.output, "Model parameters:  \n")) << result.output;
}

TEST_F(AtdCommandTest, TheManualsExamplesAreTheProgramsOutput) {
  const std::vector<ManualExample> examples = ManualExamples("atd");
  // Requiring at least three examples makes the test fail when examples go missing from the
  // manual.
  ASSERT_GE(examples.size(), 3u);
  for (const ManualExample& example : examples) {
    const ProcessResult result = Run(example.arguments);
    // Both streams are joined, since an example may show warnings as well as output; the second
    // argument names the failing example.
    EXPECT_EQ(AsShownInTheManual(result.output + result.errors), example.shown)
        << example.arguments[1];
  }
}

}  // namespace
}  // namespace korrin_test
