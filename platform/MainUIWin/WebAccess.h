// Who may use the browser front-end: only a page that knows the token the
// program printed when it started. The server listens on the loopback
// address only, and every address it serves begins with "/<token>/", so
// another user of the same computer, who can reach the port but not read
// the printed address, is refused.
#ifndef KORRIN_MAINUIWIN_WEBACCESS_H_
#define KORRIN_MAINUIWIN_WEBACCESS_H_

#include <string>

// 32 lowercase hexadecimal digits from the system's random source (128
// bits); "" when the source cannot be read.
std::string MakeAccessToken();

// The part of path after "/<token>" when path begins with "/<token>/" (the
// rest keeps its leading '/'); false otherwise. The token is compared in
// constant time, so the answer's timing does not tell how much of a guess
// was right.
bool StripAccessToken(const std::string& path, const std::string& token, std::string* rest);

// Whether a request line ("GET /<token>/path?query HTTP/1.1", without its
// line end) asks for an address under the token, so that the rest of the
// request may be read. The method and version are left to the server.
bool RequestLineHasAccessToken(const std::string& line, const std::string& token);

// The text of the answer to a request without the token.
extern const char kAccessRefusal[];

// True when a request's Host header names this server as the printed
// address does (127.0.0.1 or localhost, with its port). Pages of other
// sites that a name server points at the loopback address send their own
// host name, and are refused.
bool IsOwnHost(const std::string& host, int port);

#endif  // KORRIN_MAINUIWIN_WEBACCESS_H_
