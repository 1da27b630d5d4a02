#include "bl/LibraryFixture.h"

#include <cstdlib>
#include <cstring>

#include "ProductDbLib/ProductDb.h"
#include "qpdc/ProductCompiler.h"
#include "support/TestEnvironment.h"

namespace korrin_test {

std::string CompileProducts(const std::string& json) {
  std::string path = MakeTempDir("products") + "/fixture.qpd";
  std::string error;
  EXPECT_TRUE(qpdc::CompileProductJsonText("fixture.json", json, path, &error)) << error;
  return path;
}

std::string ProductSource(const std::string& recordsJson) {
  return R"({"format": "korrin-products/1", "records": [
    {"class": "000", "key": "FILEHEADER", "attributes": {"1503": {"text": "Korrin"}}})" +
         std::string(recordsJson.empty() ? "" : ",\n") + recordsJson + "]}";
}

void LibraryTest::SetUp() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  savedConfig_ = config ? config : "";
  setenv("XDG_CONFIG_HOME", MakeTempDir("config").c_str(), 1);
  library_ = static_cast<C_BLDll2*>(C_BLDll::Create(0, nullptr));
  ASSERT_NE(library_, nullptr);
  library_->Initialize();
}

void LibraryTest::TearDown() {
  C_BLDll::Dispose(library_);
  library_ = nullptr;
  setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
}

void LibraryTest::UseDatabase(const std::string& path) {
  std::string messages = std::string(library_->ProgramDirectory) + "/Orvoqpd.ddq";
  int16_t handle = pdb_open_database(messages.c_str(), path.c_str(), 0);
  ASSERT_GE(handle, 0) << path;
  if (library_->DatabaseHandle >= 0) pdb_close_database(library_->DatabaseHandle);
  library_->DatabaseHandle = handle;
  std::snprintf(library_->DatabasePath, sizeof(library_->DatabasePath), "%s", path.c_str());
}

void LibraryTest::UseDemoDatabase() {
  UseDatabase(std::string(library_->ProgramDirectory) + "/Korrin_19d.qpd");
}

}  // namespace korrin_test
