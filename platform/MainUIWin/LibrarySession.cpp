/*
 * Connects the PDebug reports of the library to the front-end and manages the C_BLDll object one
 * session uses. A single Relay, reached through TheRelay, holds the report mode, the messages
 * already shown, the messages held back and the progress-line hook. StartReportRelay installs
 * Forward as the PDebug sink, and Forward reads that state for each report. A session either
 * borrows the object ShareLibrary set or creates and initialises its own, pausing the relay while
 * it is made. Construction and destruction both set the mode back to kShow.
 */
#include "MainUIWin/LibrarySession.h"

#include <algorithm>
#include <cstdio>

#include "UtilityLib/PDebug.h"

namespace {

// PDebug destinations: the log file only, with the source location.
const unsigned kLogFileWithLocation = 0x0080 | 0x1000;

// shown is used only in kShow mode, so each distinct message is printed once; held collects
// messages in kHold mode until TakeHeldReports empties it.
struct Relay {
  bool paused = false;  // the library is being made and reports by itself
  LibrarySession::Reports mode = LibrarySession::Reports::kShow;
  std::vector<std::string> shown;
  std::vector<std::string> held;
  void (*beforeMessage)(void*) = nullptr;
  void* context = nullptr;
};

C_BLDll*& SharedLibrary() {
  static C_BLDll* shared = nullptr;
  return shared;
}

Relay& TheRelay() {
  static Relay relay;
  return relay;
}

// Adds the message only if it is not already present, keeping first-seen order; the search is
// linear in the list's length.
void Remember(std::vector<std::string>* messages, const std::string& message) {
  if (std::find(messages->begin(), messages->end(), message) == messages->end()) {
    messages->push_back(message);
  }
}

int Forward(const PDebugReport& report) {
  // Only errors and warnings are relayed; every other kind returns here.
  if (report.kind != PDebugReport::kError && report.kind != PDebugReport::kWarning) return 0;
  Relay& relay = TheRelay();
  if (relay.paused) return 0;
  switch (relay.mode) {
    case LibrarySession::Reports::kShow:
      // The check is written out here rather than calling Remember, because printing must happen
      // only on the first sighting.
      if (std::find(relay.shown.begin(), relay.shown.end(), report.message) == relay.shown.end()) {
        relay.shown.push_back(report.message);
        EndProgressLine();
        std::fprintf(stderr, "Korrin: %s\n", report.message.c_str());
        std::fflush(stderr);
      }
      break;
    case LibrarySession::Reports::kHold:
      Remember(&relay.held, report.message);
      break;
    case LibrarySession::Reports::kLogOnly:
      break;
  }
  return 0;  // the front-end never asks for a break
}

}  // namespace

void SetBeforeMessageHook(void (*hook)(void* context), void* context) {
  TheRelay().beforeMessage = hook;
  TheRelay().context = context;
}

void EndProgressLine() {
  Relay& relay = TheRelay();
  if (relay.beforeMessage != nullptr) relay.beforeMessage(relay.context);
}

void StartReportRelay() {
  // A run starts afresh (the front-end may run more than once in a process).
  Relay& relay = TheRelay();
  relay.mode = LibrarySession::Reports::kShow;
  relay.shown.clear();
  relay.held.clear();
  PDebug::SetLogMode(kLogFileWithLocation, kLogFileWithLocation, 0, 0);
  PDebug::SetSink(Forward);
}

void LibrarySession::ShareLibrary(C_BLDll* library) { SharedLibrary() = library; }

// A shared object leaves owned_ false, so the destructor will not dispose of it.
LibrarySession::LibrarySession() : library_(SharedLibrary()), owned_(false) {
  if (library_ != nullptr) {
    TheRelay().mode = Reports::kShow;
    return;
  }
  owned_ = true;
  // While the library is being made, Forward drops every report.
  TheRelay().paused = true;
  try {
    library_ = C_BLDll::Create(1, nullptr);
    if (library_ == nullptr) {
      error_ = "not enough memory to start the selection library";
    } else {
      library_->Initialize();
    }
  } catch (const char* text) {
    error_ = text;
  }
  // The library set its log mode when it was made; from here on the
  // front-end decides what the user sees.
  PDebug::SetLogMode(kLogFileWithLocation, kLogFileWithLocation, 0, 0);
  TheRelay().paused = false;
  TheRelay().mode = Reports::kShow;
}

LibrarySession::~LibrarySession() {
  if (owned_) C_BLDll::Dispose(library_);
  TheRelay().mode = Reports::kShow;
}

bool LibrarySession::Ready() const {
  if (library_ == nullptr) std::fprintf(stderr, "Korrin: %s\n", error_.c_str());
  return library_ != nullptr;
}

void LibrarySession::SetReports(Reports mode) { TheRelay().mode = mode; }

std::vector<std::string> LibrarySession::TakeHeldReports() {
  std::vector<std::string> held;
  // Swapping leaves the held list empty, so the next call returns only messages that arrive later.
  held.swap(TheRelay().held);
  return held;
}
