// The printable selection report: an A4 PDF made of blocks in reading
// order (a title, headings, label and value lines, tables, monospaced
// text and pictures), laid out top to bottom over as many pages as they
// need. Texts stay text in the PDF (searchable, copyable); pictures are
// painted from the Cairo surface they come in, so a recording surface of a
// diagram stays vector graphics.
//
// The writer computes nothing: every text is printed as given, so the
// caller decides every value and its rounding.
#ifndef KORRIN_OUTPUTLIB_REPORTWRITER_H_
#define KORRIN_OUTPUTLIB_REPORTWRITER_H_

#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

namespace output {

enum class ReportBlockKind { kTitle, kHeading, kLines, kTable, kText, kPicture };

struct ReportBlock {
  ReportBlockKind kind = ReportBlockKind::kText;
  std::string text;  // title, heading; a picture's caption
  // kLines: label and value; long values wrap in the value column.
  std::vector<std::pair<std::string, std::string>> lines;
  // kTable: the first row is the header; the first column is the widest.
  // kText: one monospaced line each (rows[i][0]).
  std::vector<std::vector<std::string>> rows;
  // kPicture: borrowed; its size in its own units (pixels), scaled down to
  // the page's width and to a height at which two fit on a page, never up.
  cairo_surface_t* picture = nullptr;
  double width = 0;
  double height = 0;
};

// A4 in PostScript points.
const double kReportPageWidth = 595.28;
const double kReportPageHeight = 841.89;

// The PDF of blocks; footer is printed at the foot of every page together
// with the page number. False with *error when Cairo fails (the reason).
bool WriteReport(const std::vector<ReportBlock>& blocks, const std::string& footer,
                 std::string* bytes, std::string* error);

}  // namespace output

#endif  // KORRIN_OUTPUTLIB_REPORTWRITER_H_
