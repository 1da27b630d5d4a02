// The demo product database of the test suites that read it: compiled once
// per test suite from the JSON sources in data/products, opened afresh for
// each test. Header only, as the support library does not link the product
// compiler: a suite that uses it links korrin_qpd_compiler and ProductDbLib.
#ifndef KORRIN_TESTS_SUPPORT_DEMOPRODUCTDATABASE_H_
#define KORRIN_TESTS_SUPPORT_DEMOPRODUCTDATABASE_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ProductDbLib/ProductDb.h"
#include "qpdc/ProductCompiler.h"
#include "support/TestEnvironment.h"

namespace korrin_test {

// The source files of the demo database, in file-name order as the build
// merges them.
inline std::vector<std::string> DemoProductSources() {
  const std::string dir = std::string(KORRIN_SOURCE_DIR) + "/data/products";
  std::vector<std::string> files;
  for (const std::string& name : DirectoryEntries(dir, "", ".json"))
    files.push_back(dir + "/" + name);
  return files;
}

// handle_ is the open demo database during each test.
class DemoDatabaseTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    path_ = new std::string(MakeTempDir("demo") + "/Korrin_19d.qpd");
    std::string error;
    ASSERT_TRUE(qpdc::CompileProductSources(DemoProductSources(), *path_, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete path_;
    path_ = nullptr;
  }
  void SetUp() override {
    handle_ = pdb_open_database(nullptr, path_->c_str(), 0);
    ASSERT_GE(handle_, 0);
  }
  void TearDown() override { pdb_close_database(handle_); }

  int16_t handle_ = -1;

 private:
  static inline std::string* path_ = nullptr;
};

}  // namespace korrin_test

#endif  // KORRIN_TESTS_SUPPORT_DEMOPRODUCTDATABASE_H_
