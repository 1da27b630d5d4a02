// The report writer read back by poppler (a reader from other hands): A4
// pages, every text of the blocks as text (also a picture's, which stays
// vector graphics), long values wrapped rather than cut, and a page break
// where the blocks run past the foot of a page, each page rendered.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "OutputLib/ReportWriter.h"
#include "support/Process.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using output::ReportBlock;
using output::ReportBlockKind;

ReportBlock Block(ReportBlockKind kind, const std::string& text) {
  ReportBlock block;
  block.kind = kind;
  block.text = text;
  return block;
}

// The PDF's text as laid out, with every run of blanks and line ends
// made one blank, its pdfinfo and how many pages pdftoppm rendered.
struct Reading {
  std::string text, info;
  int rendered = 0;
};

Reading Read(const std::vector<ReportBlock>& blocks) {
  std::string bytes, error;
  EXPECT_TRUE(output::WriteReport(blocks, "footer line", &bytes, &error)) << error;
  const std::string dir = MakeTempDir("report-writer");
  const std::string pdf = dir + "/report.pdf";
  WriteFile(pdf, bytes);
  Reading reading;
  const ProcessResult text = RunProcess(KORRIN_PDFTOTEXT_PROGRAM, {"-layout", pdf, "-"});
  EXPECT_EQ(text.exitCode, 0) << text.errors;
  for (char c : text.output) {
    const bool blank = c == ' ' || c == '\n' || c == '\f';
    if (!blank || (!reading.text.empty() && reading.text.back() != ' ')) {
      reading.text.push_back(blank ? ' ' : c);
    }
  }
  reading.info = RunProcess(KORRIN_PDFINFO_PROGRAM, {pdf}).output;
  EXPECT_EQ(RunProcess(KORRIN_PDFTOPPM_PROGRAM, {"-r", "10", "-png", pdf, dir + "/page"}).exitCode,
            0);
  reading.rendered = static_cast<int>(DirectoryEntries(dir, "page", ".png").size());
  return reading;
}

int Pages(const std::string& info) {
  const std::size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

TEST(ReportWriterTest, EveryTextOfTheBlocksIsTextOnA4) {
  std::vector<ReportBlock> blocks = {Block(ReportBlockKind::kTitle, "Auswahlbericht: RDK 16075/10"),
                                     Block(ReportBlockKind::kHeading, "Größe und Maße")};
  ReportBlock lines = Block(ReportBlockKind::kLines, "");
  const std::string longValue =
      "Percent-controlled compact unit with enthalpy exchanger option, mounted under the "
      "ceiling of the plant room with its inspection side to the left and both heaters";
  lines.lines = {{"Product", "KORRIN 415 QV R"}, {"Description", longValue}};
  blocks.push_back(lines);
  ReportBlock table = Block(ReportBlockKind::kTable, "");
  table.rows = {{"Connection", "63 Hz", "Pressure demand of the supply fan (Pa)"},
                {"Supply", "62.0", "-12.75"}};
  blocks.push_back(table);

  // A picture drawn with text onto a recording surface.
  cairo_rectangle_t extents = {0, 0, 400, 300};
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  cairo_t* cr = cairo_create(recording);
  cairo_move_to(cr, 20, 150);
  cairo_set_font_size(cr, 20);
  cairo_show_text(cr, "Operating point 150.00 l/s");
  cairo_destroy(cr);
  ReportBlock picture = Block(ReportBlockKind::kPicture, "Fan diagram");
  picture.picture = recording;
  picture.width = 400;
  picture.height = 300;
  blocks.push_back(picture);

  const Reading reading = Read(blocks);
  cairo_surface_finish(recording);
  cairo_surface_destroy(recording);
  EXPECT_NE(reading.info.find("595.28 x 841.89 pts (A4)"), std::string::npos) << reading.info;
  EXPECT_EQ(Pages(reading.info), 1);
  EXPECT_EQ(reading.rendered, 1);
  for (const std::string& expected :
       {std::string("Auswahlbericht: RDK 16075/10"), std::string("Größe und Maße"),
        std::string("KORRIN 415 QV R"), std::string("Supply 62.0 -12.75"),
        std::string("Operating point 150.00 l/s"), std::string("Fan diagram"),
        std::string("footer line")}) {
    EXPECT_NE(reading.text.find(expected), std::string::npos) << expected << "\n" << reading.text;
  }
  // The long value is wrapped in its column: every word is there, in order.
  EXPECT_NE(reading.text.find("Description " + longValue), std::string::npos) << reading.text;
}

TEST(ReportWriterTest, BlocksPastTheFootOfAPageGoOnTheNext) {
  ReportBlock text = Block(ReportBlockKind::kText, "");
  for (int i = 1; i <= 200; ++i) text.rows.push_back({"results line " + std::to_string(i)});
  const Reading reading = Read({Block(ReportBlockKind::kHeading, "Results"), text});
  const int pages = Pages(reading.info);
  EXPECT_GE(pages, 2);
  EXPECT_EQ(reading.rendered, pages);
  EXPECT_NE(reading.text.find("results line 1 "), std::string::npos);
  EXPECT_NE(reading.text.find("results line 200"), std::string::npos);
}

// Every character of text but its blanks, in order.
std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

TEST(ReportWriterTest, MonospacedLinesWiderThanThePageWrapAndLoseNothing) {
  // A results line of a label, a value of many words and one word wider
  // than the page, which can only be broken between its characters.
  const std::string words =
      "RDK 16075/10, Distribution box 160/10 / Verteilerkasten 160/10, Outlets on the front or "
      "the back face / Abgänge vorn oder hinten, P3 delivered plugged / P3 verschlossen geliefert";
  std::string word;
  for (int i = 0; i < 20; ++i) word += "Größe" + std::to_string(i) + "_";
  ReportBlock text = Block(ReportBlockKind::kText, "");
  text.rows = {{"     Device          " + words + " " + word + " end"}};
  const Reading reading = Read({text});
  // Broken at blanks, the words read in order with one blank between.
  EXPECT_NE(reading.text.find("Device " + words + " "), std::string::npos) << reading.text;
  EXPECT_NE(WithoutBlanks(reading.text).find(WithoutBlanks(words + word + "end")),
            std::string::npos)
      << reading.text;
}

}  // namespace
}  // namespace korrin_test
