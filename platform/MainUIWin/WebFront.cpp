/*
 * Accepts loopback connections and reads each request's head on the one thread that runs Serve(),
 * with epoll watching the listener, the eventfd that Stop() writes and every connection in the
 * waiting map. Each waiting connection carries a deadline and an acceptance order. readMore checks
 * the first line with admit_ as soon as it ends, then hands the socket and the complete head to a
 * pool worker that runs serve_ and closes it. Refusals are answered through Refuse, and the
 * descriptor is then removed from epoll and closed. Bind must succeed before Serve, which
 * otherwise returns false at once.
 */
#include "MainUIWin/WebFront.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "MainUIWin/WebAccess.h"

namespace {

using Clock = std::chrono::steady_clock;

const char kLoopback[] = "127.0.0.1";
const char kTooLarge[] = "431 Request Header Fields Too Large";
const char kTooLargeText[] = "The request's headers are too large or too many.\n";

// Where the head ends (after its empty line), or npos while it has not.
std::size_t HeadEnd(const std::string& head) {
  const std::size_t crlf = head.find("\r\n\r\n");
  const std::size_t lf = head.find("\n\n");
  if (crlf == std::string::npos && lf == std::string::npos) return std::string::npos;
  // npos is the largest size_t, so min picks whichever terminator ends first. For "GET /
  // HTTP/1.1\r\n\r\n", crlf is 14, giving 18, while lf is npos, so the result is 18.
  return std::min(crlf == std::string::npos ? crlf : crlf + 4,
                  lf == std::string::npos ? lf : lf + 2);
}

// Removing from epoll first keeps a descriptor number reused by a later accept from carrying a
// stale registration.
void Forget(int epoll, int fd) {
  epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
  close(fd);
}

}  // namespace

// One per connection whose head is still arriving, kept in Serve's map under its descriptor.
struct WebFront::Waiting {
  std::string head;  // the bytes received, at most kLargestHead
  Clock::time_point deadline;
  uint64_t order = 0;  // of acceptance: the oldest is closed first
  // Set once admit_ has accepted the first line, so each line is checked only once.
  bool lineAdmitted = false;
};

WebFront::WebFront(AdmitFunction admit, ServeFunction serve)
    : admit_(std::move(admit)),
      serve_(std::move(serve)),
      wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WebFront::~WebFront() {
  if (listener_ >= 0) close(listener_);
  if (wake_ >= 0) close(wake_);
}

int WebFront::Bind(int port, std::string* error) {
  const auto fail = [&](int fd) {
    *error = "cannot listen on " + std::string(kLoopback) + ":" + std::to_string(port) + ": " +
             std::strerror(errno);
    if (fd >= 0) close(fd);
    return -1;
  };
  // Without the eventfd, Stop() could never wake Serve(), so no listener is made.
  if (wake_ < 0) return fail(-1);
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return fail(fd);
  // SO_REUSEADDR lets a new server take the port of one that just ended;
  // unlike SO_REUSEPORT it never lets two listen on it.
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, kLoopback, &address.sin_addr);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(fd, SOMAXCONN) != 0) {
    return fail(fd);
  }
  socklen_t length = sizeof(address);
  // Reads back the port the kernel chose when port was 0.
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return fail(fd);
  listener_ = fd;
  return ntohs(address.sin_port);
}

void WebFront::Stop() {
  stopping_ = true;
  const uint64_t one = 1;
  if (write(wake_, &one, sizeof(one)) < 0) {
    // The counter is already set: Serve() wakes anyway.
  }
}

void WebFront::Refuse(int fd, const char* status, const char* text) const {
  const std::string body = text;
  const std::string answer = "HTTP/1.1 " + std::string(status) +
                             "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  // Best effort, never waiting: a client that does not read loses it.
  if (send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0) return;
  // What is already here is read, so that closing does not reset the
  // connection before the answer is taken.
  char buffer[4096];
  // The drain is bounded by kLargestHead, so a client that keeps sending cannot hold the serving
  // thread.
  for (std::size_t drained = 0; drained < kLargestHead;) {
    const ssize_t got = recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (got <= 0) break;
    drained += static_cast<std::size_t>(got);
  }
  // Sends end-of-stream; the caller closes the descriptor afterwards.
  shutdown(fd, SHUT_WR);
}

bool WebFront::Serve() {
  if (listener_ < 0) return false;
  const int epoll = epoll_create1(EPOLL_CLOEXEC);
  if (epoll < 0) return false;
  for (const int fd : {listener_, wake_}) {
    epoll_event event = {};
    event.events = EPOLLIN;
    event.data.fd = fd;
    epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
  }
  httplib::ThreadPool workers(kWorkers);
  std::map<int, Waiting> waiting;
  uint64_t accepted = 0;
  bool failed = false;

  // Closes a waiting connection, after an answer when status is given.
  const auto drop = [&](std::map<int, Waiting>::iterator at, const char* status, const char* text) {
    if (status != nullptr) Refuse(at->first, status, text);
    Forget(epoll, at->first);
    waiting.erase(at);
  };
  const auto dropOldest = [&] {
    drop(std::min_element(
             waiting.begin(), waiting.end(),
             [](const auto& a, const auto& b) { return a.second.order < b.second.order; }),
         nullptr, nullptr);
  };
  const auto acceptAll = [&] {
    for (;;) {
      const int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        // Other errors, EAGAIN among them, end this round of accepting.
        if (errno != EMFILE && errno != ENFILE) return;  // none left, or no more now
        // Out of descriptors: the oldest waiting connection makes room.
        if (waiting.empty()) {
          // The listener is level-triggered and stays readable, so the pause keeps the loop from
          // spinning while nothing can be freed.
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          return;
        }
        dropOldest();
        continue;
      }
      // Dropping first keeps the map at most kMostWaiting entries.
      if (waiting.size() >= static_cast<std::size_t>(kMostWaiting)) dropOldest();
      epoll_event event = {};
      event.events = EPOLLIN | EPOLLRDHUP;
      event.data.fd = fd;
      if (epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event) != 0) {
        close(fd);
        continue;
      }
      Waiting& entry = waiting[fd];
      entry.deadline = Clock::now() + std::chrono::seconds(kHeadSeconds);
      entry.order = accepted++;
    }
  };
  // Reads what arrived on a waiting connection and decides on it as soon as
  // its request line, then its head, is complete.
  const auto readMore = [&](std::map<int, Waiting>::iterator at) {
    Waiting& entry = at->second;
    char buffer[4096];
    for (;;) {
      // Reads are capped so the head never exceeds kLargestHead. At the cap, got is 0 and is not
      // taken as a close, so the checks below answer 431.
      const std::size_t room = std::min(sizeof(buffer), kLargestHead - entry.head.size());
      const ssize_t got = room == 0 ? 0 : recv(at->first, buffer, room, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (got <= 0 && room != 0) return drop(at, nullptr, nullptr);  // closed or failed
      entry.head.append(buffer, static_cast<std::size_t>(got));
      const std::size_t lineEnd = entry.head.find('\n');
      if (!entry.lineAdmitted && lineEnd != std::string::npos) {
        std::string line = entry.head.substr(0, lineEnd);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!admit_(line)) return drop(at, "403 Forbidden", kAccessRefusal);
        entry.lineAdmitted = true;
      }
      const std::size_t end = HeadEnd(entry.head);
      if (end == std::string::npos) {
        if (entry.head.size() >= kLargestHead) return drop(at, kTooLarge, kTooLargeText);
        continue;
      }
      // The request line and the blank line also end in newlines, so 64 headers give 66 newlines
      // and pass, while 65 headers give 67 and are refused.
      if (std::count(entry.head.begin(), entry.head.begin() + end, '\n') > kMostHeaderLines + 2) {
        return drop(at, kTooLarge, kTooLargeText);
      }
      // Complete and admitted: a worker serves it.
      const int fd = at->first;
      // The head is moved out and the descriptor taken from epoll and the map before the hand-off,
      // so the worker alone owns the socket; entry is invalid after erase.
      std::string head = std::move(entry.head);
      epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
      waiting.erase(at);
      workers.enqueue([this, fd, head] {
        // After Stop(), queued requests are closed without an answer.
        if (!stopping_) serve_(fd, head);
        close(fd);
      });
      return;
    }
  };

  while (!stopping_) {
    const Clock::time_point now = Clock::now();
    // With nothing waiting, -1 makes epoll_wait block until the listener or the eventfd is
    // readable.
    int timeout = -1;
    for (const auto& entry : waiting) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(entry.second.deadline - now);
      // The added millisecond makes up for truncation. With 1.4 ms left, the cast gives 1 and the
      // wait 2, so the loop wakes after the deadline rather than spinning on a zero timeout. Past
      // deadlines clamp to 0.
      const int milliseconds = static_cast<int>(std::max<int64_t>(0, left.count() + 1));
      timeout = timeout < 0 ? milliseconds : std::min(timeout, milliseconds);
    }
    epoll_event events[64];
    const int count = epoll_wait(epoll, events, 64, timeout);
    // An interrupted wait returns -1 with EINTR; no events are handled and the loop recomputes its
    // timeout.
    if (count < 0 && errno != EINTR) {
      failed = true;
      break;
    }
    for (int i = 0; i < count; ++i) {
      const int fd = events[i].data.fd;
      if (fd == listener_) {
        acceptAll();
      } else if (fd != wake_) {
        const auto at = waiting.find(fd);
        if (at != waiting.end()) readMore(at);
      }
    }
    const Clock::time_point later = Clock::now();
    for (auto at = waiting.begin(); at != waiting.end();) {
      // The next iterator is taken first because drop erases at.
      const auto next = std::next(at);
      if (at->second.deadline <= later)
        drop(at, "408 Request Timeout", "The request did not arrive in time.\n");
      at = next;
    }
  }
  // Connections still waiting are closed unanswered; shutdown then joins the workers, which end
  // the requests being served.
  for (const auto& entry : waiting) close(entry.first);
  close(epoll);
  workers.shutdown();
  return !failed;
}
