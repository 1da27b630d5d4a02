// Damaged, foreign and inconsistent files: every one gives a negative handle
// and one error report that names the file and the problem, never a crash.
// Inconsistent databases are made by editing a compiled fixture with SQL.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ProductDbLib/ProductDb.h"
#include "qpdc/ProductCompiler.h"
#include "support/TestEnvironment.h"
#include "support/ReportCapture.h"
#include "support/ProductFixture.h"

namespace {

// The fixture has a header record, family FAM with the single member "UNIT R", that unit with text
// 1507, float32 1658 and struct 1650, and model record M of class QMD. Each SQL edit in
// InconsistentContent changes one of these rows.
const char kFixture[] = R"({"format": "korrin-products/1", "records": [
  {"class": "000", "key": "FILEHEADER", "attributes": {"1503": {"text": "Korrin"}}},
  {"class": "AFA", "key": "FAM", "attributes": {"1150": {"int32": [2]}}, "members": ["UNIT R"]},
  {"class": "AFA", "key": "UNIT R", "attributes": {
    "1507": {"text": "TYP=R;"},
    "1658": {"float32": [50, 400, 0, 300]},
    "1650": {"struct": "i16 i16 i16 f32 f32 f32 f32", "elements": [[0, 0, 0, 50, 400, 0, 300]]}}},
  {"class": "QMD", "key": "M", "model": {"text": "box"}}]})";

using korrin_test::RunSqlOnFile;

// Opens path expecting failure code and one error report holding the path
// and the problem text.
void ExpectRejected(const std::string& path, int16_t code, const std::string& problem) {
  // The capture starts before the open, so it holds exactly the reports the open produces.
  korrin_test::ReportCapture reports;
  const int16_t handle = pdb_open_database(nullptr, path.c_str(), 0);
  // A database that opened by mistake is closed before the checks, so it does not hold a handle
  // while the later cases run.
  if (handle >= 0) pdb_close_database(handle);
  EXPECT_EQ(handle, code);
  const std::vector<PDebugReport> seen = reports.reports();
  // ASSERT leaves the helper when the count is not exactly one, so seen[0] is never read from an
  // empty vector.
  ASSERT_EQ(seen.size(), 1u);
  const PDebugReport& report = seen[0];
  EXPECT_EQ(report.kind, PDebugReport::kError);
  // The message must name the full path that was passed in and contain the expected problem text.
  EXPECT_NE(report.message.find(path), std::string::npos) << report.message;
  EXPECT_NE(report.message.find(problem), std::string::npos) << report.message;
}

TEST(ProductDbDamageTest, UnreadableAndForeignFiles) {
  const std::string dir = korrin_test::MakeTempDir("pdb-files");
  // The fixed seed 7 makes the noise file the same on every run.
  std::mt19937 engine(7);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(engine());
  korrin_test::WriteFile(dir + "/empty.qpd", "");
  korrin_test::WriteFile(dir + "/noise.qpd", noise);
  // The text begins like the header line of an SQLite file but is plain text.
  korrin_test::WriteFile(dir + "/text.qpd", "SQLite format 2 is not what this is\n");
  // A real SQLite file with an unrelated table and no meta rows, so only the missing format marker
  // can reject it.
  RunSqlOnFile(dir + "/foreign.qpd", "CREATE TABLE t(x); INSERT INTO t VALUES(1);");

  const struct {
    std::string file;
    int16_t code;
    std::string problem;
  } cases[] = {
      {"missing.qpd", kPdbOpenCannotOpen, "the file does not exist"},
      {"", kPdbOpenCannotOpen, "not a regular file"},  // the directory itself
      {"empty.qpd", kPdbOpenNotDatabase, "the file is empty"},
      {"noise.qpd", kPdbOpenNotDatabase, "not an SQLite database"},
      {"text.qpd", kPdbOpenNotDatabase, "not an SQLite database"},
      {"foreign.qpd", kPdbOpenNotDatabase, "no format marker"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ExpectRejected(dir + "/" + c.file, c.code, c.problem);
  }

  korrin_test::ReportCapture reports;
  // A null path is refused with kPdbOpenCannotOpen and a report of its own.
  EXPECT_EQ(pdb_open_database(nullptr, nullptr, 0), kPdbOpenCannotOpen);
  EXPECT_TRUE(reports.Saw({"no file name given"}));
}

TEST(ProductDbDamageTest, TruncatedDatabase) {
  const std::string dir = korrin_test::MakeTempDir("pdb-truncated");
  const std::string full = dir + "/full.qpd";
  std::string error;
  // 40 families make the file larger than 8192 bytes, so each cut point below falls inside the
  // database.
  ASSERT_TRUE(qpdc::GenerateSyntheticDatabase(40, full, &error)) << error;
  const std::string bytes = korrin_test::ReadFile(full);
  ASSERT_GT(bytes.size(), 8192u);
  // The file is cut at half its size, one byte short of the end, and after 4096 bytes. Each cut
  // keeps the start of the file and must be reported as truncated, not as foreign.
  for (std::size_t keep : {bytes.size() / 2, bytes.size() - 1, std::size_t{4096}}) {
    SCOPED_TRACE(keep);
    const std::string cut = dir + "/cut.qpd";
    korrin_test::WriteFile(cut, bytes.substr(0, keep));
    ExpectRejected(cut, kPdbOpenDamaged, "the file is truncated");
  }
  // 60 bytes is shorter than the 100-byte SQLite header, so this file counts as not an SQLite
  // database rather than as damaged.
  korrin_test::WriteFile(dir + "/header-only.qpd", bytes.substr(0, 60));
  ExpectRejected(dir + "/header-only.qpd", kPdbOpenNotDatabase, "not an SQLite database");
}

TEST(ProductDbDamageTest, InconsistentContent) {
  // Tables without their keys, so that duplicates can be stored.
  const std::string kLooseAttributes =
      "CREATE TABLE a2 AS SELECT * FROM attributes; DROP TABLE attributes;"
      "ALTER TABLE a2 RENAME TO attributes;";
  // Each case has a label, the SQL edit, the expected open code, and the problem text. Two cases
  // need arithmetic. In the long key case, 'KEY-' plus hex of 14 zero bytes is 4 + 28 = 32 bytes,
  // one over the limit. In the duplicate record case, 'UNIT R  ' only matches the existing key
  // once trailing blanks are ignored.
  const struct {
    const char* name;
    std::string sql;
    int16_t code;
    std::string problem;
  } cases[] = {
      {"foreign format", "UPDATE meta SET value='other' WHERE name='format'", kPdbOpenNotDatabase,
       "format \"other\", expected \"korrin-qpd\""},
      {"newer version", "UPDATE meta SET value='2' WHERE name='version'", kPdbOpenNotDatabase,
       "format version \"2\" is not supported"},
      {"no marker rows", "DELETE FROM meta", kPdbOpenNotDatabase, "no format marker"},
      {"blob length", "UPDATE attributes SET count=5 WHERE number=1658", kPdbOpenDamaged,
       "record (AFA):UNIT R, attribute 1658: 16 bytes for 5 elements of 4 bytes"},
      {"element size of type", "UPDATE attributes SET element_size=8 WHERE number=1658",
       kPdbOpenDamaged, "attribute 1658: element size 8 does not fit the element type"},
      {"zero element size", "UPDATE attributes SET element_size=0 WHERE number=1507",
       kPdbOpenDamaged, "attribute 1507: element size out of range"},
      {"struct layout", "UPDATE attributes SET layout='i16 f32' WHERE number=1650", kPdbOpenDamaged,
       "attribute 1650: struct layout does not match"},
      {"unknown type", "UPDATE attributes SET type=9 WHERE number=1507", kPdbOpenDamaged,
       "attribute 1507: unknown element type"},
      {"count too large",
       "UPDATE attributes SET count=40000, value=zeroblob(160000) WHERE number=1658",
       kPdbOpenDamaged, "attribute 1658: element count out of range"},
      {"value not a blob", "UPDATE attributes SET value='TYP=R;' WHERE number=1507",
       kPdbOpenDamaged, "attribute 1507: value is not a blob"},
      {"attribute number", "UPDATE attributes SET number=0 WHERE number=1507", kPdbOpenDamaged,
       "attribute number is not a positive integer"},
      {"orphan attribute", "INSERT INTO attributes VALUES(77, 1, 1, 1, 1, NULL, x'41')",
       kPdbOpenDamaged, "an attribute belongs to no record"},
      {"duplicate attribute",
       kLooseAttributes + "INSERT INTO attributes SELECT * FROM attributes WHERE number=1507",
       kPdbOpenDamaged, "record (AFA):UNIT R: attribute 1507 given twice"},
      {"duplicate record", "INSERT INTO records VALUES(99, 'AFA', 'UNIT R  ')", kPdbOpenDamaged,
       "duplicate record (AFA):UNIT R"},
      {"long class", "UPDATE records SET class='ABCDE' WHERE key='FAM'", kPdbOpenDamaged,
       "class is not a text of 1 to 4 bytes"},
      {"long key", "UPDATE records SET key='KEY-' || hex(zeroblob(14)) WHERE key='FAM'",
       kPdbOpenDamaged, "key is not a text of 1 to 31 bytes"},
      {"blank key", "UPDATE records SET key='   ' WHERE key='FAM'", kPdbOpenDamaged,
       "key is not a text"},
      {"NUL in key", "UPDATE records SET key=CAST(x'41004243' AS TEXT) WHERE key='FAM'",
       kPdbOpenDamaged, "key is not a text"},
      {"class as blob", "UPDATE records SET class=x'414641' WHERE key='FAM'", kPdbOpenDamaged,
       "class is not a text"},
      {"record id as text",
       "CREATE TABLE r2(id, class, key); INSERT INTO r2 SELECT * FROM records;"
       "UPDATE r2 SET id='two' WHERE key='FAM'; DROP TABLE records; ALTER TABLE r2 RENAME TO "
       "records",
       kPdbOpenDamaged, "a record id is not an integer"},
      {"orphan member", "INSERT INTO members VALUES(42, 0, 'X')", kPdbOpenDamaged,
       "a family member belongs to no record"},
      {"model on a unit", "INSERT INTO models VALUES(3, x'00')", kPdbOpenDamaged,
       "record (AFA):UNIT R: model data on a record that is not of class QMD"},
      {"empty model", "UPDATE models SET data=x''", kPdbOpenDamaged, "model data is not a blob"},
      {"missing table", "DROP TABLE members", kPdbOpenDamaged, "no member table"},
      {"view instead of table",
       "ALTER TABLE records RENAME TO r2; CREATE VIEW records AS SELECT * FROM r2", kPdbOpenDamaged,
       "no record table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case compiles into a fresh directory, so an edit never carries into the next case.
    const std::string path = korrin_test::CompileProductFixture(kFixture, "fixture.qpd", korrin_test::MakeTempDir("pdb-damaged"));
    // The edit is applied to the compiled file directly, after compiling, so the damaged database
    // never passes through the compiler's checks.
    RunSqlOnFile(path, c.sql);
    ExpectRejected(path, c.code, c.problem);
  }
}

TEST(ProductDbDamageTest, OverwrittenPagesNeverCrash) {
  const std::string dir = korrin_test::MakeTempDir("pdb-pages");
  const std::string good = dir + "/good.qpd";
  std::string error;
  ASSERT_TRUE(qpdc::GenerateSyntheticDatabase(20, good, &error)) << error;
  const std::string bytes = korrin_test::ReadFile(good);
  // The fixed seed 11 repeats the same damage on every run.
  std::mt19937 engine(11);
  int rejected = 0;
  for (int round = 0; round < 40; ++round) {
    std::string damaged = bytes;
    // at ranges from 100 to size - 101, so the 64 random bytes end before the file does, and the
    // first 100 bytes, the SQLite header, stay intact.
    const std::size_t at = 100 + engine() % (damaged.size() - 200);
    for (std::size_t i = 0; i < 64 && at + i < damaged.size(); ++i) {
      damaged[at + i] = static_cast<char>(engine());
    }
    const std::string path = dir + "/damaged.qpd";
    korrin_test::WriteFile(path, damaged);
    korrin_test::ReportCapture reports;
    const int16_t handle = pdb_open_database(nullptr, path.c_str(), 0);
    // A refused open counts as rejected and must have produced a report that names the damaged
    // file.
    if (handle < 0) {
      ++rejected;
      EXPECT_TRUE(reports.Saw({path})) << "failure without a report naming the file";
    } else {
      // Damage inside a value may still be a consistent database.
      EXPECT_GE(pdb_record_count(handle), 0);
      pdb_close_database(handle);
    }
  }
  // At least one of the 40 rounds must be refused, showing that the damage reaches content the
  // open checks.
  EXPECT_GT(rejected, 0);
}

}  // namespace
