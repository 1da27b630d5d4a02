// Runs a program as a child process and collects its exit status and
// output, for tests of whole programs.
#ifndef KORRIN_TESTS_SUPPORT_PROCESS_H_
#define KORRIN_TESTS_SUPPORT_PROCESS_H_

#include <string>
#include <utility>
#include <vector>

namespace korrin_test {

struct ProcessResult {
  int exitCode = -1;  // the exit status, or -1 when the child did not exit normally
  std::string output;  // standard output
  std::string errors;  // standard error
};

// How a child runs beyond its arguments and environment.
struct ProcessOptions {
  // A file that takes the standard output instead of the capture (such as
  // "/dev/full"); output is then "".
  std::string standardOutput;
  // The child obeys file permission bits even when the tests run as root.
  bool obeyFileModes = false;
  // Seconds the child may run before it is killed (exit code -1, and a line
  // saying so added to errors). Generous: it is there so that a child that
  // hangs never outlives its test, not to time anything.
  int timeLimitSeconds = 600;
};

// Runs program with arguments (argv[1..]) and extra environment variables
// (name, value) added to this process's environment, and waits for it to
// end, at most options.timeLimitSeconds.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::pair<std::string, std::string>>& environment = {},
                         const ProcessOptions& options = ProcessOptions());

}  // namespace korrin_test

#endif  // KORRIN_TESTS_SUPPORT_PROCESS_H_
