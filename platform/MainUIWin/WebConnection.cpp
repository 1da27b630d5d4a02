/*
 * Presents one admitted request to the HTTP library as its stream: reads first hand out the head
 * bytes held in buffer_, then take further bytes from the socket, never more in total than
 * moreBytes_ allowed. Every read wait shares the one deadline fixed at construction, while each
 * write wait gets a fresh kWriteSeconds. A non-blocking call that would block waits in Await and
 * retries, interrupted calls are retried at once, and running out of time or budget reports -1 as
 * a failed read.
 */
#include "MainUIWin/WebConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Converts the port from network byte order; the socket is taken as IPv4.
void Describe(const sockaddr_in& address, std::string& ip, int& port) {
  char text[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
  ip = text;
  port = ntohs(address.sin_port);
}

}  // namespace

WebConnection::WebConnection(int fd, std::string head, std::size_t moreBytes, int seconds)
    : fd_(fd),
      buffer_(std::move(head)),
      moreBytes_(moreBytes),
      deadline_(std::chrono::steady_clock::now() + std::chrono::seconds(seconds)) {}

// The remaining time is worked out again on every turn, so a poll interrupted by a signal resumes
// with what is left instead of restarting the wait. False means the time ran out, poll failed, or
// nothing became ready.
bool WebConnection::Await(short events) const {
  const auto until = events == POLLOUT
                         ? std::chrono::steady_clock::now() + std::chrono::seconds(kWriteSeconds)
                         : deadline_;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait = {fd_, events, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

bool WebConnection::is_readable() const {
  // Buffered head bytes answer true without polling; once the budget is spent the answer is false
  // without waiting.
  return taken_ < buffer_.size() || (moreBytes_ > 0 && Await(POLLIN));
}

bool WebConnection::is_writable() const { return Await(POLLOUT); }

ssize_t WebConnection::read(char* ptr, std::size_t size) {
  if (taken_ < buffer_.size()) {
    const std::size_t count = std::min(size, buffer_.size() - taken_);
    std::memcpy(ptr, buffer_.data() + taken_, count);
    taken_ += count;
    return static_cast<ssize_t>(count);
  }
  if (moreBytes_ == 0) return -1;  // over the limit
  for (;;) {
    // Capping each receive at moreBytes_ keeps the total from passing the limit even when a single
    // read asks for more.
    const ssize_t got = recv(fd_, ptr, std::min(size, moreBytes_), 0);
    if (got > 0) {
      moreBytes_ -= static_cast<std::size_t>(got);
      return got;
    }
    if (got == 0) return 0;
    if (errno == EINTR) continue;
    // Only a would-block result waits for readability (until the shared deadline) and tries again;
    // any other error, or a timeout, fails the read.
    if ((errno != EAGAIN && errno != EWOULDBLOCK) || !Await(POLLIN)) return -1;
  }
}

ssize_t WebConnection::write(const char* ptr, std::size_t size) {
  for (;;) {
    // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE; a
    // partial send returns its count for the caller to continue.
    const ssize_t sent = send(fd_, ptr, size, MSG_NOSIGNAL);
    if (sent >= 0) return sent;
    if (errno == EINTR) continue;
    if ((errno != EAGAIN && errno != EWOULDBLOCK) || !Await(POLLOUT)) return -1;
  }
}

void WebConnection::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_in address = {};
  socklen_t length = sizeof(address);
  // When the call fails, ip and port are left as the caller passed them.
  if (getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    Describe(address, ip, port);
  }
}

void WebConnection::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_in address = {};
  socklen_t length = sizeof(address);
  if (getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    Describe(address, ip, port);
  }
}
