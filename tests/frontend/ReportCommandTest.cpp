// "--report FILE.pdf" of Korrin ahu, atd, cp and box: an A4 PDF whose text
// (read back by poppler's pdftotext, a reader from other hands) carries the
// product, the pressure demands, every row of the sound table with its
// A-weighted total and the results lines exactly as --json gives them, and
// whose every page poppler renders; nothing written without a selected
// product, and an earlier file left as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"
#include "support/Process.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

// text with every run of blanks and tabs made one blank, so that a table
// row reads as its cells in order, whatever the columns' widths.
std::string OneBlank(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t';
    if (blank && (out.empty() || out.back() == ' ' || out.back() == '\n')) continue;
    if (c == '\n' && !out.empty() && out.back() == ' ') out.pop_back();
    out.push_back(blank ? ' ' : c);
  }
  return out;
}

std::string Shown(const nlohmann::json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// The cells of a row joined as OneBlank leaves them.
std::string Row(const std::string& label, const nlohmann::json& levels,
                const nlohmann::json& total) {
  std::string row = label;
  for (const nlohmann::json& level : levels) row += " " + Shown(level);
  return row + " " + Shown(total);
}

// The text of the PDF in its layout, its page size line and its page count.
struct PdfReading {
  std::string text;
  std::string flowing;  // text with its line ends made blanks too, as wrapped lines read
  std::string info;
  int pages = 0;
  int rendered = 0;
};

PdfReading ReadPdf(const std::string& pdf, const std::string& dir) {
  PdfReading reading;
  const ProcessResult text = RunProcess(KORRIN_PDFTOTEXT_PROGRAM, {"-layout", pdf, "-"});
  EXPECT_EQ(text.exitCode, 0) << text.errors;
  reading.text = OneBlank(text.output);
  std::string flowing = text.output;
  for (char& c : flowing) {
    if (c == '\n' || c == '\f') c = ' ';
  }
  reading.flowing = OneBlank(flowing);
  const ProcessResult info = RunProcess(KORRIN_PDFINFO_PROGRAM, {pdf});
  EXPECT_EQ(info.exitCode, 0) << info.errors;
  reading.info = info.output;
  const std::size_t pages = info.output.find("Pages:");
  if (pages != std::string::npos) reading.pages = std::atoi(info.output.c_str() + pages + 6);
  const ProcessResult render = RunProcess(KORRIN_PDFTOPPM_PROGRAM, {"-r", "20", "-png", pdf, dir + "/page"});
  EXPECT_EQ(render.exitCode, 0) << render.errors;
  reading.rendered = static_cast<int>(DirectoryEntries(dir, "page", ".png").size());
  return reading;
}

using ReportCommandTest = ProgramFixture;

TEST_F(ReportCommandTest, EveryKindIsAnA4ReportOfWhatTheJsonSays) {
  const std::string dir = MakeTempDir("report-command");
  // Each dialog with inputs as the report names them: the page's label,
  // the value with its unit, a keyword or a switch in words.
  const struct {
    Strings arguments;
    Strings inputs;
  } cases[] = {
      {kAhuSelection,
       {"Supply flow 150.0 l/s", "Outdoor pressure 50.0 Pa", "Height 0.0 mm", "Flow unit l/s",
        "Ceiling mounting plate no", "Product database Local file", "Language English"}},
      {{"atd", "--type", "supply", "--supply-flow", "40"},
       {"Supply flow 40 l/s", "Orientation Left", "Height of the top (mm) 0"}},
      {{"cp", "--type", "RDA75125"}, {"Orientation Left", "Language English"}},
      {{"box", "--type", "RDK 16075/10"},
       {"F: outlets on the front face yes", "Reduction box no", "Orientation Left"}},
  };
  for (const auto& testCase : cases) {
    const Strings& arguments = testCase.arguments;
    SCOPED_TRACE(arguments[0]);
    const nlohmann::json view = RunJson(arguments);
    const std::string pages = MakeTempDir("report-pages");
    const std::string pdf = dir + "/" + arguments[0] + ".pdf";
    Strings withReport = arguments;
    withReport.insert(withReport.end(), {"--report", pdf});
    const ProcessResult run = Run(withReport);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string product = view["identity"]["id"].get<std::string>();
    EXPECT_NE(run.errors.find("report of " + product + " written to " + pdf), std::string::npos)
        << run.errors;

    const PdfReading reading = ReadPdf(pdf, pages);
    EXPECT_NE(reading.info.find("595.28 x 841.89 pts (A4)"), std::string::npos) << reading.info;
    EXPECT_GE(reading.pages, 1);
    EXPECT_EQ(reading.rendered, reading.pages);
    EXPECT_NE(reading.text.find(product), std::string::npos);
    for (const nlohmann::json& line : view["results"]) {
      // The results lines keep their words in order; tabs become blanks.
      // The box's longest line is wider than the page and wraps.
      std::string words = OneBlank(line.get<std::string>());
      while (!words.empty() && words.front() == ' ') words.erase(0, 1);
      while (!words.empty() && words.back() == ' ') words.pop_back();
      EXPECT_NE(reading.flowing.find(words), std::string::npos) << words;
    }
    for (const std::string& input : testCase.inputs) {
      EXPECT_NE(reading.text.find(input), std::string::npos) << input << "\n" << reading.text;
    }
    // The database file by its name, never its path on this machine; no
    // input under its --json name; no label without a value.
    const std::string database = view["inputs"]["databaseFile"].get<std::string>();
    const std::string databaseName = database.substr(database.find_last_of('/') + 1);
    EXPECT_NE(reading.text.find("Database file " + databaseName), std::string::npos);
    EXPECT_EQ(reading.text.find(database), std::string::npos) << database;
    for (auto input = view["inputs"].begin(); input != view["inputs"].end(); ++input) {
      const bool jsonName =
          input.key().find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos;
      if (jsonName) {
        EXPECT_EQ(reading.text.find(input.key()), std::string::npos) << input.key();
      }
    }
    if (view["identity"]["productKey"] == "") {
      EXPECT_EQ(reading.text.find("Product key"), std::string::npos);
    }
    const nlohmann::json& attenuation = view["attenuation"];
    if (attenuation.is_object()) {
      std::string cells = "Product";
      for (const nlohmann::json& level : attenuation["dB"]) cells += " " + Shown(level);
      EXPECT_NE(reading.text.find(cells), std::string::npos) << cells;
    }
    if (arguments[0] != "ahu") continue;
    const nlohmann::json& connections = view["connections"];
    const std::string demands = Shown(connections["supply"]["flow"]) + " " +
                                Shown(connections["supply"]["pressureDemand"]);
    EXPECT_NE(reading.text.find("Supply " + demands), std::string::npos) << demands;
    const nlohmann::json& sound = view["sound"];
    const struct {
      const char* label;
      const char* member;
    } rows[] = {{"Supply", "supply"}, {"Outdoor", "outdoor"}, {"Extract", "extract"},
                {"Exhaust", "exhaust"}};
    for (const auto& row : rows) {
      const std::string cells =
          Row(row.label, sound[row.member], sound["connectionTotalsA"][row.member]);
      EXPECT_NE(reading.text.find(cells), std::string::npos) << cells;
    }
    const std::string surroundings = Row("Surroundings", sound["surroundings"], sound["totalA"]);
    EXPECT_NE(reading.text.find(surroundings), std::string::npos) << surroundings;
  }
  // The export document the report is made from is not left behind.
  EXPECT_EQ(DirectoryEntries(std::getenv("TMPDIR"), "korrin-export-", ""), Strings{});
}

TEST_F(ReportCommandTest, NoProductNoReportAndTheEarlierFileStays) {
  const std::string dir = MakeTempDir("report-refused");
  const std::string earlier = dir + "/earlier.pdf";
  WriteFile(earlier, "earlier");
  const ProcessResult run = Run({"ahu", "--supply-flow", "150", "--report", earlier});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("no product is selected for these inputs, so no report was written"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(ReadFile(earlier), "earlier");
  EXPECT_EQ(DirectoryEntries(dir), Strings{"earlier.pdf"});
}

}  // namespace
}  // namespace korrin_test
