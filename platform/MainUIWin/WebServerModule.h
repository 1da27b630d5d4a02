// The dialogs' web server as a module of the program (libKorrinWebServer.so,
// beside it): "Korrin ui" loads it when it starts serving, so that the HTTP
// server is never loaded by the other commands.
#ifndef KORRIN_MAINUIWIN_WEBSERVERMODULE_H_
#define KORRIN_MAINUIWIN_WEBSERVERMODULE_H_

#include <signal.h>

#include <string>
#include <vector>

#include "korrin/C_BLDll.h"

// What "Korrin ui" serves with; every pointer outlives the serving.
struct DialogServing {
  C_BLDll* library = nullptr;                              // the shared library object
  const std::string* workDirectory = nullptr;              // private pictures and exports
  const std::string* token = nullptr;                      // the access token
  int port = 0;                                            // 0: a free one
  const sigset_t* endSignals = nullptr;                    // blocked; they end the serving
  const std::vector<std::string>* startNotices = nullptr;  // shown as each dialog opens
};

// The module's file and its one entry.
const char kWebServerModule[] = "libKorrinWebServer.so";
const char kWebServerServe[] = "KorrinServeDialogs";

// The entry: binds, prints the address with the token, and serves until an
// end signal comes. The command's exit code.
extern "C" {
typedef int (*ServeDialogsFunction)(const DialogServing* serving);
}

#endif  // KORRIN_MAINUIWIN_WEBSERVERMODULE_H_
