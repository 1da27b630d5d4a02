// "Korrin cp" and "Korrin box" as a new user meets them: a collar length
// outside the model's limits corrected with the reason, plugged connections
// that change the connection states, the model parameters and the preview,
// the switches a box type allows, the reduction box, the attenuation per
// octave band, refused inputs that change nothing, and the manual's
// examples, which must be the program's real output.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/ManualExamples.h"
#include "frontend/ProgramFixture.h"
#include "support/DuctworkFixture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

using RoomSideCommandTest = ProgramFixture;

// The four cases cover a length above the maximum of 250, one below the minimum of 20, one inside
// the range, and 0, which takes the product's own length of 50.
TEST_F(RoomSideCommandTest, CollarLengthOutsideTheModelsLimitsIsCorrectedWithTheReason) {
  const struct {
    const char* typed;
    int value;
    const char* line;
  } cases[] = {
      {"300", 250,
       "Collar length:     250 mm (300 mm typed is longer than the model allows, 20 to 250 mm: "
       "held at the longest)\n"},
      {"10", 20,
       "Collar length:     20 mm (10 mm typed is shorter than the model allows, 20 to 250 mm: "
       "held at the shortest)\n"},
      {"120", 120, "Collar length:     120 mm (the model allows 20 to 250 mm)\n"},
      {"0", 50,
       "Collar length:     50 mm (the product's own length; the model allows 20 to 250 mm)\n"},
  };
  for (const auto& c : cases) {
    // The text run names RDA75101; the JSON run below names no --type and is expected to report
    // the same limits and values.
    const ProcessResult result = Run({"cp", "--type", "RDA75101", "--collar-length", c.typed});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(Contains(result.output, c.line)) << result.output;
    const nlohmann::json json = RunJson({"cp", "--collar-length", c.typed});
    EXPECT_EQ(json["collarLength"]["value"], c.value) << c.typed;
    // corrected is true only when the value differs from what was typed: "300" gives 250 (true),
    // "120" gives 120 (false), and "0" gives 50 (true).
    EXPECT_EQ(json["collarLength"]["corrected"], c.value != std::stoi(c.typed)) << c.typed;
    EXPECT_EQ(json["collarLength"]["maximum"], 250);
    // The note says what the text line says after the value, for the page.
    const std::string line = c.line;
    // find(" mm (") + 4 points at the '(' after the value, so for "120 mm (the model allows 20 to
    // 250 mm)\n" the note must read "the model allows 20 to 250 mm".
    EXPECT_EQ("(" + json["collarLength"]["note"].get<std::string>() + ")\n",
              line.substr(line.find(" mm (") + 4));
    // The value held also reaches the model parameter string, e.g. "CL=250;" when 300 was typed.
    EXPECT_TRUE(Contains(json["identity"]["modelParameters"].get<std::string>(),
                         "CL=" + std::to_string(c.value) + ";"));
  }
}

TEST_F(RoomSideCommandTest, PluggingP3OnABoxChangesItsConnectionsParametersAndPreview) {
  const std::string pictures = MakeTempDir("previews");
  const ProcessResult open =
      Run({"box", "--plug", "none", "--model-preview", pictures + "/open.png"});
  ASSERT_EQ(open.exitCode, 0) << open.errors;
  EXPECT_TRUE(Contains(open.output, "Connections:       P2 open, P3 open, P4 open,"))
      << open.output;
  const ProcessResult plugged =
      Run({"box", "--plug", "P3", "--model-preview", pictures + "/plugged.png"});
  ASSERT_EQ(plugged.exitCode, 0) << plugged.errors;
  EXPECT_TRUE(Contains(plugged.output, "Connections:       P2 open, P3 plugged, P4 open,"))
      << plugged.output;
  // In the parameter string a plugged connection is 0 and an open one is 1.
  EXPECT_TRUE(Contains(plugged.output, "P2=1;P3=0;P4=1;"));
  const std::string before = ReadFile(pictures + "/open.png");
  const std::string after = ReadFile(pictures + "/plugged.png");
  EXPECT_EQ(after.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  // The two previews are compared byte for byte; any difference in the drawing makes them unequal.
  EXPECT_NE(before, after);  // the cap on P3 and its connection point gone

  // The plugs are kept for the next run; plugging every outlet leaves
  // nothing to connect.
  const nlohmann::json json = RunJson({"box", "--plug", "P2,P3,P4,P5,P6,P7"});
  // With all six connections plugged, the state falls to incomplete and the first obstacle names
  // the plugs.
  EXPECT_EQ(json["state"], "incomplete");
  // The second connection in the list is expected to show as plugged.
  EXPECT_EQ(json["connections"][1]["plugged"], true);
  EXPECT_EQ(json["placementObstacles"][0], "every connection is plugged (--plug none opens them)");
}

TEST_F(RoomSideCommandTest, BoxShowsItsAttenuationPerOctaveBand) {
  const ProcessResult result = Run({"box", "--type", "RDK 18075/15"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_TRUE(Contains(result.output,
                       "Attenuation (dB):  63 Hz 4, 125 Hz 7, 250 Hz 10, 500 Hz 13, 1 kHz 16, "
                       "2 kHz 18, 4 kHz 17, 8 kHz 14\n"))
      << result.output;
  // This run names no --type and expects the same eight band levels as the text run for RDK
  // 18075/15.
  const nlohmann::json json = RunJson({"box"});
  EXPECT_EQ(json["attenuation"]["bandsHz"],
            nlohmann::json::array({63, 125, 250, 500, 1000, 2000, 4000, 8000}));
  EXPECT_EQ(json["attenuation"]["dB"], nlohmann::json::array({4, 7, 10, 13, 16, 18, 17, 14}));
  // The JSON lists 15 connections for this box.
  EXPECT_EQ(json["connections"].size(), 15u);
}

TEST_F(RoomSideCommandTest, BoxSwitchesAndReductionBoxReachTheModelParameters) {
  // A number passed to --type resolves here to RDK 16075/10. Right orientation and the reduction
  // box are expected to appear as DIR=2 and VRS=1 in the parameters.
  const nlohmann::json json = RunJson({"box", "--type", "3", "--f", "off", "--fl", "off",
                                       "--orientation", "right", "--reduction-box", "on"});
  EXPECT_EQ(json["identity"]["id"], "RDK 16075/10");
  EXPECT_TRUE(Contains(json["identity"]["modelParameters"].get<std::string>(), "DIR=2;VRS=1;"));
  EXPECT_EQ(json["inputs"]["orientation"], "right");
  EXPECT_EQ(json["accessories"][0]["checked"], true);
  // Kept for the next run.
  const nlohmann::json next = RunJson({"box"});
  EXPECT_EQ(next["inputs"]["f"], false);
  EXPECT_EQ(next["accessories"][0]["checked"], true);
}

TEST_F(RoomSideCommandTest, RefusedInputsChangeNothing) {
  // These two runs first write a plug and a collar length, so the settings snapshot is not empty
  // when refusals are compared against it.
  ASSERT_EQ(Run({"box", "--plug", "P2"}).exitCode, 0);
  ASSERT_EQ(Run({"cp", "--collar-length", "120"}).exitCode, 0);
  // Exit code 1 marks values the product refuses and 2 marks usage errors such as an unknown
  // keyword or a value that is not a number.
  ExpectRefusedWithoutChange({
      {{"box", "--f", "off"},
       1,
       "Korrin box: --f: the F switch of RDK 12575/6, H=160 is fixed on (its outlets are on one "
       "face); nothing was saved\n"},
      {{"box", "--plug", "P9"},
       1,
       "Korrin box: --plug: 'P9' is not a connection of this product; it has P2, P3, P4, P5, P6, "
       "P7; nothing was saved\n"},
      {{"cp", "--plug", "P2,P4"}, 1, "it has P2, P3; nothing was saved\n"},
      {{"box", "--type", "RDK 99"}, 1, "--type 'RDK 99' is not offered; the choices are "},
      {{"box", "--orientation", "up"},
       2,
       "Korrin box: --orientation: expected left or right, not 'up'\n"},
      {{"box", "--fl", "maybe"}, 2, "Korrin box: --fl: expected on or off, not 'maybe'\n"},
      {{"cp", "--collar-length", "long"},
       2,
       "Korrin cp: --collar-length: 'long' is not a number\n"},
      {{"cp", "--model-preview", "/no/such/dir/cp.png"}, 1, "--model-preview: "},
  });
}

// Each kind's examples run in order from an empty settings store, as the
// manual tells them.
void ExpectManualExamples(const std::string& command,
                          const std::function<ProcessResult(const Strings&)>& run) {
  const std::vector<ManualExample> examples = ManualExamples(command);
  // At least two examples per command are required, so an empty or single-example list fails.
  ASSERT_GE(examples.size(), 2u) << command;
  for (const ManualExample& example : examples) {
    // Output and errors are joined, so messages written to stderr must also match the manual.
    const ProcessResult result = run(example.arguments);
    EXPECT_EQ(AsShownInTheManual(result.output + result.errors), example.shown)
        << example.arguments[1];
  }
}

TEST_F(RoomSideCommandTest, ASystemNoLongerOfferedIsShownAndExportedAsNone) {
  // The second project is written without the entries 2 and 12, so a system chosen from the full
  // sample is no longer offered.
  const std::string without = WriteSampleProjectWithout({2, 12});
  const struct {
    const char* kind;
    Strings choose;  // chooses the system
    Strings change;  // makes the list no longer offer it
    const char* product;
  } cases[] = {
      {"atd", {"--type", "extract", "--system", "12"}, {"--type", "supply"}, "LUMA-D"},
      {"cp", {"--system", "2"}, {"--ductwork-file", without}, "RDA75101"},
      {"box", {"--system", "12"}, {"--ductwork-file", without}, "RDK 12575/6, H=160"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Strings choose = {c.kind, "--ductwork-file", SampleProject()};
    choose.insert(choose.end(), c.choose.begin(), c.choose.end());
    // The first run stores the chosen system; the second changes type or ductwork file and must
    // report that choice as no longer offered.
    ASSERT_EQ(Run(choose).exitCode, 0);

    const std::string exported = MakeTempDir("export") + "/product.xml";
    Strings change = {c.kind, "--export", exported, "--json"};
    change.insert(change.end(), c.change.begin(), c.change.end());
    const ProcessResult result = Run(change);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    // The system number is the last chosen argument, e.g. "12" for atd and box and "2" for cp.
    const std::string system = c.choose.back();
    const std::string message = std::string("Korrin ") + c.kind + ": the ductwork system " +
                                system + " chosen before is not among the systems offered for " +
                                c.product + "; choose one with --system\n";
    EXPECT_TRUE(Contains(result.errors, message)) << result.errors;
    const nlohmann::json json = nlohmann::json::parse(result.output);
    EXPECT_EQ(json.at("systemType"), -1);
    for (const nlohmann::json& item : json.at("lists").at("system")) {
      EXPECT_FALSE(item.at("chosen").get<bool>()) << item.dump();
    }
    const std::string file = ReadFile(exported);
    // Both the JSON and the exported file show no system: the export carries zk_system="0" with
    // type -1.
    EXPECT_TRUE(Contains(file, "zk_system=\"0\" zk_system_type=\"-1\"")) << file;
    EXPECT_FALSE(Contains(file, "zk_system=\"" + system + "\"")) << file;
    const ProcessResult text = Run({c.kind});
    // A later plain run must not list the old system with the "* " marker.
    EXPECT_FALSE(Contains(text.output, "* " + system + " ")) << text.output;
  }
}

TEST_F(RoomSideCommandTest, TheManualsConnectionPartExamplesAreTheProgramsOutput) {
  // The lambda captures this to call the fixture's Run, so the examples share this test's settings
  // store, which starts empty from SetUp.
  ExpectManualExamples("cp", [this](const Strings& arguments) { return Run(arguments); });
}

TEST_F(RoomSideCommandTest, TheManualsDistributionBoxExamplesAreTheProgramsOutput) {
  ExpectManualExamples("box", [this](const Strings& arguments) { return Run(arguments); });
}

}  // namespace
}  // namespace korrin_test
