// The browser front-end's HTTP server: the four dialog pages, their
// scripts and style, and the calls the pages make, served on the loopback
// address only and only under the access token (WebAccess.h). Requests are
// read within limits of time and size (WebFront.h, WebConnection.h), one
// per connection. One request drives the library at a time; while the
// product database is being updated, the dialogs answer "busy" instead of
// waiting.
#ifndef KORRIN_MAINUIWIN_WEBSERVER_H_
#define KORRIN_MAINUIWIN_WEBSERVER_H_

#include <memory>
#include <string>
#include <vector>

#include "korrin/C_BLDll.h"

class WebServer {
 public:
  // library: the front-end's one object; pageDirectory: where the pages,
  // scripts and style are (the program directory's "web"); workDirectory: a
  // private directory for pictures and exports. All three outlive the
  // server.
  WebServer(C_BLDll* library, const std::string& pageDirectory, const std::string& workDirectory,
            const std::string& token);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Notices of the program's start, shown with each dialog as it opens.
  void SetStartNotices(const std::vector<std::string>& notices);

  // Listens on 127.0.0.1 at port (0: a free one), which no other socket
  // may share. The port, or -1 with *error when it cannot be had.
  int Bind(int port, std::string* error);
  // Serves until Stop() is called (from another thread or a signal
  // watcher), then waits for the requests being served. False when serving
  // failed.
  bool Serve();
  void Stop();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

#endif  // KORRIN_MAINUIWIN_WEBSERVER_H_
