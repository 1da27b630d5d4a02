#include "OutputLib/ReportWriter.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cstdio>

namespace output {

namespace {

const double kMargin = 48;
const double kContentWidth = kReportPageWidth - 2 * kMargin;
const double kFooterSpace = 28;  // kept free at the foot of each page
const double kLabelColumn = 170;
const char kFont[] = "DejaVu Sans";
const char kMonoFont[] = "DejaVu Sans Mono";
const double kMonoSize = 7.5;
// Columns of the monospaced font across the content (an advance of 0.602
// of the size).
const std::size_t kMonoColumns = static_cast<std::size_t>(kContentWidth / (0.602 * kMonoSize));

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Lays the blocks out on the pages of one Cairo PDF surface.
class Layout {
 public:
  Layout(cairo_t* cr, const std::string& footer) : cr_(cr), footer_(footer) {}

  void Begin() { y_ = kMargin; }

  void Finish() { Footer(); }

  // Adds block; next is the block that follows (null at the end): a
  // heading goes to a new page unless the start of next fits below it.
  void Add(const ReportBlock& block, const ReportBlock* next) {
    switch (block.kind) {
      case ReportBlockKind::kTitle:
        Font(kFont, 17, true);
        Room(30);
        Show(kMargin, y_ + 17, block.text);
        y_ += 30;
        break;
      case ReportBlockKind::kHeading:
        Font(kFont, 11.5, true);
        Room(28 + (next != nullptr ? FirstHeight(*next) : 0));
        y_ += 8;
        Show(kMargin, y_ + 11.5, block.text);
        y_ += 15;
        cairo_set_line_width(cr_, 0.6);
        cairo_move_to(cr_, kMargin, y_);
        cairo_line_to(cr_, kMargin + kContentWidth, y_);
        cairo_stroke(cr_);
        y_ += 5;
        break;
      case ReportBlockKind::kLines:
        for (const auto& line : block.lines) Line(line.first, line.second);
        break;
      case ReportBlockKind::kTable:
        Table(block.rows);
        break;
      case ReportBlockKind::kText:
        // Lines wider than the page wrap at a blank (between characters in
        // a word wider than the page), the rest indented to the line's
        // value column, so no text is lost at the right edge.
        Font(kMonoFont, kMonoSize, false);
        for (const auto& row : block.rows) {
          if (row.empty()) continue;
          for (const std::string& line : Wrap(row[0], kContentWidth, ContinuationIndent(row[0]))) {
            Room(kMonoSize + 2.5);
            Show(kMargin, y_ + kMonoSize, line);
            y_ += kMonoSize + 2.5;
          }
        }
        break;
      case ReportBlockKind::kPicture:
        Picture(block);
        break;
    }
  }

 private:
  void Font(const char* family, double size, bool bold) {
    cairo_select_font_face(cr_, family, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
  }

  void Show(double x, double baseline, const std::string& text) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_move_to(cr_, x, baseline);
    cairo_show_text(cr_, text.c_str());
  }

  double TextWidth(const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    return extents.x_advance;
  }

  // Starts a new page unless height fits below the current position.
  void Room(double height) {
    if (y_ + height <= kReportPageHeight - kMargin - kFooterSpace) return;
    Footer();
    cairo_show_page(cr_);
    ++page_;
    y_ = kMargin;
  }

  // The height a block needs before its first break: a picture whole, other
  // blocks their first line.
  double FirstHeight(const ReportBlock& block) const {
    if (block.kind != ReportBlockKind::kPicture) return 26;
    return PictureScale(block) * block.height + (block.text.empty() ? 0 : 14) + 6;
  }

  static double PictureScale(const ReportBlock& block) {
    if (!(block.width > 0) || !(block.height > 0)) return 0;
    const double usable = kReportPageHeight - 2 * kMargin - kFooterSpace;
    // Two pictures with their captions fit on a page under a heading.
    return std::min({1.0, kContentWidth / block.width, (usable - 100) / 2 / block.height});
  }

  // Keeps the caller's font and colour (a page break comes in the middle
  // of a block).
  void Footer() {
    cairo_save(cr_);
    Font(kFont, 7.5, false);
    cairo_set_source_rgb(cr_, 0.35, 0.35, 0.35);
    const double baseline = kReportPageHeight - kMargin + 10;
    cairo_move_to(cr_, kMargin, baseline);
    cairo_show_text(cr_, footer_.c_str());
    const std::string number = std::to_string(page_);
    cairo_move_to(cr_, kMargin + kContentWidth - TextWidth(number), baseline);
    cairo_show_text(cr_, number.c_str());
    cairo_restore(cr_);
  }

  // text in lines no wider than width, every line after the first
  // beginning with indent. Lines break at a blank after some text; a word
  // wider than a line is broken between characters, so every character is
  // kept, in order. Blanks at a break are dropped.
  std::vector<std::string> Wrap(const std::string& text, double width,
                                const std::string& indent = "") {
    std::vector<std::string> lines;
    std::string prefix;  // "" on the first line, indent on the others
    std::size_t begin = 0;
    while (begin < text.size() || lines.empty()) {
      // The longest piece from begin that fits, at least one character.
      std::size_t end = begin;
      std::size_t lastBlank = std::string::npos;
      bool seenText = false;
      while (end < text.size()) {
        std::size_t next = end + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) {
          ++next;
        }
        if (end > begin && TextWidth(prefix + text.substr(begin, next - begin)) > width) break;
        if (text[end] == ' ') {
          if (seenText) lastBlank = end;
        } else {
          seenText = true;
        }
        end = next;
      }
      if (end < text.size() && text[end] != ' ' && lastBlank != std::string::npos) end = lastBlank;
      std::string piece = text.substr(begin, end - begin);
      while (!lines.empty() && !piece.empty() && piece.front() == ' ') piece.erase(0, 1);
      while (!piece.empty() && piece.back() == ' ') piece.pop_back();
      lines.push_back(prefix + piece);
      begin = end;
      while (begin < text.size() && text[begin] == ' ') ++begin;
      prefix = indent;
    }
    return lines;
  }

  // The blanks that line a monospaced line's continuation up under its
  // value: the column after the first run of two or more blanks that
  // follows its label, else four columns in from the line's own indent;
  // never more than half the line.
  static std::string ContinuationIndent(const std::string& line) {
    const std::size_t leading = std::min(line.find_first_not_of(' '), line.size());
    std::size_t column = leading + 4;
    const std::size_t gap = line.find("  ", leading);
    if (gap != std::string::npos) {
      const std::size_t value = line.find_first_not_of(' ', gap);
      if (value != std::string::npos) {
        column = 0;
        for (std::size_t i = 0; i < value; ++i) {
          if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
        }
      }
    }
    return std::string(std::min(column, kMonoColumns / 2), ' ');
  }

  void Line(const std::string& label, const std::string& value) {
    Font(kFont, 9, false);
    const std::vector<std::string> lines = Wrap(value, kContentWidth - kLabelColumn);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Room(12.5);
      if (i == 0) {
        Font(kFont, 9, true);
        Show(kMargin, y_ + 9, label);
        Font(kFont, 9, false);
      }
      Show(kMargin + kLabelColumn, y_ + 9, lines[i]);
      y_ += 12.5;
    }
  }

  void Table(const std::vector<std::vector<std::string>>& rows) {
    if (rows.empty()) return;
    std::size_t columns = 0;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    if (columns == 0) return;
    const double first = columns > 1 ? std::min(120.0, kContentWidth / 3) : kContentWidth;
    const double other = columns > 1 ? (kContentWidth - first) / (columns - 1) : 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      Font(kFont, 8.5, r == 0);
      // A header cell wraps within its column; the other rows keep one line.
      std::vector<std::vector<std::string>> cells;
      std::size_t lines = 1;
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        cells.push_back(r == 0 ? Wrap(rows[r][c], (c == 0 ? first : other) - 6)
                               : std::vector<std::string>{rows[r][c]});
        lines = std::max(lines, cells.back().size());
      }
      const double height = 3.5 + 10 * static_cast<double>(lines);
      Room(height);
      if (r == 0) {
        cairo_set_source_rgb(cr_, 0.9, 0.9, 0.9);
        cairo_rectangle(cr_, kMargin, y_, kContentWidth, height);
        cairo_fill(cr_);
      }
      for (std::size_t c = 0; c < cells.size(); ++c) {
        for (std::size_t l = 0; l < cells[c].size(); ++l) {
          // Numbers line up on the right of their column, names on the left.
          const std::string& cell = cells[c][l];
          const double left = c == 0 ? kMargin : kMargin + first + other * (c - 1);
          const double x = c == 0 ? left + 2 : left + other - 4 - TextWidth(cell);
          Show(x, y_ + 9.5 + 10 * static_cast<double>(l), cell);
        }
      }
      y_ += height;
    }
    y_ += 4;
  }

  void Picture(const ReportBlock& block) {
    if (block.picture == nullptr || !(block.width > 0) || !(block.height > 0)) return;
    const double scale = PictureScale(block);
    const double height = block.height * scale;
    const double caption = block.text.empty() ? 0 : 14;
    Room(height + caption + 6);
    if (caption > 0) {
      Font(kFont, 8.5, true);
      Show(kMargin, y_ + 9, block.text);
      y_ += caption;
    }
    cairo_save(cr_);
    cairo_translate(cr_, kMargin, y_);
    cairo_scale(cr_, scale, scale);
    cairo_rectangle(cr_, 0, 0, block.width, block.height);
    cairo_clip(cr_);
    cairo_set_source_surface(cr_, block.picture, 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
    y_ += height + 6;
  }

  cairo_t* cr_;
  std::string footer_;
  double y_ = kMargin;
  int page_ = 1;
};

}  // namespace

bool WriteReport(const std::vector<ReportBlock>& blocks, const std::string& footer,
                 std::string* bytes, std::string* error) {
  std::string out;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      AppendToString, &out, kReportPageWidth, kReportPageHeight);
  cairo_t* cr = cairo_create(surface);
  Layout layout(cr, footer);
  layout.Begin();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    layout.Add(blocks[i], i + 1 < blocks.size() ? &blocks[i + 1] : nullptr);
  }
  layout.Finish();
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = std::string("the PDF could not be made: ") + cairo_status_to_string(status);
    return false;
  }
  *bytes = std::move(out);
  return true;
}

}  // namespace output
