// "Korrin ui": the four dialogs as pages in a web browser on this computer.
// The program serves them on the loopback address, prints the address with
// its access token, and serves until it is interrupted (Ctrl+C) or told to
// end (SIGTERM). It makes one library object, which every dialog page's
// passes share, and a private directory for the pictures and exports it
// hands to the pages (UiWorkDirectory.h), removed when it ends; a start
// removes those of servers that were killed.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "MainUIWin/Arguments.h"
#include "MainUIWin/CapturedRun.h"
#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogInputs.h"
#include "MainUIWin/LibrarySession.h"
#include "MainUIWin/Notices.h"
#include "MainUIWin/Quantities.h"
#include "MainUIWin/UiWorkDirectory.h"
#include "MainUIWin/WebAccess.h"
#include "MainUIWin/WebDialogs.h"
#include "MainUIWin/WebServerModule.h"
#include "UtilityLib/ProgramModule.h"
#include "win32/Win32.h"

namespace {

const char kPrefix[] = "Korrin ui";

const std::vector<FlagDescription>& UiOptions() {
  static const std::vector<FlagDescription> options = {
      {"port", "N", "the port to listen on (1 to 65535; default: a free one)"},
      {"help", nullptr, "show this help"},
  };
  return options;
}

// Serves the pages with the shared library object until an end signal
// comes, in the web server module; the exit code.
int Serve(const DialogServing& serving) {
  std::string error;
  const auto serve = reinterpret_cast<ServeDialogsFunction>(
      ProgramModuleSymbol(kWebServerModule, kWebServerServe, &error));
  if (serve == nullptr) {
    std::fprintf(stderr, "%s: the web server cannot be started: %s\n", kPrefix, error.c_str());
    return kExitFailure;
  }
  return serve(&serving);
}

}  // namespace

int RunUiCommand(const std::vector<std::string>& arguments) {
  Arguments args;
  if (!args.Parse(arguments, UiOptions())) {
    std::fprintf(stderr, "%s: %s (see 'Korrin ui --help')\n", kPrefix, args.error().c_str());
    return kExitUsage;
  }
  if (args.Has("help")) {
    std::printf(
        "Usage: Korrin ui [--port N]\n\n"
        "Serves the four dialogs as web pages on this computer (127.0.0.1 only) and\n"
        "prints the address to open, which carries an access token; requests without\n"
        "it are refused. The pages share the settings store with the command line.\n"
        "Ctrl+C or SIGTERM ends the program.\n\nOptions:\n");
    PrintOptions(UiOptions());
    return kExitOk;
  }
  int port = 0;
  if (args.Has("port")) {
    double value = 0;
    std::string problem;
    const std::string text = args.Value("port");
    if (!ReadPlainNumber(text, &value, &problem) || value != static_cast<int>(value) ||
        value < 1 || value > 65535) {
      std::fprintf(stderr, "%s: --port: '%s' is not a port number (1 to 65535)\n", kPrefix,
                   text.c_str());
      return kExitUsage;
    }
    port = static_cast<int>(value);
  }

  const std::string token = MakeAccessToken();
  if (token.empty()) {
    std::fprintf(stderr, "%s: the system's random source cannot be read\n", kPrefix);
    return kExitFailure;
  }
  // A private directory for the passes' pictures and exports, after those
  // that killed servers left.
  RemoveAbandonedUiWorkDirectories();
  int workLock = -1;
  const std::string workDirectory = CreateUiWorkDirectory(&workLock);
  if (workDirectory.empty()) {
    std::fprintf(stderr, "%s: cannot make a private directory in %s: %s\n", kPrefix,
                 TemporaryDirectory().c_str(), std::strerror(errno));
    return kExitFailure;
  }

  // The signals that end the server are taken by a watcher thread; every
  // thread made from here on inherits the mask.
  sigset_t endSignals;
  sigemptyset(&endSignals);
  sigaddset(&endSignals, SIGINT);
  sigaddset(&endSignals, SIGTERM);
  sigaddset(&endSignals, SIGHUP);
  sigset_t previousMask;
  pthread_sigmask(SIG_BLOCK, &endSignals, &previousMask);

  int status = kExitOk;
  {
    const std::string storedDatabase = ReadStoredLocalDatabase();
    LibrarySession session;
    if (!session.Ready()) {
      status = kExitFailure;
    } else {
      // What the library's start changed is said on the terminal and on the
      // pages.
      const CapturedRun notice =
          CaptureOutput([&] { return ReportStartupDatabaseChange(storedDatabase, kPrefix), 0; });
      std::fputs(notice.err.c_str(), stderr);
      LibrarySession::ShareLibrary(session.library());
      const std::vector<std::string> startNotices = MessageLines(notice.err);
      DialogServing serving;
      serving.library = session.library();
      serving.workDirectory = &workDirectory;
      serving.token = &token;
      serving.port = port;
      serving.endSignals = &endSignals;
      serving.startNotices = &startNotices;
      status = Serve(serving);
      LibrarySession::ShareLibrary(nullptr);
    }
  }
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(workDirectory, ignored);
  close(workLock);
  return status;
}
