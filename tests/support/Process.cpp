/*
 * Forks a child that writes its standard output and error into files in a fresh temporary
 * directory, adds the extra environment and execs the program. The parent polls for the child's
 * end until the time limit, kills it if it runs past, then reads both files into the result. A
 * child that cannot open its files or exec ends with 127; a failed fork skips the wait, so
 * exitCode stays -1.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/FileModes.h"
#include "support/TestEnvironment.h"

namespace korrin_test {

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::pair<std::string, std::string>>& environment,
                         const ProcessOptions& options) {
  ProcessResult result;
  std::string dir = MakeTempDir("process");
  std::string outPath = dir + "/stdout";
  std::string errPath = dir + "/stderr";
  pid_t child = fork();
  if (child == 0) {
    const std::string& outTarget =
        options.standardOutput.empty() ? outPath : options.standardOutput;
    int out = open(outTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit keeps the child from running the parent's exit handlers and flushing its copied stdio
    // buffers.
    if (out < 0 || err < 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    // Done after the files are open, so only the exec'd program loses the overrides.
    if (options.obeyFileModes) GiveUpFileOverridesForChild();
    // Changes only the child's copy of the environment, which execv passes on.
    for (const auto& variable : environment) setenv(variable.first.c_str(), variable.second.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  bool killed = false;
  if (child > 0) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options.timeLimitSeconds);
    // Polled: a few milliseconds at first, so short runs stay short.
    auto pause = std::chrono::microseconds(200);
    pid_t ended;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(child, SIGKILL);
        killed = true;
        // The blocking wait reaps the killed child.
        ended = waitpid(child, &status, 0);
        break;
      }
      std::this_thread::sleep_for(pause);
      // The pause doubles each round, 200, 400, 800 µs and so on, up to 20 ms.
      pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    // A child ended by a signal, including the kill, leaves exitCode at -1.
    if (ended == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  }
  result.output = ReadFile(outPath);
  result.errors = ReadFile(errPath);
  if (killed) {
    result.errors += "\n(killed after " + std::to_string(options.timeLimitSeconds) + " s)\n";
  }
  return result;
}

}  // namespace korrin_test
