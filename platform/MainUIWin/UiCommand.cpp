// "Korrin ui": the four dialogs as pages in a web browser on this computer.
// The program serves them on the loopback address, prints the address with
// its access token, and serves until it is interrupted (Ctrl+C) or told to
// end (SIGTERM). It makes one library object, which every dialog page's
// passes share, and a private directory for the pictures and exports it
// hands to the pages, removed when it ends.
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "MainUIWin/Arguments.h"
#include "MainUIWin/CapturedRun.h"
#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogInputs.h"
#include "MainUIWin/LibrarySession.h"
#include "MainUIWin/Notices.h"
#include "MainUIWin/Quantities.h"
#include "MainUIWin/WebAccess.h"
#include "MainUIWin/WebDialogs.h"
#include "MainUIWin/WebServer.h"
#include "win32/TempFile.h"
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
// comes; the exit code.
int Serve(C_BLDll* library, const std::string& workDirectory, const std::string& token, int port,
          const sigset_t* endSignals, const std::vector<std::string>& startNotices) {
  WebServer server(library, ProgramDirectory() + "/web", workDirectory, token);
  server.SetStartNotices(startNotices);
  std::string error;
  const int bound = server.Bind(port, &error);
  if (bound < 0) {
    std::fprintf(stderr, "%s: %s\n", kPrefix, error.c_str());
    return kExitFailure;
  }
  std::printf("Korrin: the dialogs are at http://127.0.0.1:%d/%s/\n", bound, token.c_str());
  std::printf("Open that address in a web browser on this computer; Ctrl+C ends.\n");
  // Nobody could open pages whose address was not seen.
  if (!OutputWritten(kPrefix)) return kExitFailure;
  std::atomic<bool> signalled{false};
  std::thread watcher([&] {
    int signal = 0;
    sigwait(endSignals, &signal);
    signalled = true;
    server.Stop();
  });
  const bool served = server.Serve();
  // Wakes the watcher when serving ended without a signal.
  if (!signalled) pthread_kill(watcher.native_handle(), SIGTERM);
  watcher.join();
  if (!served) {
    std::fprintf(stderr, "%s: the server stopped unexpectedly\n", kPrefix);
    return kExitFailure;
  }
  return kExitOk;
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
        "Ctrl+C ends the program.\n\nOptions:\n");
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
  // A private directory for the passes' pictures and exports.
  const std::string workDirectory = CreateTemporaryDirectory("KorrinUi.");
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
      status = Serve(session.library(), workDirectory, token, port, &endSignals,
                     MessageLines(notice.err));
      LibrarySession::ShareLibrary(nullptr);
    }
  }
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(workDirectory, ignored);
  return status;
}
