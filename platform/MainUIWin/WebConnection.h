// One admitted request's connection as cpp-httplib's server reads and
// answers it (WebFront.h hands it over): the head the front already read,
// then the rest of the request from the socket, within a byte limit and a
// deadline. A read past either fails, as a connection cut short does, so a
// body never grows beyond the limit however it is framed (Content-Length or
// chunks).
#ifndef KORRIN_MAINUIWIN_WEBCONNECTION_H_
#define KORRIN_MAINUIWIN_WEBCONNECTION_H_

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

class WebConnection : public httplib::Stream {
 public:
  // fd: the connected socket, non-blocking, owned by the caller; head: the
  // bytes already read; moreBytes: how many may be read after them;
  // seconds: the time they have to arrive, from now.
  WebConnection(int fd, std::string head, std::size_t moreBytes, int seconds);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, std::size_t size) override;
  ssize_t write(const char* ptr, std::size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  int socket() const override { return fd_; }

  // Seconds an answer may wait for the client to take its next bytes.
  static constexpr int kWriteSeconds = 30;

 private:
  // Waits until fd_ has events, at most until the deadline (reads) or
  // kWriteSeconds (writes).
  bool Await(short events) const;

  int fd_;
  std::string buffer_;
  std::size_t taken_ = 0;  // of buffer_
  std::size_t moreBytes_;
  std::chrono::steady_clock::time_point deadline_;
};

#endif  // KORRIN_MAINUIWIN_WEBCONNECTION_H_
