// The web server module's entry: serves the dialog pages with the shared
// library object until an end signal comes.
#include "MainUIWin/WebServerModule.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "Dialogs/ProductDatabase.h"
#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogInputs.h"
#include "MainUIWin/Notices.h"
#include "MainUIWin/WebServer.h"

namespace {

const char kPrefix[] = "Korrin ui";

// After an end signal, the time the requests being served and the database
// update have to end (their downloads are cancelled) before the program
// ends without them.
const int kEndGraceSeconds = 3;

// Waits for an end signal on its own thread. The signal cancels the portal
// downloads and stops the server; when the serving has not finished
// kEndGraceSeconds later (a pass waits on something that cannot be
// cancelled), the watch removes the private directory and ends the process.
class EndWatch {
 public:
  EndWatch(const DialogServing* serving, WebServer* server)
      : serving_(serving), server_(server), thread_([this] { Watch(); }) {}
  ~EndWatch() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
  }
  EndWatch(const EndWatch&) = delete;
  EndWatch& operator=(const EndWatch&) = delete;

  // The server is about to go; a signal from now on only cancels the
  // downloads.
  void ForgetServer() {
    std::lock_guard<std::mutex> lock(mutex_);
    server_ = nullptr;
  }

 private:
  void Watch() {
    const timespec tick = {0, 200 * 1000 * 1000};
    std::unique_lock<std::mutex> lock(mutex_);
    while (!finished_) {
      lock.unlock();
      const int signal = sigtimedwait(serving_->endSignals, nullptr, &tick);
      lock.lock();
      if (signal < 0) continue;  // no signal yet
      CancelDatabaseDownloads();
      if (server_ != nullptr) server_->Stop();
      if (!done_.wait_for(lock, std::chrono::seconds(kEndGraceSeconds),
                          [this] { return finished_; })) {
        std::fprintf(stderr,
                     "%s: a request did not end within %d s of the signal; ending without it\n",
                     kPrefix, kEndGraceSeconds);
        std::error_code ignored;
        std::filesystem::remove_all(*serving_->workDirectory, ignored);
        _exit(kExitFailure);
      }
    }
  }

  const DialogServing* serving_;
  WebServer* server_;  // guarded by mutex_
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;  // guarded by mutex_
  std::thread thread_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int KorrinServeDialogs(
    const DialogServing* serving) {
  auto server = std::make_unique<WebServer>(serving->library, ProgramDirectory() + "/web",
                                            *serving->workDirectory, *serving->token);
  server->SetStartNotices(*serving->startNotices);
  std::string error;
  const int bound = server->Bind(serving->port, &error);
  if (bound < 0) {
    std::fprintf(stderr, "%s: %s\n", kPrefix, error.c_str());
    return kExitFailure;
  }
  std::printf("Korrin: the dialogs are at http://127.0.0.1:%d/%s/\n", bound,
              serving->token->c_str());
  std::printf("Open that address in a web browser on this computer; Ctrl+C ends.\n");
  // Nobody could open pages whose address was not seen.
  if (!OutputWritten(kPrefix)) return kExitFailure;
  EndWatch watch(serving, server.get());
  const bool served = server->Serve();
  watch.ForgetServer();
  // Waits for the database update, if one runs.
  server.reset();
  if (!served) {
    std::fprintf(stderr, "%s: the server stopped unexpectedly\n", kPrefix);
    return kExitFailure;
  }
  return kExitOk;
}
