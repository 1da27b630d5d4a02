/*
 * Runs the Python test portal as a child process and talks to it only through files in its own
 * directory. When the server listens it writes its port there; it also reads config.json for how
 * to answer, serves files/ and logs requests to requests.log. Start must succeed before BaseUrl,
 * Configure, PublishFile or Requests mean anything. SharedPortal keeps one server per test
 * program, and a gtest environment deletes it, which stops the child, after all tests have run.
 */
#include "support/TestPortal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

// How long the server may take to make its certificate and listen.
const auto kStartLimit = std::chrono::seconds(30);

std::string ServerScript() {
  // KORRIN_SOURCE_DIR comes from the build, so the script is found in the source tree wherever the
  // tests run.
  return std::string(KORRIN_SOURCE_DIR) + "/tests/portal/server/portal.py";
}

// Writes through a new file and a rename, so the server never reads half
// a configuration.
void ReplaceFile(const std::string& path, const std::string& bytes) {
  WriteFile(path + ".new", bytes);
  std::rename((path + ".new").c_str(), path.c_str());
}

}  // namespace

bool TestPortal::Start(std::string* error) {
  directory_ = MakeTempDir("portal");
  const std::string script = ServerScript();
  // The parent's pid goes to the server as --parent; it is formatted before fork, like the other
  // arguments, so the child only has to exec.
  const std::string parent = std::to_string(getpid());
  pid_ = fork();
  if (pid_ < 0) {
    *error = "fork failed";
    return false;
  }
  if (pid_ == 0) {
    execlp("python3", "python3", script.c_str(), "--dir", directory_.c_str(), "--parent",
           parent.c_str(), static_cast<char*>(nullptr));
    // Reached only when exec fails; _exit ends the child without running the parent's atexit
    // handlers or test teardown.
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // WNOHANG makes this a check, not a wait. A child that has already exited means the start
    // failed, and clearing pid_ keeps Stop from signalling a reaped process.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      *error = "the test portal ended at start-up (python3 and openssl are needed)";
      return false;
    }
    const std::string port = ReadFile(directory_ + "/port");
    // The port file appears once the server listens; atoi parses it, and a value of 0 or less
    // counts as a failed start.
    if (!port.empty()) {
      port_ = std::atoi(port.c_str());
      return port_ > 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  *error = "the test portal did not start";
  // At the deadline the child is still running, so it is terminated and reaped.
  Stop();
  return false;
}

void TestPortal::Stop() {
  // pid_ is -1 before Start, after a failed start and after a Stop, so repeated calls and the
  // destructor's call do nothing.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Blocks until the child has exited, so no zombie is left behind.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string TestPortal::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }

void TestPortal::Configure(const PortalBehaviour& behaviour) {
  nlohmann::json config = {
      {"query", behaviour.query}, {"answer", behaviour.answer}, {"download", behaviour.download}};
  ReplaceFile(directory_ + "/config.json", config.dump());
  // Deleting the log makes Requests show only what follows this Configure.
  std::remove((directory_ + "/requests.log").c_str());
}

void TestPortal::PublishFile(const std::string& name, const std::string& bytes) {
  ReplaceFile(directory_ + "/files/" + name, bytes);
}

std::vector<std::string> TestPortal::Requests() const {
  std::vector<std::string> requests;
  std::istringstream log(ReadFile(directory_ + "/requests.log"));
  // Each line of the log is one request; a missing log reads as empty and gives an empty list.
  for (std::string line; std::getline(log, line);) requests.push_back(line);
  return requests;
}

namespace {

TestPortal* g_portal = nullptr;

// Stops the shared server when the tests are done.
class PortalEnvironment : public testing::Environment {
 public:
  void TearDown() override {
    delete g_portal;
    g_portal = nullptr;
  }
};

// Registered during static initialisation so that its TearDown runs after every test; gtest takes
// ownership of the environment object.
testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new PortalEnvironment);

}  // namespace

TestPortal* SharedPortal() {
  // Remembers a failed start, so later tests get null at once instead of waiting up to kStartLimit
  // again.
  static bool failed = false;
  if (g_portal == nullptr && !failed) {
    auto* portal = new TestPortal;
    std::string error;
    if (portal->Start(&error)) {
      g_portal = portal;
    } else {
      std::fprintf(stderr, "%s\n", error.c_str());
      delete portal;
      failed = true;
    }
  }
  return g_portal;
}

std::string PortalAnswer(const std::vector<std::string>& names) {
  std::string answer = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<ArrayOfUpdates><products>";
  for (const std::string& name : names) {
    std::string escaped;
    for (char c : name) {
      // Only & and < are escaped, which is enough for element text: "a&b" becomes "a&amp;b".
      escaped += c == '&'   ? std::string("&amp;")
                 : c == '<' ? std::string("&lt;")
                            : std::string(1, c);
    }
    answer += "<FileUpdate><Version>20</Version><Name>" + escaped + "</Name></FileUpdate>";
  }
  return answer + "</products></ArrayOfUpdates>";
}

}  // namespace korrin_test
