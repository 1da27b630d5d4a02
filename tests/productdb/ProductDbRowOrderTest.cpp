// Files whose rows are not stored in the order of the index (records not by
// id, attributes not by record and number, members not by family and
// position) read exactly as the same content stored in order, and their
// duplicates are found wherever they stand. The reader takes rows as they
// come when they are grouped by record in scan order, sorting only within a
// record, and has SQLite sort the rest.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ProductDbLib/ProductDb.h"
#include "qpdc/ProductCompiler.h"
#include "support/DemoProductDatabase.h"
#include "support/ProductFixture.h"
#include "support/ReportCapture.h"
#include "support/TestEnvironment.h"

namespace {

using korrin_test::RunSqlOnFile;

std::string Hex(const void* data, std::size_t size) {
  std::string out;
  char byte[3];
  for (std::size_t i = 0; i < size; ++i) {
    std::snprintf(byte, sizeof(byte), "%02x", static_cast<const unsigned char*>(data)[i]);
    out += byte;
  }
  return out;
}

// Everything a reader can see of the database at path, in scan order.
std::string Contents(const std::string& path) {
  const int16_t handle = pdb_open_database(nullptr, path.c_str(), 0);
  EXPECT_GE(handle, 0) << path;
  if (handle < 0) return std::string();
  std::string out;
  pdb_begin_scan(handle);
  for (PdbRecord* r = pdb_first_record(handle); r != nullptr; r = pdb_next_record(handle, r)) {
    char recordClass[8] = {}, key[40] = {};
    pdb_get_record_id(handle, r, recordClass, sizeof(recordClass), key, sizeof(key));
    out += std::string("record ") + recordClass + "|" + key + "\n";
    std::vector<int> numbers;
    pdb_list_attributes(handle, r, &numbers);
    for (int number : numbers) {
      PdbType type = kPdbText;
      int elementSize = 0;
      int16_t count = 0;
      pdb_get_attribute_type(handle, r, number, &type, &elementSize);
      const void* value = pdb_get_record_attribute(handle, r, number, &count, nullptr, 0);
      out += "  " + std::to_string(number) + " type " + std::to_string(type) + " size " +
             std::to_string(elementSize) + " count " + std::to_string(count) + " " +
             Hex(value, static_cast<std::size_t>(elementSize) * count) + "\n";
    }
    std::vector<std::string> members;
    pdb_get_family_members(handle, recordClass, key, &members);
    for (const std::string& m : members) out += "  member " + m + "\n";
    int32_t size = 0;
    void* model = qbgetahm(handle, r, &size);
    if (model != nullptr) out += "  model " + Hex(model, static_cast<std::size_t>(size)) + "\n";
    pdb_free_model(model);
  }
  pdb_end_scan(handle);
  pdb_close_database(handle);
  return out;
}

// SQL that stores the rows of every table again, in the order the clauses
// give (the records without their id as rowid, so that any order stays).
std::string Reordered(const std::string& records, const std::string& attributes,
                      const std::string& members) {
  return "CREATE TABLE r2(id INTEGER, class TEXT, key TEXT);"
         "INSERT INTO r2 SELECT * FROM records ORDER BY " + records + ";"
         "DROP TABLE records; ALTER TABLE r2 RENAME TO records;"
         "CREATE TABLE a2 AS SELECT * FROM attributes ORDER BY " + attributes + ";"
         "DROP TABLE attributes; ALTER TABLE a2 RENAME TO attributes;"
         "CREATE TABLE m2 AS SELECT * FROM members ORDER BY " + members + ";"
         "DROP TABLE members; ALTER TABLE m2 RENAME TO members;";
}

TEST(ProductDbRowOrderTest, RowsInAnyOrderReadAsTheSameDatabase) {
  const std::string dir = korrin_test::MakeTempDir("row-order");
  const std::string ordered = dir + "/ordered.qpd";
  std::string error;
  ASSERT_TRUE(qpdc::CompileProductSources(korrin_test::DemoProductSources(), ordered, &error))
      << error;
  // Two model records too, the first in the middle of the scan.
  std::string shift;  // record ids above 5 up by one, through a range of no use
  for (const char* column :
       {"records.id", "attributes.record_id", "members.family_id", "models.record_id"}) {
    const std::string name(column);
    const std::string table = name.substr(0, name.find('.'));
    const std::string id = name.substr(name.find('.') + 1);
    shift += "UPDATE " + table + " SET " + id + " = " + id + " + 1000000 WHERE " + id + " > 5;" +
             "UPDATE " + table + " SET " + id + " = " + id + " - 999999 WHERE " + id +
             " > 1000000;";
  }
  RunSqlOnFile(ordered,
         shift + "INSERT INTO records VALUES(6, 'QMD', 'MODEL A');"
         "INSERT INTO records SELECT max(id) + 1, 'QMD', 'MODEL B' FROM records;"
         "INSERT INTO models SELECT id, x'00a1ff' FROM records WHERE key = 'MODEL A';"
         "INSERT INTO models SELECT id, x'42' FROM records WHERE key = 'MODEL B';");
  const std::string expected = Contents(ordered);
  ASSERT_NE(expected.find("model "), std::string::npos);
  ASSERT_NE(expected.find("member "), std::string::npos);

  const struct {
    const char* name;
    std::string sql;
  } cases[] = {
      {"everything reversed", Reordered("id DESC", "record_id DESC, number DESC",
                                        "family_id DESC, position DESC")},
      // In order but for the first row, which comes last.
      {"first row last",
       Reordered("id = (SELECT min(id) FROM records), id",
                 "(record_id, number) = (SELECT record_id, number FROM attributes "
                 "ORDER BY record_id, number LIMIT 1), record_id, number",
                 "(family_id, position) = (SELECT family_id, position FROM members "
                 "ORDER BY family_id, position LIMIT 1), family_id, position")},
      {"only the attributes out of order",
       Reordered("id", "number, record_id", "family_id, position")},
      {"only the members out of order", Reordered("id", "record_id, number", "position DESC")},
      // Grouped by record in scan order, but each record's rows backwards.
      {"numbers backwards within each record",
       Reordered("id", "record_id, number DESC", "family_id, position DESC")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/reordered.qpd";
    korrin_test::WriteFile(path, korrin_test::ReadFile(ordered));
    RunSqlOnFile(path, c.sql);
    EXPECT_EQ(Contents(path), expected);
  }
}

TEST(ProductDbRowOrderTest, RowsGivenTwiceAreFoundInOrderAndOutOfOrder) {
  const std::string dir = korrin_test::MakeTempDir("row-twice");
  const std::string source = dir + "/source.qpd";
  std::string error;
  ASSERT_TRUE(qpdc::GenerateSyntheticDatabase(3, source, &error)) << error;
  // The tables without their keys, the copy of one row next to it (in
  // order) or at the end (out of order).
  const std::string loose =
      "CREATE TABLE a2 AS SELECT * FROM attributes; DROP TABLE attributes;"
      "CREATE TABLE m2 AS SELECT * FROM members; DROP TABLE members;";
  const std::string attributeCopy =
      "SELECT * FROM a2 WHERE record_id = 3 AND number = 1507";
  const std::string memberCopy = "SELECT * FROM m2 WHERE family_id = 2 AND position = 1";
  const struct {
    const char* name;
    std::string sql;
    std::string problem;
  } cases[] = {
      {"attribute, next to it",
       "CREATE TABLE attributes AS SELECT * FROM (SELECT * FROM a2 UNION ALL " + attributeCopy +
           ") ORDER BY record_id, number; ALTER TABLE m2 RENAME TO members;",
       "record (AFA):SYNTH 000001 QC R: attribute 1507 given twice"},
      {"attribute, within its record's rows backwards",
       "CREATE TABLE attributes AS SELECT * FROM (SELECT * FROM a2 UNION ALL " + attributeCopy +
           ") ORDER BY record_id, number DESC; ALTER TABLE m2 RENAME TO members;",
       "record (AFA):SYNTH 000001 QC R: attribute 1507 given twice"},
      {"attribute, at the end",
       "CREATE TABLE attributes AS SELECT * FROM a2; INSERT INTO attributes " + attributeCopy +
           "; ALTER TABLE m2 RENAME TO members;",
       "record (AFA):SYNTH 000001 QC R: attribute 1507 given twice"},
      {"member, next to it",
       "ALTER TABLE a2 RENAME TO attributes; CREATE TABLE members AS SELECT * FROM (SELECT * "
       "FROM m2 UNION ALL " + memberCopy + ") ORDER BY family_id, position;",
       "record (AFA):SYNTH 000001 QC: member position 1 used twice"},
      {"member, within its family's rows backwards",
       "ALTER TABLE a2 RENAME TO attributes; CREATE TABLE members AS SELECT * FROM (SELECT * "
       "FROM m2 UNION ALL " + memberCopy + ") ORDER BY family_id, position DESC;",
       "record (AFA):SYNTH 000001 QC: member position 1 used twice"},
      {"member, at the end",
       "ALTER TABLE a2 RENAME TO attributes; CREATE TABLE members AS SELECT * FROM m2;"
       "INSERT INTO members " + memberCopy + ";",
       "record (AFA):SYNTH 000001 QC: member position 1 used twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/twice.qpd";
    korrin_test::WriteFile(path, korrin_test::ReadFile(source));
    RunSqlOnFile(path, loose + c.sql);
    korrin_test::ReportCapture reports;
    EXPECT_EQ(pdb_open_database(nullptr, path.c_str(), 0), kPdbOpenDamaged);
    EXPECT_TRUE(reports.Saw({c.problem})) << c.problem;
  }
}

}  // namespace
