/*
 * Builds small product databases from JSON fixture text for the update tests, and gives each test
 * its own library object. CompileDatabase writes a header record and one "AFA" record whose key is
 * the marker, so HasMarker can later tell which compiled database a handle refers to.
 * OpenDatabaseCount measures how many handle slots are taken by opening a probe database until
 * opening fails. DatabaseUpdateTest creates and initializes the library in SetUp and disposes it
 * in TearDown, after releasing the report capture.
 */
#include "portal/UpdateFixture.h"

#include <cstdlib>
#include <vector>

#include "Bl/FixedText.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/TextAPI.h"
#include "support/TestEnvironment.h"
#include "support/ProductFixture.h"

namespace korrin_test {

std::string CompileDatabase(const std::string& header, const std::string& marker) {
  const std::string source = R"({"format": "korrin-products/1", "records": [
    {"class": "000", "key": "FILEHEADER", "attributes": {"1503": {"text": ")" +
                             header + R"("}}},
    {"class": "AFA", "key": ")" + marker + R"("}]})";
  return CompileProductFixture(source, "products.qpd");
}

bool HasMarker(int16_t database, const std::string& marker) {
  return pdb_find_record(database, "AFA", marker.c_str(), 0) != nullptr;
}

int OpenDatabaseCount() {
  // Compiled once per process and reused by every call; only its ability to open matters, not its
  // contents.
  static const std::string probe = CompileDatabase("Korrin", "PROBE");
  std::vector<int16_t> handles;
  for (;;) {
    int16_t handle = pdb_open_database("", probe.c_str(), 0);
    if (handle < 0) break;
    handles.push_back(handle);
  }
  for (int16_t handle : handles) pdb_close_database(handle);
  // Each probe handle is closed before returning, so the count describes the state before the
  // call. Example: with kPdbMaxOpenDatabases at 16 and 13 probe opens succeeding, 3 handles were
  // already in use.
  return kPdbMaxOpenDatabases - static_cast<int>(handles.size());
}

void DatabaseFields::SetLocalPath(const std::string& path) {
  CopyTerminatedText(localPath, sizeof(localPath), path.c_str());
}

void DatabaseFields::SetDownloadPath(const std::string& path) {
  CopyTerminatedText(downloadPath, sizeof(downloadPath), path.c_str());
}

void DatabaseUpdateTest::SetUp() {
  unsetenv("KORRIN_PORTAL_URL");
  unsetenv("KORRIN_PORTAL_CA_BUNDLE");
  library_ = static_cast<C_BLDll2*>(C_BLDll::Create(0, nullptr));
  ASSERT_NE(library_, nullptr);
  library_->Initialize();
  reports_.reset(new ReportCapture);
}

void DatabaseUpdateTest::TearDown() {
  reports_.reset();
  C_BLDll::Dispose(library_);
  library_ = nullptr;
}

void DatabaseUpdateTest::UseLocalDatabase(const std::string& path) {
  DatabaseFields fields;
  fields.SetLocalPath(path);
  ASSERT_EQ(Open(&fields), 0) << reports_->Messages();
  ASSERT_GE(library_->DatabaseHandle, 0);
}

std::string DatabaseUpdateTest::Text(int number) const {
  return TextAPI_Str(library_->TextHandle, number);
}

}  // namespace korrin_test
