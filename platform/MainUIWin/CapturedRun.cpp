#include "MainUIWin/CapturedRun.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "MainUIWin/Commands.h"
#include "MainUIWin/LibrarySession.h"
#include "UtilityLib/WholeFile.h"

namespace {

// What one command writes: its JSON and messages, far below this.
const std::size_t kLargestOutput = 64 * 1024 * 1024;

// An anonymous in-memory file that one of the standard descriptors points
// at while a command runs; the previous descriptor is kept to be put back.
class Redirect {
 public:
  Redirect(int target, const char* name) : target_(target) {
    file_ = memfd_create(name, MFD_CLOEXEC);
    if (file_ < 0) return;
    saved_ = dup(target_);
    if (saved_ < 0 || dup2(file_, target_) < 0) Close();
  }
  ~Redirect() { Close(); }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

  bool ok() const { return file_ >= 0 && saved_ >= 0; }

  // Puts the original descriptor back and answers what was written.
  std::string Finish() {
    std::string text, problem;
    if (!ok()) return text;
    dup2(saved_, target_);
    if (lseek(file_, 0, SEEK_SET) == 0) ReadToEnd(file_, kLargestOutput, &text, &problem);
    Close();
    return text;
  }

 private:
  void Close() {
    if (saved_ >= 0) {
      dup2(saved_, target_);
      close(saved_);
    }
    if (file_ >= 0) close(file_);
    saved_ = file_ = -1;
  }

  int target_;
  int file_ = -1;
  int saved_ = -1;
};

}  // namespace

CapturedRun CaptureOutput(const std::function<int()>& work) {
  CapturedRun run;
  std::fflush(stdout);
  std::fflush(stderr);
  Redirect out(STDOUT_FILENO, "korrin-stdout");
  Redirect err(STDERR_FILENO, "korrin-stderr");
  if (!out.ok() || !err.ok()) {
    const int cause = errno;
    out.Finish();
    err.Finish();
    run.status = kExitFailure;
    run.err = std::string("the command's output cannot be caught: ") + std::strerror(cause);
    return run;
  }
  std::clearerr(stdout);
  run.status = work();
  std::fflush(stdout);
  std::fflush(stderr);
  std::clearerr(stdout);
  run.out = out.Finish();
  run.err = err.Finish();
  return run;
}

CapturedRun RunCaptured(const std::vector<std::string>& arguments) {
  return CaptureOutput([&arguments] {
    // Each command is judged on its own, as a run of the program is.
    StartReportRelay();
    return RunFrontEndCommand(arguments);
  });
}
