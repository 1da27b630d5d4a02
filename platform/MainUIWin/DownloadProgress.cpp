/*
 * Turns the library's download reports into one terminal line that is redrawn in place. The
 * library calls ReportToBar for each (received, total) report and EndBarLine before a message, and
 * both forward to the DownloadProgressBar registered as context. That bar formats the report with
 * FormatDownloadProgress and keeps the last printed line in shown_. The hooks are set in the
 * constructor and cleared in the destructor.
 */
#include "MainUIWin/DownloadProgress.h"

#include <unistd.h>

#include "Dialogs/ProductDatabase.h"
#include "MainUIWin/LibrarySession.h"

namespace {

const int kBarCells = 10;
const double kBytesPerMegabyte = 1000000.0;

std::string Megabytes(int64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f MB", static_cast<double>(bytes) / kBytesPerMegabyte);
  return text;
}

void ReportToBar(void* context, int64_t received, int64_t total) {
  static_cast<DownloadProgressBar*>(context)->Draw(received, total);
}

void EndBarLine(void* context) { static_cast<DownloadProgressBar*>(context)->EndLine(); }

}  // namespace

const char kWaitingForPortal[] = "waiting for the update portal ...";

std::string FormatDownloadProgress(int64_t received, int64_t total) {
  if (received < 0) received = 0;
  if (received == 0 && total <= 0) return kWaitingForPortal;
  if (total <= 0) return Megabytes(received);
  // A server may send more than it announced; the bar stops at full.
  int percent = 100;
  if (total > 0 && received < total) {
    percent = static_cast<int>(static_cast<double>(received) * 100.0 / static_cast<double>(total));
  }
  // Rounds up, so any started tenth fills a cell: 42% gives (420 + 99) / 100 = 5 cells, 0% gives
  // none and 100% gives all ten.
  const int cells = (percent * kBarCells + 99) / 100;
  std::string bar = "[" + std::string(cells, '#') + std::string(kBarCells - cells, ' ') + "]";
  char tail[64];
  std::snprintf(tail, sizeof(tail), " %3d%% ", percent);
  return bar + tail + Megabytes(received) + " / " + Megabytes(total);
}

DownloadProgressBar::DownloadProgressBar(std::FILE* out)
    : out_(out != nullptr && isatty(fileno(out)) ? out : nullptr) {
  if (out_ == nullptr) return;
  SetDatabaseDownloadProgress(ReportToBar, this);
  SetBeforeMessageHook(EndBarLine, this);
}

DownloadProgressBar::~DownloadProgressBar() {
  if (out_ == nullptr) return;
  SetDatabaseDownloadProgress(nullptr, nullptr);
  SetBeforeMessageHook(nullptr, nullptr);
  EndLine();
}

void DownloadProgressBar::EndLine() {
  if (out_ == nullptr || shown_.empty()) return;
  std::fputc('\n', out_);
  std::fflush(out_);
  shown_.clear();
}

void DownloadProgressBar::Draw(int64_t received, int64_t total) {
  if (out_ == nullptr) return;
  const std::string line = FormatDownloadProgress(received, total);
  // Reports that format to the same text, such as the same percent and the same tenth of a
  // megabyte, cause no write.
  if (line == shown_) return;
  // Blanks wipe what a longer line before left behind.
  std::string padded = line;
  if (shown_.size() > padded.size()) padded.append(shown_.size() - padded.size(), ' ');
  std::fprintf(out_, "\r%s", padded.c_str());
  std::fflush(out_);
  shown_ = line;
}
