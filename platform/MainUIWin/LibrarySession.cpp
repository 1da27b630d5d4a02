#include "MainUIWin/LibrarySession.h"

#include <cstdio>

LibrarySession::LibrarySession() : library_(nullptr) {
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
}

LibrarySession::~LibrarySession() { C_BLDll::Dispose(library_); }

bool LibrarySession::Ready() const {
  if (library_ == nullptr) std::fprintf(stderr, "Korrin: %s\n", error_.c_str());
  return library_ != nullptr;
}
