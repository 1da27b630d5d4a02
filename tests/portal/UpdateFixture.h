// A library object for the database update tests, with its own empty
// settings store, report capture and compiled fixture databases.
#ifndef KORRIN_TESTS_PORTAL_UPDATEFIXTURE_H_
#define KORRIN_TESTS_PORTAL_UPDATEFIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Bl/C_BLDll2.h"
#include "support/ReportCapture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {

// Compiles a product database whose header text is header and which holds
// one family record ("AFA", marker); returns its path in a fresh directory.
std::string CompileDatabase(const std::string& header, const std::string& marker);

// True when the database holds the marker family record.
bool HasMarker(int16_t database, const std::string& marker);

// Number of product database handles in use in this process.
int OpenDatabaseCount();

// The database fields of a selection record, as a record kind passes them.
struct DatabaseFields {
  float source = 1.0f;
  char localPath[260] = {};
  char databaseName[260] = {};
  char downloadPath[260] = {};
  char message[512] = {};

  void SetLocalPath(const std::string& path);
  void SetDownloadPath(const std::string& path);
};

class DatabaseUpdateTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  int Open(DatabaseFields* fields) {
    return library_->OpenProductDatabase(&fields->source, fields->localPath,
                                         fields->databaseName, fields->downloadPath,
                                         fields->message);
  }
  // Makes the compiled database at path current through the local route.
  void UseLocalDatabase(const std::string& path);
  std::string Text(int number) const;

  C_BLDll2* library_ = nullptr;
  std::unique_ptr<ReportCapture> reports_;

 private:
  ScopedSettingsDirectory settings_;  // every test starts with empty settings
};

}  // namespace korrin_test

#endif  // KORRIN_TESTS_PORTAL_UPDATEFIXTURE_H_
