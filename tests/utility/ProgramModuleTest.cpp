// Modules of the program: found only beside it, and a missing or foreign one
// said in plain words.
#include <gtest/gtest.h>

#include <string>

#include "UtilityLib/ProgramModule.h"

namespace {

TEST(ProgramModuleTest, AModuleBesideTheProgramGivesItsEntry) {
  std::string error;
  EXPECT_NE(ProgramModuleSymbol("libKorrinPortal.so", "KorrinPortalFetch", &error), nullptr)
      << error;
}

TEST(ProgramModuleTest, WhatCannotBeHadIsRefusedWithTheReason) {
  struct Case {
    const char* fileName;
    const char* symbol;
    const char* reason;  // a part of the error
  };
  const Case cases[] = {
      {"libKorrinMissing.so", "Entry", "libKorrinMissing.so cannot be loaded"},
      {"libKorrinPortal.so", "NoSuchEntry", "lacks NoSuchEntry"},
      // Only the program's own directory is searched: no path, no search.
      {"/lib/x86_64-linux-gnu/libc.so.6", "malloc", "no module name"},
      {"../bin/libKorrinPortal.so", "KorrinPortalFetch", "no module name"},
      {"", "Entry", "no module name"},
      {nullptr, "Entry", "no module name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ProgramModuleSymbol(c.fileName, c.symbol, &error), nullptr)
        << (c.fileName ? c.fileName : "(null)");
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_EQ(ProgramModuleSymbol("libKorrinMissing.so", "Entry", nullptr), nullptr);
}

}  // namespace
