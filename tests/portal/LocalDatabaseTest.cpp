// Opening a local product database file: a database of this program becomes
// the library's current one; anything else leaves the current database
// open and unchanged and reports text 10037 with the path the caller gave.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Dialogs/ProductDatabase.h"
#include "ProductDbLib/ProductDb.h"
#include "portal/UpdateFixture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

// The shared update fixture, which supplies library_, reports_, Open, CompileDatabase and
// UseLocalDatabase, used unchanged.
class LocalDatabaseTest : public DatabaseUpdateTest {};

TEST_F(LocalDatabaseTest, GoodFileBecomesCurrentAndClosesThePrevious) {
  // Both databases carry the accepted header; only their markers tell them apart.
  const std::string first = CompileDatabase("Korrin", "FIRST");
  const std::string second = CompileDatabase("Korrin", "SECOND");
  UseLocalDatabase(first);
  // The previous handle is kept so the test can check afterwards that it was closed.
  const int16_t previous = library_->DatabaseHandle;
  const int inUse = OpenDatabaseCount();

  DatabaseFields fields;
  fields.SetLocalPath(second);
  // A sentinel message shows that a successful open writes no message.
  std::strcpy(fields.message, "untouched");
  EXPECT_EQ(Open(&fields), 0);

  EXPECT_EQ(std::string(library_->DatabasePath), second);
  EXPECT_TRUE(HasMarker(library_->DatabaseHandle, "SECOND"));
  // A record count of 0 on the old handle shows it was closed. The open count stays the same
  // because one database closed for each one opened.
  EXPECT_EQ(pdb_record_count(previous), 0) << "the previous database stays open";
  EXPECT_EQ(OpenDatabaseCount(), inUse);
  EXPECT_EQ(std::string(fields.localPath), second);
  EXPECT_EQ(std::string(fields.databaseName), "products.qpd");
  EXPECT_EQ(std::string(fields.message), "untouched");
  EXPECT_FLOAT_EQ(fields.source, 1.0f);
}

// Every unusable file keeps the current database: localPath shows it again,
// databaseName names it, and the message quotes the path that was given.
TEST_F(LocalDatabaseTest, UnusableFileKeepsTheCurrentDatabase) {
  const std::string current = CompileDatabase("Korrin", "CURRENT");
  const std::string dir = MakeTempDir("unusable");
  WriteFile(dir + "/text.qpd", "not a database at all");
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"foreign header", CompileDatabase("Other", "FOREIGN")},
      {"header with the brand as prefix only", CompileDatabase("Korrin2", "PREFIX")},
      {"empty header", CompileDatabase("", "EMPTY")},
      {"missing file", dir + "/missing.qpd"},
      {"not a database", dir + "/text.qpd"},
      {"a directory", dir},
  };
  UseLocalDatabase(current);
  const int16_t handle = library_->DatabaseHandle;
  const int inUse = OpenDatabaseCount();
  // Every case starts from the same current database, so a refusal that closed it would break
  // every later case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DatabaseFields fields;
    fields.SetLocalPath(c.path);
    EXPECT_EQ(Open(&fields), -1);
    EXPECT_EQ(library_->DatabaseHandle, handle);
    EXPECT_EQ(std::string(library_->DatabasePath), current);
    EXPECT_TRUE(HasMarker(handle, "CURRENT"));
    EXPECT_EQ(OpenDatabaseCount(), inUse) << "a refused database stays open";
    EXPECT_EQ(std::string(fields.localPath), current);
    EXPECT_EQ(std::string(fields.databaseName), "products.qpd");
    // The message is the refusal text, a line break, and then the path exactly as the caller gave
    // it.
    EXPECT_EQ(std::string(fields.message), Text(kTextLocalDatabaseUnusable) + "\n" + c.path);
  }
}

TEST_F(LocalDatabaseTest, EmptyPathMeansTheDefaultFileOfTheProgramDirectory) {
  DatabaseFields fields;
  EXPECT_EQ(Open(&fields), 0) << reports_->Messages();
  // An empty localPath is replaced by the default file name inside ProgramDirectory.
  const std::string expected = std::string(library_->ProgramDirectory) + "/Korrin_19d.qpd";
  EXPECT_EQ(std::string(fields.localPath), expected);
  EXPECT_EQ(std::string(library_->DatabasePath), expected);
  EXPECT_EQ(std::string(fields.databaseName), "Korrin_19d.qpd");
  EXPECT_GE(library_->DatabaseHandle, 0);
}

TEST_F(LocalDatabaseTest, EmptyPathNamesTheDefaultFileEvenWhenItCannotBeOpened) {
  const std::string emptyDir = MakeTempDir("program");
  // Pointing ProgramDirectory at an empty directory makes the default file missing.
  std::strcpy(library_->ProgramDirectory, emptyDir.c_str());
  DatabaseFields fields;
  EXPECT_EQ(Open(&fields), -1);
  const std::string expected = emptyDir + "/Korrin_19d.qpd";
  EXPECT_EQ(std::string(fields.localPath), expected);
  EXPECT_EQ(std::string(library_->DatabasePath), expected);
  EXPECT_EQ(std::string(fields.databaseName), "Korrin_19d.qpd");
  // No database was open before this call, and none is opened, so the handle stays -1.
  EXPECT_EQ(library_->DatabaseHandle, -1);
  // The message ends right after the line break, because no path was given.
  EXPECT_EQ(std::string(fields.message), Text(kTextLocalDatabaseUnusable) + "\n");
}

// With another database open, the library's path keeps naming that one.
TEST_F(LocalDatabaseTest, MissingDefaultFileLeavesTheOpenDatabaseNamed) {
  const std::string current = CompileDatabase("Korrin", "CURRENT");
  UseLocalDatabase(current);
  std::strcpy(library_->ProgramDirectory, MakeTempDir("program").c_str());
  DatabaseFields fields;
  EXPECT_EQ(Open(&fields), -1);
  // The failed default file does not replace the path of the database already open.
  EXPECT_EQ(std::string(library_->DatabasePath), current);
  EXPECT_EQ(std::string(fields.localPath), current);
}

TEST_F(LocalDatabaseTest, SourceWithoutARouteChangesNothing) {
  const std::string current = CompileDatabase("Korrin", "CURRENT");
  const std::string other = CompileDatabase("Korrin", "OTHER");
  UseLocalDatabase(current);
  const int16_t handle = library_->DatabaseHandle;
  // Each value truncates to neither 1 nor 2, or cannot be represented as an int at all (1e30, NaN
  // and infinity); for example, 0.99 truncates to 0.
  for (float source : {0.0f, 0.99f, 3.0f, -1.0f, 1e30f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(source);
    DatabaseFields fields;
    fields.source = source;
    fields.SetLocalPath(other);
    EXPECT_EQ(Open(&fields), -1);
    EXPECT_EQ(library_->DatabaseHandle, handle);
    EXPECT_EQ(std::string(fields.localPath), other);
    // The message carries no path, and localPath keeps the path it was given.
    EXPECT_EQ(std::string(fields.message), Text(kTextLocalDatabaseUnusable) + "\n");
  }
}

// A value such as 1.7 selects the local route: the value is truncated.
TEST_F(LocalDatabaseTest, SourceIsTruncatedToItsRoute) {
  DatabaseFields fields;
  fields.source = 1.7f;
  fields.SetLocalPath(CompileDatabase("Korrin", "TRUNCATED"));
  EXPECT_EQ(Open(&fields), 0);
  EXPECT_TRUE(HasMarker(library_->DatabaseHandle, "TRUNCATED"));
}

// A path filling the whole field without a terminator cannot be the
// library's database path; it is refused without reading past the field.
TEST_F(LocalDatabaseTest, PathFillingTheWholeFieldIsRefused) {
  DatabaseFields fields;
  // The memset leaves no terminator anywhere in localPath.
  std::memset(fields.localPath, 'a', sizeof(fields.localPath));
  EXPECT_EQ(Open(&fields), -1);
  // The message quotes every byte of the field, and localPath is then cleared.
  EXPECT_EQ(std::string(fields.message),
            Text(kTextLocalDatabaseUnusable) + "\n" + std::string(sizeof(fields.localPath), 'a'));
  EXPECT_EQ(std::string(fields.localPath), "");
}

TEST_F(LocalDatabaseTest, NullFieldIsReported) {
  DatabaseFields fields;
  // Each call passes null for one field. Both are refused and reported as errors, and no database
  // is opened.
  EXPECT_EQ(library_->OpenProductDatabase(&fields.source, nullptr, fields.databaseName,
                                          fields.downloadPath, fields.message),
            -1);
  EXPECT_EQ(library_->OpenProductDatabase(nullptr, fields.localPath, fields.databaseName,
                                          fields.downloadPath, fields.message),
            -1);
  EXPECT_EQ(reports_->ErrorCount(), 2u);
  EXPECT_EQ(library_->DatabaseHandle, -1);
}

TEST_F(LocalDatabaseTest, HeaderCheckComparesTheWholeText) {
  const std::string path = CompileDatabase("Korrin", "HEADER");
  // The database is opened directly through the database library, bypassing Open, so only the
  // header check is tested.
  const int16_t handle = pdb_open_database("", path.c_str(), 0);
  ASSERT_GE(handle, 0);
  EXPECT_TRUE(library_->CheckDatabaseHeader(handle, "Korrin"));
  // Extra characters, a missing character, a different case or a null text all fail the check.
  EXPECT_FALSE(library_->CheckDatabaseHeader(handle, "Korri"));
  EXPECT_FALSE(library_->CheckDatabaseHeader(handle, "korrin"));
  EXPECT_FALSE(library_->CheckDatabaseHeader(handle, "Korrin "));
  EXPECT_FALSE(library_->CheckDatabaseHeader(handle, nullptr));
  pdb_close_database(handle);
  // The check also fails on a handle that has been closed.
  EXPECT_FALSE(library_->CheckDatabaseHeader(handle, "Korrin")) << "closed handle";
}

// A header that fills the whole buffer is read only up to its width.
TEST_F(LocalDatabaseTest, HeaderFillingTheBufferIsReadWithinIt) {
  // This header is 20 characters wider than kDatabaseHeaderWidth. Only that width is read back, so
  // comparing it with the full text fails.
  const std::string header(kDatabaseHeaderWidth + 20, 'K');
  const std::string path = CompileDatabase(header, "WIDE");
  const int16_t handle = pdb_open_database("", path.c_str(), 0);
  ASSERT_GE(handle, 0);
  EXPECT_FALSE(library_->CheckDatabaseHeader(handle, header.c_str()));
  pdb_close_database(handle);
}

}  // namespace
}  // namespace korrin_test
