// "Korrin ui" against what another local user, who can reach the port but
// not read the token, can do to it: slow, idle and flooding connections,
// taking its port; and how it ends: on SIGTERM while a download waits on
// the portal, and after a kill, whose private directory the next start
// removes.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "frontend/ProgramFixture.h"
#include "frontend/UiServer.h"
#include "support/TestEnvironment.h"
#include "support/TestPortal.h"

namespace korrin_test {
namespace {

using Clock = std::chrono::steady_clock;

// Used to state the memory limits and the printed figures in MiB.
const long long kMiB = 1024 * 1024;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A connected socket to the server's port; -1 when none.
int Connect(int port) {
  // SOCK_CLOEXEC keeps this connection out of any "Korrin ui" that UiServer::Start execs later, so
  // only this test holds it.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Connections that each send text one byte every 100 ms, the way a client
// keeps a server waiting without ever finishing a request; a connection
// ends when the server answers or closes it.
class DripFeed {
 public:
  // All connections are opened before the thread starts. One that could not connect is stored as
  // -1 and is counted as ended in the first round. open_ is set before the thread runs, so Open()
  // starts at count.
  DripFeed(int port, const std::string& text, int count) : text_(text) {
    for (int i = 0; i < count; ++i) fds_.push_back(Connect(port));
    open_ = count;
    thread_ = std::thread([this] { Feed(); });
  }
  ~DripFeed() {
    // The thread sees stop_ at the start of its next round, at most about 100 ms later, so the
    // join does not wait long.
    stop_ = true;
    thread_.join();
    for (const int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  DripFeed(const DripFeed&) = delete;
  DripFeed& operator=(const DripFeed&) = delete;

  // The connections the server has not ended yet.
  int Open() const { return open_; }

 private:
  // Each round sends every live connection the byte at the same position of text_, wrapping
  // around. With "GET /aaa" the sixth round (sent 5) sends 'a' to each connection.
  void Feed() {
    std::vector<bool> ended(fds_.size(), false);
    for (std::size_t sent = 0; !stop_; ++sent) {
      for (std::size_t i = 0; i < fds_.size(); ++i) {
        if (ended[i]) continue;
        pollfd answer = {fds_[i], POLLIN, 0};
        const char byte = text_[sent % text_.size()];
        // A zero-timeout poll that reports anything, such as an answer, a close (readable end of
        // file) or an error, ends the connection. So does a failed send, where MSG_NOSIGNAL turns
        // a closed peer into an error instead of SIGPIPE.
        if (fds_[i] < 0 || poll(&answer, 1, 0) != 0 || send(fds_[i], &byte, 1, MSG_NOSIGNAL) != 1) {
          ended[i] = true;
          --open_;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  std::string text_;
  std::vector<int> fds_;
  // Atomic because the test thread reads it through Open() while Feed() decrements it.
  std::atomic<int> open_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Sends head and then the body's pieces as fast as the server takes them,
// as long as it takes them; then the status line of the answer, or "" when
// the server closed without one.
std::string Flood(int port, const std::string& head, const std::string& piece, long long bytes,
                  const std::string& tail) {
  const int fd = Connect(port);
  if (fd < 0) return "no connection";
  // With 20 s limits, a server that stops reading or never answers makes send or recv fail instead
  // of blocking the test forever.
  timeval limit = {20, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
  // send may take only part of the text, so it loops. It returns false on an error, on the send
  // timeout, or when the server has closed the connection.
  const auto sendAll = [fd](const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
      const ssize_t sent = send(fd, text.data() + at, text.size() - at, MSG_NOSIGNAL);
      if (sent <= 0) return false;
      at += static_cast<std::size_t>(sent);
    }
    return true;
  };
  bool going = sendAll(head);
  // Pieces are repeated until at least bytes have gone. For the 1,048,588-byte chunk and
  // 100,000,000 bytes, 95 chunks total 99,615,860 bytes, so a 96th is sent.
  for (long long sent = 0; going && sent < bytes; sent += static_cast<long long>(piece.size())) {
    going = sendAll(piece);
  }
  // The tail, which ends the request, is only sent when the whole flood was taken.
  if (going) sendAll(tail);
  std::string answer;
  char buffer[512];
  ssize_t got = 0;
  // Only the status line is wanted, so reading stops at the first newline or when the connection
  // ends.
  while (answer.find('\n') == std::string::npos &&
         (got = recv(fd, buffer, sizeof(buffer), 0)) > 0) {
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  // "HTTP/1.1 413 Payload Too Large\r\n..." becomes "HTTP/1.1 413 Payload Too Large". No answer at
  // all gives "".
  return answer.substr(0, answer.find('\r'));
}

class WebServerAbuseTest : public ProgramFixture {
 protected:
  // A fresh work_ per test is the server's TMPDIR, so its private directories can be counted and
  // checked.
  void SetUp() override {
    ProgramFixture::SetUp();
    work_ = MakeTempDir("ui-work");
  }

  // Points the server at the fixture's configuration and data directories, so that it shares the
  // settings with the commands that Run() starts.
  std::vector<std::pair<std::string, std::string>> Environment() const {
    std::vector<std::pair<std::string, std::string>> environment = environment_;
    environment.emplace_back("XDG_CONFIG_HOME", config());
    environment.emplace_back("XDG_DATA_HOME", data());
    return environment;
  }

  void StartServer() {
    ASSERT_TRUE(server_.Start(Environment(), work_)) << "Korrin ui printed no address";
    // Each test talks to the server through this client with a 3 s connection timeout. Tests that
    // need a quicker verdict shorten the 60 s read timeout themselves.
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_.port());
    client_->set_connection_timeout(3, 0);
    client_->set_read_timeout(60, 0);
  }

  // The token's request line for address (after "/<token>/") with a Host
  // header of this server.
  std::string RequestHead(const std::string& method, const std::string& address) const {
    return method + " " + server_.base() + address +
           " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server_.port()) + "\r\n";
  }

  // The private directories in the test's temporary directory.
  std::set<std::string> WorkDirectories() const {
    std::set<std::string> names;
    // Lists only the top level of work_, by name.
    for (const auto& entry : std::filesystem::directory_iterator(work_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  std::string work_;
  UiServer server_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(WebServerAbuseTest, SlowConnectionsWithoutTheTokenNeitherDelayTheUserNorStayOpen) {
  StartServer();
  const std::string own = "Host: 127.0.0.1:" + std::to_string(server_.port()) + "\r\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a request line that never ends", "GET /" + std::string(200, 'a')},
      {"headers that never end, after the token's request line",
       RequestHead("GET", "") + "X-Slow: " + std::string(200, 'a')},
  };
  // Each case opens 16 dripping connections and waits 1 s so that they hold the server before the
  // real request is made.
  for (const auto& c : cases) {
    const Clock::time_point opened = Clock::now();
    DripFeed feed(server_.port(), c.text, 16);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const Clock::time_point asked = Clock::now();
    // A 3 s limit turns a server stuck behind the slow connections into a missing answer.
    client_->set_read_timeout(3, 0);
    auto answer = client_->Get((server_.base() + "api/dialogs").c_str());
    const double took = SecondsSince(asked);
    ASSERT_TRUE(answer) << c.what << ": no answer within 3 s";
    EXPECT_EQ(answer->status, 200) << c.what;
    EXPECT_LT(took, 3.0) << c.what;
    std::printf("[ figures  ] %s x16: a request with the token answered in %.3f s\n", c.what, took);
    // The server gives a request's head a few seconds, then closes it.
    while (feed.Open() > 0 && SecondsSince(opened) < 15) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(feed.Open(), 0) << c.what << ": still open after " << SecondsSince(opened) << " s";
  }
}

TEST_F(WebServerAbuseTest, IdleConnectionsDoNotDelayTheUser) {
  StartServer();
  std::vector<int> idle;
  // 64 connections that send nothing; the 500 ms pause gives the server time to accept them.
  for (int i = 0; i < 64; ++i) idle.push_back(Connect(server_.port()));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const Clock::time_point asked = Clock::now();
  client_->set_read_timeout(3, 0);
  auto answer = client_->Get((server_.base() + "api/dialogs").c_str());
  const double took = SecondsSince(asked);
  // Closed before the assertions, so that a failing ASSERT does not leave them open.
  for (const int fd : idle) {
    if (fd >= 0) close(fd);
  }
  ASSERT_TRUE(answer) << "no answer within 3 s";
  EXPECT_EQ(answer->status, 200);
  std::printf("[ figures  ] 64 idle connections: a request with the token answered in %.3f s\n",
              took);
}

TEST_F(WebServerAbuseTest, FloodsOfHeadersOrOfAChunkedBodyAreRefusedWithoutGrowingTheServer) {
  StartServer();
  // A first answer before the measurement, so the resident size taken as the baseline already
  // includes it.
  ASSERT_TRUE(client_->Get((server_.base() + "api/dialogs").c_str()));
  const long long before = server_.MemoryBytes("VmRSS");
  ASSERT_GT(before, 0);
  std::string headerLines;
  // Each line is 112 bytes plus the digits of i. The text grows to at least 1 MiB, roughly 9,000
  // lines, and is sent over and over as one piece.
  for (int i = 0; headerLines.size() < 1024 * 1024; ++i) {
    headerLines += "X-Flood-" + std::to_string(i) + ": " + std::string(100, 'a') + "\r\n";
  }
  // The hex size 100000 is 0x100000, or 1,048,576 bytes, matching the spaces that follow, so each
  // piece is a well-formed chunk.
  const std::string chunk = "100000\r\n" + std::string(0x100000, ' ') + "\r\n";
  // A path shaped like the token but made of 32 zeros, with a correct Host header.
  const std::string wrong = "GET /" + std::string(32, '0') +
                            "/ HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server_.port()) +
                            "\r\n";
  const struct {
    const char* what;
    std::string head;
    // A reference, so the megabyte-sized pieces are not copied into each case. headerLines and
    // chunk outlive the cases.
    const std::string& piece;
    long long bytes;
    std::string tail;
  } cases[] = {
      {"80 MB of headers with a wrong token", wrong, headerLines, 80 * 1000 * 1000, "\r\n"},
      {"80 MB of headers with the token", RequestHead("GET", "api/dialogs"), headerLines,
       80 * 1000 * 1000, "\r\n"},
      {"a chunked body of 100 MB",
       RequestHead("POST", "api/ahu") +
           "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n",
       chunk, 100 * 1000 * 1000, "0\r\n\r\n"},
  };
  for (const auto& c : cases) {
    const std::string status = Flood(server_.port(), c.head, c.piece, c.bytes, c.tail);
    // Any status but a 2xx passes, including "" when the server simply closed the connection.
    EXPECT_EQ(status.find("HTTP/1.1 2"), std::string::npos) << c.what << ": " << status;
    // VmHWM is the peak since the server started, so growth from all earlier cases adds up, and it
    // must stay under 64 MiB over the baseline.
    const long long peak = server_.MemoryBytes("VmHWM");
    EXPECT_LT(peak - before, 64 * kMiB) << c.what;
    std::printf("[ figures  ] %s: answered \"%s\"; the server's peak grew by %.1f MiB\n", c.what,
                status.c_str(), static_cast<double>(peak - before) / kMiB);
    // After each flood the server must still answer a normal request.
    auto answer = client_->Get((server_.base() + "api/dialogs").c_str());
    ASSERT_TRUE(answer) << "no answer after " << c.what;
    EXPECT_EQ(answer->status, 200);
  }
  // A chunked body within the limit is taken.
  const std::string body = R"({"changes": [["supply-flow", "150"]]})";
  // A content provider without a length, which httplib sends with chunked transfer encoding.
  auto taken = client_->Post((server_.base() + "api/ahu").c_str(),
                             [&](size_t, httplib::DataSink& sink) {
                               sink.write(body.data(), body.size());
                               sink.done();
                               return true;
                             },
                             "application/json");
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->status, 200) << taken->body;
}

TEST_F(WebServerAbuseTest, APortAnotherServerHoldsIsRefused) {
  StartServer();
  const std::string port = std::to_string(server_.port());
  const std::string errors = MakeTempDir("ui-errors") + "/stderr";
  UiServer second;
  // The second server cannot listen on the taken port, so it prints no address and Start returns
  // false. Its standard error is written to the errors file.
  EXPECT_FALSE(second.Start(Environment(), work_, {"--port", port}, errors))
      << "a second server serves on the port of the first";
  // Its exit code 1 is the refusal; -2 would mean it was still running after 10 s.
  EXPECT_EQ(second.WaitForExit(10), 1);
  std::ifstream said(errors);
  const std::string text((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Korrin ui: cannot listen on 127.0.0.1:" + port + ": Address already in use"),
            std::string::npos)
      << text;
  auto answer = client_->Get((server_.base() + "api/dialogs").c_str());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
}

TEST_F(WebServerAbuseTest, SigtermWhileADownloadWaitsOnThePortalEndsTheProgramAndKeepsTheDatabase) {
  TestPortal* portal = SharedPortal();
  ASSERT_NE(portal, nullptr) << "the test portal does not run";
  environment_ = {{"KORRIN_PORTAL_URL", portal->BaseUrl()},
                  {"KORRIN_PORTAL_CA_BUNDLE", portal->CaBundle()}};
  // The unit types of the database the settings name before any download, for comparison after the
  // signal.
  const std::vector<std::string> demo = Texts(RunJson({"ahu"})["lists"]["unitType"]);
  const struct {
    const char* what;
    const char* method;
    const char* address;
    std::string body;
    bool keepsDatabase;  // the settings still name the database in use
  } cases[] = {
      {"the database update", "POST", "api/update-database", "", true},
      {"a pass that chose the portal", "POST", "api/ahu",
       R"({"changes": [["database", "portal"]]})", false},
  };
  for (const auto& c : cases) {
    // Each case publishes the file again and configures a download that comes in drips, so that it
    // is still running when the signal comes.
    portal->PublishFile("Korrin_40a.qpd", ReadFile(CompileMarkerDatabase("KORRIN SLOW")));
    PortalBehaviour behaviour;
    behaviour.answer = PortalAnswer({"Korrin_40a.qpd"});
    behaviour.download = "drip";
    portal->Configure(behaviour);
    // The server from the previous case has been reaped, so server_ and client_ are simply started
    // and made again.
    StartServer();
    // The request whose download the signal interrupts; its answer does
    // not matter.
    auto asking = std::async(std::launch::async, [&] {
      httplib::Client client("127.0.0.1", server_.port());
      client.set_read_timeout(30, 0);
      client.Post((server_.base() + c.address).c_str(), c.body, "application/json");
    });
    // The download runs once bytes arrive.
    nlohmann::json progress = nlohmann::json::object();
    // Polls up to 200 times, 50 ms apart (about 10 s), until some bytes have been received. A
    // failed poll or one that is not JSON keeps the last progress.
    for (int i = 0; i < 200 && progress.value("received", 0) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      auto polled = client_->Get((server_.base() + "api/update-database").c_str());
      const nlohmann::json answer =
          polled ? nlohmann::json::parse(polled->body, nullptr, false) : nlohmann::json();
      if (answer.is_object()) progress = answer;
    }
    EXPECT_GT(progress.value("received", 0), 0) << c.what << ": " << progress.dump();
    const Clock::time_point signalled = Clock::now();
    server_.Signal(SIGTERM);
    // Only -2, meaning still running after 5 s and then killed, fails the test. Any exit code is
    // accepted.
    const int status = server_.WaitForExit(5);
    const double took = SecondsSince(signalled);
    // Waits for the request's thread before the next case reuses server_.
    asking.wait();
    EXPECT_NE(status, -2) << c.what << ": still running 5 s after SIGTERM";
    std::printf("[ figures  ] SIGTERM during %s: ended in %.3f s with %d\n", c.what, took, status);
    EXPECT_TRUE(std::filesystem::is_empty(work_)) << c.what << ": the private directory was left";
    // Only the update keeps the earlier database named in the settings. After the portal was
    // chosen, the settings may name something else, so that case skips this check.
    if (c.keepsDatabase) {
      EXPECT_EQ(Texts(RunJson({"ahu"})["lists"]["unitType"]), demo) << c.what;
    }
  }
}

TEST_F(WebServerAbuseTest, AStartRemovesTheDirectoriesOfKilledServersOnly) {
  // Another program's directory of the same name, without the lock.
  std::filesystem::create_directory(work_ + "/KorrinUi.other");
  StartServer();
  // Holds the decoy and the first server's directory.
  const std::set<std::string> live = WorkDirectories();
  UiServer killed;
  ASSERT_TRUE(killed.Start(Environment(), work_));
  std::set<std::string> left = WorkDirectories();
  // SIGKILL gives the server no chance to remove its directory, and WaitForExit reports -1 for a
  // signal.
  killed.Signal(SIGKILL);
  EXPECT_EQ(killed.WaitForExit(10), -1);
  EXPECT_EQ(WorkDirectories(), left) << "the killed server's directory is there until a start";

  UiServer next;
  ASSERT_TRUE(next.Start(Environment(), work_));
  const std::set<std::string> now = WorkDirectories();
  // Every name present before the next start stays only if it was there before the killed server
  // started. So only the killed server's directory must be gone, and the decoy and the live
  // server's directory remain.
  for (const std::string& name : left) {
    EXPECT_EQ(now.count(name), live.count(name)) << name;
  }
  // Adds exactly the next server's own directory.
  EXPECT_EQ(now.size(), live.size() + 1) << "the next server's own directory";
  EXPECT_EQ(next.Stop(), 0);
  EXPECT_EQ(server_.Stop(), 0);
  // Both live servers remove their own directories on a normal stop, leaving the decoy alone.
  EXPECT_EQ(WorkDirectories(), std::set<std::string>({"KorrinUi.other"}));
}

}  // namespace
}  // namespace korrin_test
