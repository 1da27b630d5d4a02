// A library object working on a product database compiled for the test from
// JSON, with its own empty settings store.
#ifndef KORRIN_TESTS_BL_LIBRARYFIXTURE_H_
#define KORRIN_TESTS_BL_LIBRARYFIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "Bl/C_BLDll2.h"
#include "support/ReportCapture.h"

namespace korrin_test {

// Compiles one JSON source text into a product database file in a fresh
// temporary directory and returns its path; fails the test on a compile
// error.
std::string CompileProducts(const std::string& json);

// The records of a JSON source: wraps the records text (the inside of the
// "records" array) with the format marker and a FILEHEADER record.
std::string ProductSource(const std::string& recordsJson);

class LibraryTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the database file as the library's current product database
  // (closing the one before).
  void UseDatabase(const std::string& path);
  // Compiles the records and uses them.
  void UseProducts(const std::string& recordsJson) {
    UseDatabase(CompileProducts(ProductSource(recordsJson)));
  }
  // Uses the demo database of the program directory.
  void UseDemoDatabase();

  C_BLDll2* library_ = nullptr;

 private:
  std::string savedConfig_;
};

}  // namespace korrin_test

#endif  // KORRIN_TESTS_BL_LIBRARYFIXTURE_H_
