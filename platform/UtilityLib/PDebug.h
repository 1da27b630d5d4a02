// Debug reports: errors and warnings with their source name, line and
// function. A report goes to the destinations its log mode selects (stderr,
// the log file) and to an installed sink; its result bits tell the caller
// what to do next: bit 1 (value 2) asks the caller to call DebugBreak.
#ifndef KORRIN_UTILITYLIB_PDEBUG_H_
#define KORRIN_UTILITYLIB_PDEBUG_H_

#include <functional>
#include <string>

struct PDebugReport {
  enum Kind { kError = 0, kWarning = 1, kInfo = 2, kTrace = 3 };
  Kind kind;
  std::string message;
  std::string source;
  int line;
  std::string function;
};

class PDebug {
 public:
  // Result bit that asks the caller to call DebugBreak.
  static constexpr int kBreakBit = 2;

  static int Error(const char* message, const char* source, int line, const char* function);
  static int Error(const std::string& message, const char* source, int line, const char* function);
  static int Warning(const char* message, const char* source, int line, const char* function);
  static int Warning(const std::string& message, const char* source, int line,
                     const char* function);

  // printf-style formatting into a string of any length.
  static std::string FormatOutputString(const char* format, ...)
      __attribute__((format(printf, 1, 2)));

  // Always false: a report block runs once.
  static bool DoInDefine();

  // Destination masks for errors, warnings, information and trace reports.
  // Bits: 0x0001 stderr, 0x0080 log file, 0x1000 source and line in the text.
  static void SetLogMode(unsigned errorMode, unsigned warningMode, unsigned infoMode,
                         unsigned traceMode);

  // The log file (default: $XDG_STATE_HOME/Korrin/Korrin.log, where
  // XDG_STATE_HOME defaults to ~/.local/state). An empty path switches the
  // file off.
  static void SetLogFile(const std::string& path);
  static std::string LogFile();

  // A sink sees every report whatever the log mode; its return value becomes
  // the report's result. Returns the previous sink. An empty sink removes it.
  using Sink = std::function<int(const PDebugReport&)>;
  static Sink SetSink(Sink sink);
};

#endif  // KORRIN_UTILITYLIB_PDEBUG_H_
