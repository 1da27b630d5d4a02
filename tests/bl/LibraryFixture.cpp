/*
 * Sets up library objects for tests. SetUp makes a C_BLDll2 through C_BLDll::Create and
 * initializes it, and TearDown disposes it. UseDatabase replaces the library's open product
 * database. LibraryRecordTest adds a DlgVar that is made after the library and freed before it.
 * Two helpers call a choice-list slot through a member pointer.
 */
#include "bl/LibraryFixture.h"

#include <cstdlib>
#include <cstring>

#include "ProductDbLib/ProductDb.h"
#include "support/TestEnvironment.h"
#include "support/ProductFixture.h"

namespace korrin_test {

std::string ProductSource(const std::string& recordsJson) {
  // The FILEHEADER record always comes first. The comma goes in only when records are given, so an
  // empty string gives a "records" array that holds just the header.
  return R"({"format": "korrin-products/1", "records": [
    {"class": "000", "key": "FILEHEADER", "attributes": {"1503": {"text": "Korrin"}}})" +
         std::string(recordsJson.empty() ? "" : ",\n") + recordsJson + "]}";
}

void LibraryTest::SetUp() {
  // Create returns the base type, and the fixture casts it because it reads C_BLDll2 fields such
  // as ProgramDirectory and DatabaseHandle.
  library_ = static_cast<C_BLDll2*>(C_BLDll::Create(0, nullptr));
  ASSERT_NE(library_, nullptr);
  library_->Initialize();
}

void LibraryTest::TearDown() {
  C_BLDll::Dispose(library_);
  library_ = nullptr;
}

void LibraryTest::UseDatabase(const std::string& path) {
  std::string messages = std::string(library_->ProgramDirectory) + "/Orvoqpd.ddq";
  // The new database is opened before the old one is closed. If the open fails (a negative
  // handle), the ASSERT returns and the previous database stays current.
  int16_t handle = pdb_open_database(messages.c_str(), path.c_str(), 0);
  ASSERT_GE(handle, 0) << path;
  if (library_->DatabaseHandle >= 0) pdb_close_database(library_->DatabaseHandle);
  library_->DatabaseHandle = handle;
  // snprintf cuts the path to the size of the field and always ends it with a terminator.
  std::snprintf(library_->DatabasePath, sizeof(library_->DatabasePath), "%s", path.c_str());
}

void LibraryTest::UseDemoDatabase() {
  UseDatabase(std::string(library_->ProgramDirectory) + "/Korrin_19d.qpd");
}

void LibraryRecordTest::SetUp() {
  LibraryTest::SetUp();
  // If the base SetUp failed fatally, library_ may be null, so no record is made.
  if (HasFatalFailure()) return;
  record_ = std::make_unique<DlgVar>();
  ASSERT_EQ(library_->DlgVar_InitVar(record_.get()), 0);
}

void LibraryRecordTest::TearDown() {
  // The record is freed through the library, so this must run before LibraryTest::TearDown
  // disposes of it.
  if (record_ != nullptr && library_ != nullptr) library_->DlgVar_FreeVar(record_.get());
  record_.reset();
  LibraryTest::TearDown();
}

ComboListData* Rebuilt(C_BLDll2& library, DlgVar* record, ListOperation operation,
                       ComboListData* list) {
  // The slot gets the address of the local copy, so it may replace the pointer. The caller writes
  // the returned value back itself.
  EXPECT_EQ((library.*operation)(&list, record), 0);
  return list;
}

void ExpectMissingArgumentsReported(C_BLDll2& library, DlgVar* record, ListOperation operation,
                                    const char* function) {
  SCOPED_TRACE(function);
  // Each missing argument is tried twice: with report answer 0, which expects no DebugBreak, and
  // with kBreakBit, which expects exactly one.
  for (int result : {0, PDebug::kBreakBit}) {
    SCOPED_TRACE(result);
    ComboListData* list = nullptr;
    const struct {
      ComboListData** list;
      DlgVar* record;
      const char* message;
    } calls[] = {{nullptr, record, "combo==NULL"}, {&list, nullptr, "dlgVar==NULL"}};
    for (const auto& call : calls) {
      ReportCapture capture(result);
      EXPECT_EQ((library.*operation)(call.list, call.record), -1);
      EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError, call.message, "Bl\\ComboListGetData",
                                       function));
      EXPECT_EQ(capture.DebugBreaks(), result == PDebug::kBreakBit ? 1 : 0);
    }
    // list stays null after both calls, which shows the slot never wrote through a refused call.
    EXPECT_EQ(list, nullptr);
  }
}

}  // namespace korrin_test
