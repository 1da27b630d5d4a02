// One business-logic library object for the life of a subcommand, created
// with C_BLDll::Create and released with C_BLDll::Dispose, as every dialog
// of the front-end uses it.
#ifndef KORRIN_MAINUIWIN_LIBRARYSESSION_H_
#define KORRIN_MAINUIWIN_LIBRARYSESSION_H_

#include <string>

#include "korrin/C_BLDll.h"

class LibrarySession {
 public:
  // Creates and initialises the object; on failure library() is null and
  // error() says why.
  LibrarySession();
  ~LibrarySession();
  LibrarySession(const LibrarySession&) = delete;
  LibrarySession& operator=(const LibrarySession&) = delete;

  C_BLDll* library() const { return library_; }
  // True when the object exists; otherwise prints the reason to stderr.
  bool Ready() const;
  const std::string& error() const { return error_; }

 private:
  C_BLDll* library_;
  std::string error_;
};

#endif  // KORRIN_MAINUIWIN_LIBRARYSESSION_H_
