// A library object working on a product database compiled for the test from
// JSON, with its own empty settings store; the same with one AHU record; and
// the check every choice-list slot makes of its arguments.
#ifndef KORRIN_TESTS_BL_LIBRARYFIXTURE_H_
#define KORRIN_TESTS_BL_LIBRARYFIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Bl/C_BLDll2.h"
#include "support/ProductFixture.h"
#include "support/ReportCapture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {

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
    UseDatabase(CompileProductFixture(ProductSource(recordsJson)));
  }
  // Uses the demo database of the program directory.
  void UseDemoDatabase();

  C_BLDll2* library_ = nullptr;

 private:
  ScopedSettingsDirectory settings_;  // every test starts with empty settings
};

// A library test with one AHU record made by DlgVar_InitVar before each test
// and released by DlgVar_FreeVar after it.
class LibraryRecordTest : public LibraryTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<DlgVar> record_;
};

// A choice-list slot of the library: builds a list for the record.
using ListOperation = int (C_BLDll2::*)(ComboListData**, DlgVar*);

// Runs the operation on a working copy of a list pointer of the record and
// gives the new pointer, to be written back by name: the record's fields are
// packed, so the update passes them this way too. Expects the slot to
// succeed.
ComboListData* Rebuilt(C_BLDll2& library, DlgVar* record, ListOperation operation,
                       ComboListData* list);

// Expects the slot (named by function, as its reports name it) to refuse a
// missing list address and a missing record with -1, each with one error
// report from Bl\ComboListGetData ("combo==NULL", "dlgVar==NULL"), with a
// DebugBreak when the report answer asks for one, and to leave the list
// unset. The record is only passed along; it may be all zero.
void ExpectMissingArgumentsReported(C_BLDll2& library, DlgVar* record, ListOperation operation,
                                    const char* function);

}  // namespace korrin_test

#endif  // KORRIN_TESTS_BL_LIBRARYFIXTURE_H_
