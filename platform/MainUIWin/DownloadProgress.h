// The progress of a product database download on the command line: a bar
// redrawn in place on a terminal, nothing when the output goes elsewhere.
#ifndef KORRIN_MAINUIWIN_DOWNLOADPROGRESS_H_
#define KORRIN_MAINUIWIN_DOWNLOADPROGRESS_H_

#include <cstdint>
#include <cstdio>
#include <string>

// One progress line without line end, e.g. "[#####     ]  42% 1.2 MB / 2.9 MB"
// for 1.2 of 2.9 MB (1 MB = 1000000 bytes). A bar cell is filled for every
// started tenth. total < 0 (size not announced): "1.2 MB". Nothing received
// and no size announced yet: kWaitingForPortal.
extern const char kWaitingForPortal[];
std::string FormatDownloadProgress(int64_t received, int64_t total);

// Draws the progress of the portal downloads that the library makes while
// it lives (SetDatabaseDownloadProgress of the library), on out when out is
// a terminal: each report rewrites the line after a '\r'. The line is ended
// when the object goes, and before any message of the front-end
// (EndProgressLine).
class DownloadProgressBar {
 public:
  explicit DownloadProgressBar(std::FILE* out);
  ~DownloadProgressBar();
  DownloadProgressBar(const DownloadProgressBar&) = delete;
  DownloadProgressBar& operator=(const DownloadProgressBar&) = delete;

  // Draws the line for one report; nothing when out is not a terminal.
  void Draw(int64_t received, int64_t total);
  // Ends the line on the screen, if any; the next report starts a new one.
  void EndLine();

 private:
  std::FILE* out_;
  std::string shown_;  // the line on the screen now, "" before the first
};

#endif  // KORRIN_MAINUIWIN_DOWNLOADPROGRESS_H_
