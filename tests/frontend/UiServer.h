// "Korrin ui" as a child process of a test: started with the test's
// environment and private temporary directory, ended by the test, and ended
// for it (killed when it does not end) when the test fails on the way.
#ifndef KORRIN_TESTS_FRONTEND_UISERVER_H_
#define KORRIN_TESTS_FRONTEND_UISERVER_H_

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace korrin_test {

class UiServer {
 public:
  UiServer() = default;
  ~UiServer() { Stop(); }
  UiServer(const UiServer&) = delete;
  UiServer& operator=(const UiServer&) = delete;

  // Starts "Korrin ui" with the arguments after "ui", the environment and
  // TMPDIR set to workDirectory; its standard error goes to errorFile (when
  // not ""). False when it prints no address within ten seconds; the
  // process is still ended by Stop() or the destructor then.
  bool Start(const std::vector<std::pair<std::string, std::string>>& environment,
             const std::string& workDirectory, const std::vector<std::string>& arguments = {},
             const std::string& errorFile = "");

  // Ends it as Ctrl+C does; its exit code (-1 when a signal ended it). One
  // that has not ended after twenty seconds is killed.
  int Stop();
  // Sends signal to it.
  void Signal(int signal) const;
  // Waits at most seconds for it to end: its exit code, -1 when a signal
  // ended it, -2 when it still runs (it is then killed) or was not started.
  int WaitForExit(double seconds);

  pid_t pid() const { return pid_; }
  int port() const { return port_; }
  // "/<token>/"
  const std::string& base() const { return base_; }
  // What /proc says of its memory: VmRSS or VmHWM, in bytes; -1 if unknown.
  long long MemoryBytes(const char* field) const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string base_;
};

}  // namespace korrin_test

#endif  // KORRIN_TESTS_FRONTEND_UISERVER_H_
