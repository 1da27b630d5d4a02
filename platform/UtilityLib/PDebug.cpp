// Debug reports: formatting, the log destinations and the sink.
#include "UtilityLib/PDebug.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "UtilityLib/WholeFile.h"
#include "UtilityLib/XdgPaths.h"

namespace {

const unsigned kToStderr = 0x0001;
const unsigned kToLogFile = 0x0080;
const unsigned kWithLocation = 0x1000;

const char* const kKindNames[] = {"error", "warning", "info", "trace"};

struct ReportState {
  std::mutex mutex;
  // Destination masks by PDebugReport::Kind.
  unsigned modes[4] = {kToStderr | kWithLocation, kToStderr | kWithLocation, 0, 0};
  bool logFileChosen = false;  // false: the default path, worked out per write
  std::string logFile;         // the chosen path; empty: no log file
  PDebug::Sink sink;
};

// Built on first use and never destroyed, so reports work during static
// initialisation and destruction of other objects.
ReportState& State() {
  alignas(ReportState) static unsigned char storage[sizeof(ReportState)];
  static ReportState* state = new (storage) ReportState;
  return *state;
}

std::string DefaultLogFile() {
  return korrin_util::XdgBaseDirectory("XDG_STATE_HOME", ".local/state") + "/Korrin/Korrin.log";
}

std::string CurrentLogFile(const ReportState& state) {
  return state.logFileChosen ? state.logFile : DefaultLogFile();
}

// "Korrin warning: <message> [<source>:<line> <function>]"; the location part
// only when the mode asks for it.
std::string FormatReport(const PDebugReport& report, bool withLocation) {
  std::string text = "Korrin ";
  text += kKindNames[report.kind];
  text += ": ";
  text += report.message;
  if (withLocation && (!report.source.empty() || !report.function.empty())) {
    text += " [";
    text += report.source.empty() ? "?" : report.source;
    text += ":" + std::to_string(report.line);
    if (!report.function.empty()) text += " " + report.function;
    text += "]";
  }
  return text;
}

// Appends one line to the log file with its time and process id. Any failure
// is silent: a report must never fail because its log cannot be written.
void AppendToLog(const std::string& path, const std::string& text) {
  if (path.empty()) return;
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 && errno == ENOENT && korrin_util::MakeDirectories(korrin_util::DirectoryOf(path))) {
    fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  }
  if (fd < 0) return;
  char stamp[32];
  std::time_t now = std::time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %H:%M:%S", &local);
  // One write per line keeps lines of concurrent processes whole.
  const std::string line =
      std::string(stamp) + " [" + std::to_string(getpid()) + "] " + text + "\n";
  WriteWholeBuffer(fd, line.data(), line.size());
  close(fd);
}

int Report(PDebugReport::Kind kind, std::string message, const char* source, int line,
           const char* function) {
  PDebugReport report{kind, std::move(message), source != nullptr ? source : "", line,
                      function != nullptr ? function : ""};
  ReportState& state = State();
  PDebug::Sink sink;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    unsigned mode = state.modes[kind];
    if (mode & (kToStderr | kToLogFile)) {
      std::string text = FormatReport(report, (mode & kWithLocation) != 0);
      if (mode & kToStderr) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
      }
      if (mode & kToLogFile) AppendToLog(CurrentLogFile(state), text);
    }
    sink = state.sink;
  }
  // The sink runs outside the lock so that it may report in turn.
  return sink ? sink(report) : 0;
}

}  // namespace

int PDebug::Error(const char* message, const char* source, int line, const char* function) {
  return Report(PDebugReport::kError, message != nullptr ? message : "(null)", source, line,
                function);
}

int PDebug::Error(const std::string& message, const char* source, int line, const char* function) {
  return Report(PDebugReport::kError, message, source, line, function);
}

int PDebug::Warning(const char* message, const char* source, int line, const char* function) {
  return Report(PDebugReport::kWarning, message != nullptr ? message : "(null)", source, line,
                function);
}

int PDebug::Warning(const std::string& message, const char* source, int line,
                    const char* function) {
  return Report(PDebugReport::kWarning, message, source, line, function);
}

std::string PDebug::FormatOutputString(const char* format, ...) {
  if (format == nullptr) return std::string();
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string text;
  if (length > 0) {
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), static_cast<std::size_t>(length));
  }
  va_end(args);
  return text;
}

bool PDebug::DoInDefine() { return false; }

void PDebug::SetLogMode(unsigned errorMode, unsigned warningMode, unsigned infoMode,
                        unsigned traceMode) {
  ReportState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.modes[PDebugReport::kError] = errorMode;
  state.modes[PDebugReport::kWarning] = warningMode;
  state.modes[PDebugReport::kInfo] = infoMode;
  state.modes[PDebugReport::kTrace] = traceMode;
}

void PDebug::SetLogFile(const std::string& path) {
  ReportState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.logFileChosen = true;
  state.logFile = path;
}

std::string PDebug::LogFile() {
  ReportState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return CurrentLogFile(state);
}

PDebug::Sink PDebug::SetSink(Sink sink) {
  ReportState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  std::swap(state.sink, sink);
  return sink;
}
