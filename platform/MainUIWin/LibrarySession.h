// One business-logic library object for the life of a subcommand, created
// with C_BLDll::Create and released with C_BLDll::Dispose, as every dialog
// of the front-end uses it.
//
// While the session lives, the reports of the library and its components
// (PDebug) reach the user through the front-end: each distinct message is
// shown once on stderr as "Korrin: <message>", after a progress line has
// been ended, and every report still goes to the log file. A command can
// hold the reports back (to fold them into its own message) or keep them
// in the log only.
#ifndef KORRIN_MAINUIWIN_LIBRARYSESSION_H_
#define KORRIN_MAINUIWIN_LIBRARYSESSION_H_

#include <string>
#include <vector>

#include "korrin/C_BLDll.h"

class LibrarySession {
 public:
  // Creates and initialises the object; on failure library() is null and
  // error() says why.
  LibrarySession();
  ~LibrarySession();
  LibrarySession(const LibrarySession&) = delete;
  LibrarySession& operator=(const LibrarySession&) = delete;

  // A front-end that lives longer than one command (the browser one) makes
  // one object and shares it: while it is shared, every session uses it
  // instead of making its own and leaves it alive when it ends. Null ends
  // the sharing; the owner disposes of the object itself.
  static void ShareLibrary(C_BLDll* library);

  C_BLDll* library() const { return library_; }
  // True when the object exists; otherwise prints the reason to stderr.
  bool Ready() const;
  const std::string& error() const { return error_; }

  // How the reports from now on reach the user.
  enum class Reports {
    kShow,     // on stderr, each distinct message once
    kHold,     // kept for TakeHeldReports
    kLogOnly,  // in the log file only
  };
  void SetReports(Reports mode);
  // The messages held since the last call, each distinct one once.
  std::vector<std::string> TakeHeldReports();

 private:
  C_BLDll* library_;
  bool owned_;  // made here, so disposed of here
  std::string error_;
};

// Routes the reports of the library and its components (PDebug) through
// the front-end from now on, as LibrarySession describes; called once when
// the front-end starts. The library's own construction sets its log mode,
// so its reports while it is made go to stderr as it chose.
void StartReportRelay();

// Called before the front-end writes a line to stderr while a progress line
// may be on the terminal; ends that line. Set by the progress bar.
void SetBeforeMessageHook(void (*hook)(void* context), void* context);
// Ends a progress line on the terminal, if one is shown.
void EndProgressLine();

#endif  // KORRIN_MAINUIWIN_LIBRARYSESSION_H_
