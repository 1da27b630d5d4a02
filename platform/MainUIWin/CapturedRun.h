// Runs a command of the front-end inside this process with what it writes
// to stdout and stderr caught, for the browser front-end, which shows both
// on its page instead of a terminal.
//
// The output is caught at the file descriptors, so it covers every writer
// of the process while the command runs: the caller makes sure that no other
// thread writes to stdout or stderr meanwhile and that one command runs at a
// time.
#ifndef KORRIN_MAINUIWIN_CAPTUREDRUN_H_
#define KORRIN_MAINUIWIN_CAPTUREDRUN_H_

#include <functional>
#include <string>
#include <vector>

struct CapturedRun {
  int status = 0;   // the command's exit code
  std::string out;  // what it wrote to stdout
  std::string err;  // what it wrote to stderr
};

// Runs arguments (a command line after the program name) as the program
// would. When the output cannot be caught (no file descriptors left), the
// command is not run: status 1 and err says why.
CapturedRun RunCaptured(const std::vector<std::string>& arguments);

// The same for any work of the front-end that writes to stdout or stderr;
// status is what work returns.
CapturedRun CaptureOutput(const std::function<int()>& work);

#endif  // KORRIN_MAINUIWIN_CAPTUREDRUN_H_
