// "Korrin ahu --fan-diagram / --sound-diagram": the selected unit's
// diagrams written as PNG or SVG files of the size asked for, nothing
// written without a selected unit or for bad options, and a file that
// cannot be written reported as a failure.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"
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

Strings With(Strings arguments, const Strings& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

using AhuDiagramsTest = ProgramFixture;

TEST_F(AhuDiagramsTest, WritesTheSelectedUnitsDiagramsInTheFormatAndSizeAsked) {
  const std::string dir = MakeTempDir("diagrams");
  ProcessResult result = Run(
      With(kSelection, {"--fan-diagram", dir + "/fan.png", "--sound-diagram", dir + "/sound.svg"}));
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(PngSize(ReadFile(dir + "/fan.png")), std::make_pair(800u, 600u));
  const std::string svg = ReadFile(dir + "/sound.svg");
  EXPECT_EQ(svg.compare(0, 5, "<?xml"), 0);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(result.errors.find("highest fan step"), std::string::npos) << result.errors;
  EXPECT_NE(result.output.find("KORRIN 415 QV R"), std::string::npos);

  // Another size; the JSON on stdout stays clean, the notes go to stderr.
  nlohmann::json json = RunJson(
      With(kSelection, {"--sound-diagram", dir + "/sound.png", "--diagram-size", "640x480"}));
  EXPECT_EQ(PngSize(ReadFile(dir + "/sound.png")), std::make_pair(640u, 480u));
  EXPECT_TRUE(json.contains("results"));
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
