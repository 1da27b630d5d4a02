// What a user waits for, each figure timed alternately with its floor in one
// run, so that the load of other programs weighs on both alike:
//
// - A change on each page of the browser front-end with its pictures (the
//   fan and sound diagrams of the unit, the model preview of the room-side
//   product), made by the front-end's driver as the server makes it,
//   against the same change as a run of the command line without pictures
//   as a user starts it: a new process of the program with the change and
//   --json, its output thrown away.
// - "Korrin atd --model-preview FILE" against "Korrin atd", both as
//   processes: their time and their peak memory.
//
// Times are processor time (user and system): of the calling thread for a
// page change, of the program (with /usr/bin/time, which reports its peak
// memory) for a process; peak memory is the program's largest resident set. Medians of the alternating runs; ratio is the
// measured median over the floor's. All of it works in the run's private
// settings store on the demo database; each change sets a value other than
// the one stored, so every pass does the work of a change.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "MainUIWin/LibrarySession.h"
#include "MainUIWin/WebDialogs.h"

extern char** environ;

namespace {

// Cost of a run of the program: processor time in microseconds and the
// peak resident set in kilobytes; negative time when it did not end with 0.
struct ProcessCost {
  double microseconds = -1;
  double peakKilobytes = 0;
};

// Runs the program through /usr/bin/time, which reports the peak resident
// set of the program alone: a child of this process would carry this
// process's own peak into its count when it starts.
ProcessCost RunProgram(const std::vector<std::string>& arguments) {
  const std::string program = korrin_bench::ProgramDirectory() + "/Korrin";
  const std::string peakFile = korrin_bench::BenchDirectory() + "/peak";
  std::vector<std::string> command = {"/usr/bin/time", "-f", "%M", "-o", peakFile, program};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : command) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  ProcessCost cost;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return cost;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return cost;
  }
  // The time of the program and of the small reporter together.
  const auto micro = [](const timeval& t) { return t.tv_sec * 1e6 + t.tv_usec; };
  cost.microseconds = micro(usage.ru_utime) + micro(usage.ru_stime);
  std::ifstream peak(peakFile);
  peak >> cost.peakKilobytes;
  return cost;
}

double ThreadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The front-end's library object and the page driver, as "Korrin ui" makes
// them.
class PageSession {
 public:
  PageSession() : workDirectory_(korrin_bench::BenchDirectory() + "/ui") {
    StartReportRelay();
    mkdir(workDirectory_.c_str(), 0700);
    if (session_.library() != nullptr) LibrarySession::ShareLibrary(session_.library());
  }
  ~PageSession() { LibrarySession::ShareLibrary(nullptr); }
  PageSession(const PageSession&) = delete;
  PageSession& operator=(const PageSession&) = delete;

  bool ready() const { return session_.library() != nullptr; }
  WebDialogDriver& driver() { return driver_; }

 private:
  std::string workDirectory_;
  LibrarySession session_;
  WebDialogDriver driver_{session_.library(), workDirectory_};
};

struct PageCase {
  const char* dialog;
  std::vector<WebChanges> setUp;  // makes the page show a product with pictures
  const char* option;             // the change timed, between two values
  const char* values[2];
};

const PageCase kPages[] = {
    {"ahu",
     {{{"supply-flow", "150"}, {"extract-flow", "140"}}, {{"unit", "KORRIN 415 QV"}}},
     "supply-flow",
     {"150", "160"}},
    {"atd", {{{"supply-flow", "40"}}}, "supply-flow", {"40", "45"}},
    {"cp", {{{"collar-length", "120"}}}, "collar-length", {"120", "130"}},
    {"box", {{{"orientation", "left"}}}, "orientation", {"left", "right"}},
};

// Argument 0: the page (ahu, atd, cp, box).
void BM_PageChangeWithPicturesVsCommand(benchmark::State& state) {
  const PageCase& page = kPages[state.range(0)];
  const WebDialog* dialog = FindWebDialog(page.dialog);
  PageSession session;
  if (!session.ready() || dialog == nullptr) {
    state.SkipWithError("no library object");
    return;
  }
  nlohmann::json answer;
  for (const WebChanges& changes : page.setUp) answer = session.driver().Change(*dialog, changes);
  if (answer.value("pictures", nlohmann::json::object()).size() != dialog->pictures.size()) {
    state.SkipWithError(("the page shows no pictures: " + answer.dump()).c_str());
    return;
  }
  std::vector<double> pageTimes, commandTimes;
  int round = 0;
  for (auto _ : state) {
    // The page sets one value over the other, the command the other over
    // the one, and the two swap every round: the page's passes alternate
    // between the two values, so a picture that shows the value is drawn
    // anew each time instead of being served from the pass before.
    const std::string& pageValue = page.values[round % 2];
    const std::string& commandValue = page.values[(round + 1) % 2];
    ++round;
    const double start = ThreadMicroseconds();
    answer = session.driver().Change(*dialog, {{page.option, pageValue}});
    const double end = ThreadMicroseconds();
    const ProcessCost command =
        RunProgram({page.dialog, std::string("--") + page.option + "=" + commandValue, "--json"});
    if (answer.value("status", -1) != 0 ||
        answer.value("pictures", nlohmann::json::object()).size() != dialog->pictures.size() ||
        command.microseconds < 0) {
      state.SkipWithError("a change failed or drew no pictures");
      return;
    }
    pageTimes.push_back(end - start);
    commandTimes.push_back(command.microseconds);
  }
  const double pageMedian = korrin_bench::Median(pageTimes);
  const double commandMedian = korrin_bench::Median(commandTimes);
  state.counters["page_us"] = pageMedian;
  state.counters["command_us"] = commandMedian;
  state.counters["ratio"] = commandMedian > 0 ? pageMedian / commandMedian : 0;
  state.SetLabel(std::string(page.dialog) + " " + page.option);
}
BENCHMARK(BM_PageChangeWithPicturesVsCommand)
    ->ArgName("page")
    ->DenseRange(0, 3)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

void BM_AtdModelPreviewVsPlain(benchmark::State& state) {
  const std::string picture = korrin_bench::BenchDirectory() + "/atd-preview.png";
  std::vector<double> previewTimes, plainTimes, previewPeaks, plainPeaks;
  for (auto _ : state) {
    const ProcessCost preview = RunProgram({"atd", "--model-preview", picture});
    const ProcessCost plain = RunProgram({"atd"});
    if (preview.microseconds < 0 || plain.microseconds < 0) {
      state.SkipWithError("Korrin atd failed");
      return;
    }
    previewTimes.push_back(preview.microseconds);
    plainTimes.push_back(plain.microseconds);
    previewPeaks.push_back(preview.peakKilobytes);
    plainPeaks.push_back(plain.peakKilobytes);
  }
  const double previewTime = korrin_bench::Median(previewTimes);
  const double plainTime = korrin_bench::Median(plainTimes);
  const double previewPeak = korrin_bench::Median(previewPeaks);
  const double plainPeak = korrin_bench::Median(plainPeaks);
  state.counters["preview_us"] = previewTime;
  state.counters["plain_us"] = plainTime;
  state.counters["time_ratio"] = plainTime > 0 ? previewTime / plainTime : 0;
  state.counters["preview_peak_kB"] = previewPeak;
  state.counters["plain_peak_kB"] = plainPeak;
  state.counters["peak_ratio"] = plainPeak > 0 ? previewPeak / plainPeak : 0;
}
BENCHMARK(BM_AtdModelPreviewVsPlain)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
