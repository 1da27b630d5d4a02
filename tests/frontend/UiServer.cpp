/*
 * Runs "Korrin ui" as a forked child whose standard output is a pipe, and reads that pipe only
 * until the first line, which must name the served address. Start() fills pid_, port_ and base_
 * from that line; Signal(), WaitForExit(), Stop() and MemoryBytes() then act on pid_.
 * WaitForExit() sets pid_ to -1 once the child has been reaped or killed, so a later Stop() or the
 * destructor does nothing.
 */
#include "frontend/UiServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/TestEnvironment.h"

namespace korrin_test {

bool UiServer::Start(const std::vector<std::pair<std::string, std::string>>& environment,
                     const std::string& workDirectory, const std::vector<std::string>& arguments,
                     const std::string& errorFile) {
  int out[2];
  if (pipe(out) != 0) return false;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    if (!errorFile.empty()) {
      const int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (errors >= 0) dup2(errors, STDERR_FILENO);
    }
    for (const auto& variable : environment) {
      setenv(variable.first.c_str(), variable.second.c_str(), 1);
    }
    setenv("TMPDIR", workDirectory.c_str(), 1);
    const std::string program = ProgramDir() + "/Korrin";
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("ui")};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; _exit ends the child at once, without flushing the stdio
    // buffers it copied from the test.
    _exit(127);
  }
  // The parent drops its write end before reading, so that read() sees end of file (got 0) when
  // the child exits without printing a line.
  close(out[1]);
  if (pid_ < 0) {
    close(out[0]);
    return false;
  }
  std::string line;
  pollfd wait = {out[0], POLLIN, 0};
  // Reads until a newline arrives, the pipe ends, or ten seconds pass without data.
  while (line.find('\n') == std::string::npos && poll(&wait, 1, 10000) > 0) {
    char buffer[256];
    const ssize_t got = read(out[0], buffer, sizeof(buffer));
    if (got <= 0) break;
    line.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  // "Korrin: the dialogs are at http://127.0.0.1:<port>/<token>/"
  const std::string lead = "http://127.0.0.1:";
  const std::size_t at = line.find(lead);
  if (at == std::string::npos) return false;
  const std::size_t slash = line.find('/', at + lead.size());
  if (slash == std::string::npos) return false;
  port_ = std::atoi(line.substr(at + lead.size(), slash - at - lead.size()).c_str());
  base_ = line.substr(slash, line.find('\n', slash) - slash);
  return port_ > 0;
}

void UiServer::Signal(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

int UiServer::WaitForExit(double seconds) {
  if (pid_ <= 0) return -2;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  for (;;) {
    // WNOHANG makes each check return at once, so the deadline can be tested every 10 ms.
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_ || ended < 0) break;
    if (std::chrono::steady_clock::now() >= until) {
      kill(pid_, SIGKILL);
      // Reaps the killed child so that it does not remain a zombie.
      waitpid(pid_, &status, 0);
      pid_ = -1;
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int UiServer::Stop() {
  if (pid_ <= 0) return -1;
  Signal(SIGINT);
  return WaitForExit(20);
}

long long UiServer::MemoryBytes(const char* field) const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  const std::string lead = std::string(field) + ":";
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, lead.size(), lead) == 0) {
      return std::atoll(line.c_str() + lead.size()) * 1024;  // "   1234 kB"
    }
  }
  return -1;
}

}  // namespace korrin_test
