// The front of the browser front-end's server: it owns the listening socket,
// accepts every connection and reads each request's line and headers itself,
// on one thread for all connections, within limits of time and size. A
// request line the server refuses is answered at once and its connection
// closed; only a request whose line is admitted and whose head is complete
// and within the limits goes on to a worker. So connections that are slow,
// idle or flooding never hold a worker, and a request with the access token
// is answered however many of them are open.
//
// One request per connection: the answer closes it.
#ifndef KORRIN_MAINUIWIN_WEBFRONT_H_
#define KORRIN_MAINUIWIN_WEBFRONT_H_

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

class WebFront {
 public:
  // Whether a request line ("GET /path HTTP/1.1", without its line end) may
  // go on; refused ones are answered 403.
  using AdmitFunction = std::function<bool(const std::string& requestLine)>;
  // Serves one admitted request on a worker thread: fd is the connected
  // socket (non-blocking; the caller of the function closes it), head the
  // bytes read so far: the whole head and perhaps the start of the body.
  using ServeFunction = std::function<void(int fd, const std::string& head)>;

  // A request's line and headers must arrive within this time of the
  // connection's acceptance.
  static constexpr int kHeadSeconds = 5;
  // ... and within this many bytes, with at most this many header lines.
  static constexpr std::size_t kLargestHead = 16 * 1024;
  static constexpr int kMostHeaderLines = 64;
  // Connections whose head is still arriving; beyond it, the oldest is
  // closed to make room for a new one.
  static constexpr int kMostWaiting = 256;
  // Threads serving admitted requests.
  static constexpr int kWorkers = 8;

  WebFront(AdmitFunction admit, ServeFunction serve);
  ~WebFront();
  WebFront(const WebFront&) = delete;
  WebFront& operator=(const WebFront&) = delete;

  // Listens on 127.0.0.1 at port (0: a free one), never sharing the port
  // with another socket (no SO_REUSEPORT). The port, or -1 with *error.
  int Bind(int port, std::string* error);
  // Serves until Stop(); then waits for the requests being served. False
  // when there is no listening socket or waiting for connections failed.
  bool Serve();
  // Ends Serve(); callable from any thread, also before Serve().
  void Stop();

 private:
  struct Waiting;
  // Answers status ("403 Forbidden") with text and ends the sending side,
  // never waiting on the client.
  void Refuse(int fd, const char* status, const char* text) const;

  AdmitFunction admit_;
  ServeFunction serve_;
  int listener_ = -1;
  int wake_ = -1;  // eventfd that Stop() signals
  std::atomic<bool> stopping_{false};
};

#endif  // KORRIN_MAINUIWIN_WEBFRONT_H_
