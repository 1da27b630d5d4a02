// Product databases compiled for a test from JSON source text. Header only,
// as the support library does not link the product compiler: a suite that
// uses it links korrin_qpd_compiler.
#ifndef KORRIN_TESTS_SUPPORT_PRODUCTFIXTURE_H_
#define KORRIN_TESTS_SUPPORT_PRODUCTFIXTURE_H_

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "qpdc/ProductCompiler.h"
#include "support/TestEnvironment.h"

namespace korrin_test {

// Compiles the source into a database file named fileName, in directory or,
// when that is empty, in a fresh temporary directory, and returns its path.
// A source the compiler refuses fails the test and gives an empty path.
inline std::string CompileProductFixture(const std::string& json,
                                         const std::string& fileName = "fixture.qpd",
                                         const std::string& directory = "") {
  const std::string path =
      (directory.empty() ? MakeTempDir("products") : directory) + "/" + fileName;
  std::string error;
  bool compiled = qpdc::CompileProductJsonText("fixture.json", json, path, &error);
  EXPECT_TRUE(compiled) << error;
  return compiled ? path : std::string();
}

// Runs SQL statements on the database file at path (to edit a compiled
// fixture into a shape the compiler would not write); a failure fails the
// test.
inline void RunSqlOnFile(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  const std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

}  // namespace korrin_test

#endif  // KORRIN_TESTS_SUPPORT_PRODUCTFIXTURE_H_
