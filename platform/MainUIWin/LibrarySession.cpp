#include "MainUIWin/LibrarySession.h"

LibrarySession::LibrarySession() : library_(nullptr) {
  try {
    library_ = C_BLDll::Create(1, nullptr);
    if (library_ == nullptr) error_ = "not enough memory to start the selection library";
  } catch (const char* text) {
    error_ = text;
  }
}

LibrarySession::~LibrarySession() { C_BLDll::Dispose(library_); }
