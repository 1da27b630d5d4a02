// The test portal (tests/portal/server/portal.py) run as a child process:
// a loopback HTTPS server with a certificate made when it starts, told per
// test how to answer. Every test of a test program shares one server;
// SharedPortal() starts it on first use and it is stopped when the test
// program ends. Any suite that links the support library may use it.
#ifndef KORRIN_TESTS_SUPPORT_TESTPORTAL_H_
#define KORRIN_TESTS_SUPPORT_TESTPORTAL_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace korrin_test {

// How the portal answers; see tests/portal/server/portal.py.
struct PortalBehaviour {
  std::string query = "answer";    // "answer", "close" or "endless"
  std::string answer;              // XML text of the update query's answer
  std::string download = "serve";  // "serve", "cut", "close", "short", "drip" or "endless"
};

class TestPortal {
 public:
  TestPortal() = default;
  ~TestPortal() { Stop(); }
  TestPortal(const TestPortal&) = delete;
  TestPortal& operator=(const TestPortal&) = delete;

  // Starts the server in a fresh directory and waits until it listens.
  // False (with *error set) when it does not come up.
  bool Start(std::string* error);
  void Stop();

  // https://127.0.0.1:<port>
  std::string BaseUrl() const;
  // The server's certificate, to be trusted as the CA bundle.
  std::string CaBundle() const { return directory_ + "/cert.pem"; }

  // Sets the behaviour for the following requests and forgets the requests
  // logged so far.
  void Configure(const PortalBehaviour& behaviour);
  // Publishes a file for download under name.
  void PublishFile(const std::string& name, const std::string& bytes);
  // The path and query of every request since the last Configure.
  std::vector<std::string> Requests() const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string directory_;
};

// The test program's server, started on first use; null when it cannot start
// (the reason is printed).
TestPortal* SharedPortal();

// An update answer listing the file names in order (markup characters
// escaped).
std::string PortalAnswer(const std::vector<std::string>& names);

}  // namespace korrin_test

#endif  // KORRIN_TESTS_SUPPORT_TESTPORTAL_H_
