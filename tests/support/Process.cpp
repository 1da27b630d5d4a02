#include "support/Process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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
    if (out < 0 || err < 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    if (options.obeyFileModes) GiveUpFileOverridesForChild();
    for (const auto& variable : environment) setenv(variable.first.c_str(), variable.second.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  result.output = ReadFile(outPath);
  result.errors = ReadFile(errPath);
  return result;
}

}  // namespace korrin_test
