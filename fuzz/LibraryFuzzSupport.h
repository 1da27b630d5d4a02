// One library object for the fuzz targets that drive the business-logic
// library, created at start-up in the fuzz program's directory (which holds
// the text database and the demo product database, as the program directory
// does) and kept for the whole run.
#ifndef KORRIN_FUZZ_LIBRARYFUZZSUPPORT_H_
#define KORRIN_FUZZ_LIBRARYFUZZSUPPORT_H_

#include <cstdio>
#include <cstdlib>

#include "Bl/C_BLDll2.h"
#include "FuzzSupport.h"

namespace korrin_fuzz {

inline C_BLDll2* SharedLibrary() {
  static C_BLDll2* library = [] {
    PrepareWorkDirectory();
    C_BLDll2* created = nullptr;
    try {
      created = static_cast<C_BLDll2*>(C_BLDll::Create(0, nullptr));
    } catch (...) {
    }
    if (created == nullptr) {
      std::fprintf(stderr, "cannot create the library (text database missing?)\n");
      std::abort();
    }
    created->Initialize();
    return created;
  }();
  return library;
}

}  // namespace korrin_fuzz

#endif  // KORRIN_FUZZ_LIBRARYFUZZSUPPORT_H_
