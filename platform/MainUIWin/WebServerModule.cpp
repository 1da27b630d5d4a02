// The web server module's entry: serves the dialog pages with the shared
// library object until an end signal comes.
#include "MainUIWin/WebServerModule.h"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogInputs.h"
#include "MainUIWin/Notices.h"
#include "MainUIWin/WebServer.h"

namespace {

const char kPrefix[] = "Korrin ui";

}  // namespace

extern "C" __attribute__((visibility("default"))) int KorrinServeDialogs(
    const DialogServing* serving) {
  WebServer server(serving->library, ProgramDirectory() + "/web", *serving->workDirectory,
                   *serving->token);
  server.SetStartNotices(*serving->startNotices);
  std::string error;
  const int bound = server.Bind(serving->port, &error);
  if (bound < 0) {
    std::fprintf(stderr, "%s: %s\n", kPrefix, error.c_str());
    return kExitFailure;
  }
  std::printf("Korrin: the dialogs are at http://127.0.0.1:%d/%s/\n", bound,
              serving->token->c_str());
  std::printf("Open that address in a web browser on this computer; Ctrl+C ends.\n");
  // Nobody could open pages whose address was not seen.
  if (!OutputWritten(kPrefix)) return kExitFailure;
  std::atomic<bool> signalled{false};
  std::thread watcher([&] {
    int signal = 0;
    sigwait(serving->endSignals, &signal);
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
