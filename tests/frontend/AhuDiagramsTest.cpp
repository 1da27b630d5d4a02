// "Korrin ahu --fan-diagram / --sound-diagram": the selected unit's
// diagrams written as PNG, SVG or PDF files of the size asked for, showing
// the results' operating point, step and spectrum in the user's units and
// language (read back from the PDF's text), nothing written without a
// selected unit or for bad options, and a file that cannot be written
// reported as a failure.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"
#include "support/Process.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

const Strings kSelection = {"ahu", "--supply-flow", "150",          "--extract-flow",
                            "150", "--unit",        "KORRIN 415 QV"};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Width and height from a PNG's header; 0, 0 when it is not a PNG.
std::pair<unsigned, unsigned> PngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  auto word = [&](size_t at) {
    unsigned v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {word(16), word(20)};
}

// The text of a PDF in the order it was drawn (pdftotext -raw), lines
// joined by blanks.
std::string PdfText(const std::string& path) {
  ProcessResult result = RunProcess("/usr/bin/pdftotext", {"-raw", path, "-"});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  std::string text = result.output;
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.*f", decimals, value);
  return text;
}

// The whole numbers of a text, in order.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> numbers;
  const std::regex number("(^| )([0-9]+)(?= )");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
       it != std::sregex_iterator(); ++it) {
    numbers.push_back(std::stod((*it)[2].str()));
  }
  return numbers;
}

using AhuDiagramsTest = ProgramFixture;

TEST_F(AhuDiagramsTest, DiagramsShowTheResultsPointInTheUsersUnitsAndLanguage) {
  // The legend's and the axis' words in the language chosen.
  struct Words {
    const char* point;
    const char* step;
    const char* flowAxis;
  };
  const struct {
    const char* what;
    Strings options;
    int flowDecimals, pressureDecimals;
    Words words;
  } cases[] = {
      {"l/s, Pa, English",
       {"--supply-flow=150", "--extract-flow=140", "--supply-pressure=100", "--flow-unit=l/s",
        "--pressure-unit=Pa", "--language=1512"},
       2,
       2,
       {"Operating point", "Selected fan step", "Air flow q (l/s)"}},
      {"m3/h, in. wg., German",
       {"--supply-flow=540", "--extract-flow=504", "--supply-pressure=0.4", "--flow-unit=m3/h",
        "--pressure-unit=inwg", "--language=1503"},
       2,
       3,
       {"Betriebspunkt", "Gewählte Ventilatorstufe", "Volumenstrom q (m³/h)"}},
  };
  const std::string dir = MakeTempDir("diagrams");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Strings arguments = With({"ahu", "--unit", "KORRIN 415 QV"}, c.options);
    const nlohmann::json json = RunJson(arguments);
    ASSERT_EQ(json["identity"]["id"], "KORRIN 415 QV R");
    const std::string fan = dir + "/fan.pdf", sound = dir + "/sound.pdf";
    ProcessResult run = Run(With(arguments, {"--fan-diagram", fan, "--sound-diagram", sound}));
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    // The fan diagram names the results' flow, the supply fan's pressure
    // (both supply-side demands) and its fan speed, in the units chosen.
    const nlohmann::json& connections = json["connections"];
    const std::string units = json["units"]["flow"].get<std::string>() + ", " +
                              Fixed(connections["supply"]["pressureDemand"].get<double>() +
                                        connections["outdoor"]["pressureDemand"].get<double>(),
                                    c.pressureDecimals) +
                              " " + json["units"]["pressure"].get<std::string>();
    const std::string point = std::string(c.words.point) + ": " +
                              Fixed(connections["supply"]["flow"].get<double>(), c.flowDecimals) +
                              " " + units;
    const std::string step = std::string(c.words.step) + ": " +
                             Fixed(json["operatingPoint"]["fanSpeed"]["supply"].get<double>(), 0) +
                             " %";
    const std::string fanText = PdfText(fan);
    EXPECT_NE(fanText.find(point), std::string::npos) << point << "\n" << fanText;
    EXPECT_NE(fanText.find(step), std::string::npos) << step << "\n" << fanText;
    EXPECT_NE(fanText.find(c.words.flowAxis), std::string::npos) << fanText;

    // The sound diagram's bars carry the supply spectrum of the results
    // (each followed by its A-weighted value), and its total is the JSON's.
    const std::string soundText = PdfText(sound);
    EXPECT_NE(soundText.find(point), std::string::npos) << soundText;
    const std::string total =
        " LwA " + Fixed(json["sound"]["connectionTotalsA"]["supply"].get<double>(), 0) + " dB(A)";
    EXPECT_NE(soundText.find(total), std::string::npos) << total << "\n" << soundText;
    const std::vector<double> numbers = Numbers(soundText);
    const std::vector<double> spectrum = json["sound"]["supply"].get<std::vector<double>>();
    bool found = false;
    for (size_t at = 0; at + 16 <= numbers.size() && !found; ++at) {
      bool all = true;
      for (size_t band = 0; band < 8; ++band) all = all && numbers[at + 2 * band] == spectrum[band];
      found = all;
    }
    EXPECT_TRUE(found) << json["sound"]["supply"].dump() << "\n" << soundText;
  }
}

TEST_F(AhuDiagramsTest, WritesTheSelectedUnitsDiagramsInTheFormatAndSizeAsked) {
  const std::string dir = MakeTempDir("diagrams");
  ProcessResult result = Run(
      With(kSelection, {"--fan-diagram", dir + "/fan.png", "--sound-diagram", dir + "/sound.svg"}));
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(PngSize(ReadFile(dir + "/fan.png")), std::make_pair(800u, 600u));
  const std::string svg = ReadFile(dir + "/sound.svg");
  EXPECT_EQ(svg.compare(0, 5, "<?xml"), 0);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(result.output.find("KORRIN 415 QV R"), std::string::npos);

  // Another size; the JSON on stdout stays clean, the notes go to stderr.
  nlohmann::json json = RunJson(
      With(kSelection, {"--sound-diagram", dir + "/sound.png", "--diagram-size", "640x480"}));
  EXPECT_EQ(PngSize(ReadFile(dir + "/sound.png")), std::make_pair(640u, 480u));
  EXPECT_TRUE(json.contains("results"));
}

TEST_F(AhuDiagramsTest, WithoutAnOperatingPointTheFanDiagramShowsTheFlowOnly) {
  // No extract flow: the results compute no operating point, so nothing
  // of a point is shown and there is no spectrum to draw.
  const std::string dir = MakeTempDir("diagrams");
  ProcessResult result =
      Run({"ahu", "--supply-flow", "150", "--unit", "KORRIN 415 QV", "--fan-diagram",
           dir + "/fan.pdf", "--sound-diagram", dir + "/sound.pdf"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.errors.find("no operating point"), std::string::npos) << result.errors;
  const std::string text = PdfText(dir + "/fan.pdf");
  EXPECT_NE(text.find("150.00 l/s: flow only, no pressure given"), std::string::npos) << text;
  EXPECT_EQ(text.find("Operating point"), std::string::npos) << text;
  EXPECT_EQ(text.find("System curve"), std::string::npos) << text;
  EXPECT_EQ(text.find("Selected fan step"), std::string::npos) << text;
  EXPECT_EQ(DirectoryEntries(dir), std::vector<std::string>{"fan.pdf"});
}

TEST_F(AhuDiagramsTest, WithoutASelectedUnitWritesNothing) {
  const std::string dir = MakeTempDir("diagrams");
  ProcessResult result =
      Run({"ahu", "--supply-flow", "5000", "--extract-flow", "5000", "--fan-diagram",
           dir + "/fan.png", "--sound-diagram", dir + "/sound.png"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.errors.find("no unit is selected"), std::string::npos) << result.errors;
  EXPECT_TRUE(DirectoryEntries(dir).empty());
}

TEST_F(AhuDiagramsTest, BadDiagramOptionsAreUsageErrorsAndWriteNothing) {
  const std::string dir = MakeTempDir("diagrams");
  const std::string png = dir + "/fan.png";
  const std::vector<Strings> cases = {
      {"--fan-diagram", dir + "/fan.jpg"},
      {"--fan-diagram", dir + "/fan.pdf.txt"},
      {"--sound-diagram", dir + "/sound"},
      {"--fan-diagram", png, "--sound-diagram", png},
      {"--fan-diagram", png, "--diagram-size", "800"},
      {"--fan-diagram", png, "--diagram-size", "800x"},
      {"--fan-diagram", png, "--diagram-size", "-800x600"},
      {"--fan-diagram", png, "--diagram-size", "100x100"},
      {"--fan-diagram", png, "--diagram-size", "99999x600"},
  };
  for (const Strings& extra : cases) {
    SCOPED_TRACE(extra.back());
    ProcessResult result = Run(With(kSelection, extra));
    EXPECT_EQ(result.exitCode, 2) << result.errors;
    EXPECT_NE(result.errors.find("--"), std::string::npos);
    EXPECT_TRUE(DirectoryEntries(dir).empty());
  }
  // A refused run keeps none of its inputs.
  EXPECT_EQ(StoredSettings().find("150"), std::string::npos) << StoredSettings();
}

TEST_F(AhuDiagramsTest, AFileThatCannotBeWrittenIsAFailure) {
  const std::string dir = MakeTempDir("diagrams");
  ProcessResult result = Run(With(kSelection, {"--fan-diagram", dir + "/missing/fan.png"}));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.errors.find("could not be written"), std::string::npos) << result.errors;
  EXPECT_TRUE(DirectoryEntries(dir).empty());
  EXPECT_EQ(StoredSettings().find("150"), std::string::npos) << StoredSettings();
}

}  // namespace
}  // namespace korrin_test
