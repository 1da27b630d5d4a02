/*
 * Makes the random token that guards the web pages and checks it in request paths and hosts. The
 * token is 16 bytes from getrandom written as 32 lowercase hex characters, and a path must begin
 * with "/token/".
 */
#include "MainUIWin/WebAccess.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

std::string MakeAccessToken() {
  unsigned char random[16];
  std::size_t have = 0;
  while (have < sizeof(random)) {
    const ssize_t got = getrandom(random + have, sizeof(random) - have, 0);
    if (got < 0 && errno == EINTR) continue;
    // An error other than EINTR, or zero bytes, gives "", which the caller reports as an
    // unreadable random source.
    if (got <= 0) return "";
    have += static_cast<std::size_t>(got);
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string token;
  for (unsigned char byte : random) {
    token += kDigits[byte >> 4];
    token += kDigits[byte & 15];
  }
  return token;
}

bool StripAccessToken(const std::string& path, const std::string& token, std::string* rest) {
  if (token.empty()) return false;
  const std::size_t length = token.size();
  // With a 32-character token the path needs at least 34 characters, with '/' at index 0 and 33;
  // "/token/a" leaves "/a".
  if (path.size() < length + 2 || path[0] != '/' || path[length + 1] != '/') return false;
  unsigned difference = 0;
  // Every character is compared, with no stop at the first difference, so the time taken does not
  // depend on where the token differs.
  for (std::size_t i = 0; i < length; ++i) {
    difference |= static_cast<unsigned char>(path[i + 1]) ^ static_cast<unsigned char>(token[i]);
  }
  if (difference != 0) return false;
  *rest = path.substr(length + 1);
  return true;
}

bool RequestLineHasAccessToken(const std::string& line, const std::string& token) {
  const std::size_t start = line.find(' ');
  if (start == std::string::npos) return false;
  // The target ends at a space, '?' or '#'; without any of these after it the line is refused.
  const std::size_t end = line.find_first_of(" ?#", start + 1);
  if (end == std::string::npos) return false;
  std::string rest;
  return StripAccessToken(line.substr(start + 1, end - start - 1), token, &rest);
}

const char kAccessRefusal[] =
    "Forbidden: open the address with the access token that 'Korrin ui' printed.\n";

bool IsOwnHost(const std::string& host, int port) {
  const std::string suffix = ":" + std::to_string(port);
  return host == "127.0.0.1" + suffix || host == "localhost" + suffix;
}
