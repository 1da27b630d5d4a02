// The product database compiler: its messages for bad sources name the
// file, the line and the problem; merged sources; the output is replaced
// only by a complete database; the synthetic generator is reproducible.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProductDbLib/ProductDb.h"
#include "qpdc/ProductCompiler.h"
#include "qpdc/SyntheticProducts.h"
#include "support/TestEnvironment.h"

namespace {

std::string Source(const std::string& records) {
  return "{\"format\": \"korrin-products/1\", \"records\": [\n" + records + "\n]}";
}

// Each case compiles one broken source, named x.json, to the same output path and expects the
// error to contain its text. Matching a substring lets a case such as the syntax error leave the
// parser's own detail unchecked. Where the text starts with "x.json:N:", the exact reported line
// is still checked.
TEST(ProductCompilerTest, BadSourcesAreReportedWithFileLineAndProblem) {
  // name labels a failing case through SCOPED_TRACE, text is the whole source, and expected is the
  // piece of the error message that must appear in it.
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"syntax", "{\"format\": \"korrin-products/1\",\n\"records\": [\n{\"class\": \"AFA\",}\n]}",
       "x.json:3: JSON syntax error: "},
      {"unterminated", "{\"format\": \"korrin-products/1\",\n\"records\": [\n", "x.json:3: JSON"},
      {"not an object", "[1, 2]", "x.json:1: a source must be a JSON object"},
      {"format marker", "{\"format\": \"other/2\", \"records\": []}",
       "x.json:1: \"format\" must be \"korrin-products/1\""},
      {"no records", "{\"format\": \"korrin-products/1\"}",
       "x.json:1: \"records\" must be an array"},
      {"top-level typo", "{\"format\": \"korrin-products/1\", \"record\": []}",
       "x.json:1: unknown field \"record\""},
      {"float32 text",
       Source("{\"class\": \"AFA\", \"key\": \"K\",\n \"attributes\": {\n"
              "  \"1658\": {\"float32\": [50, \"x\", 0, 300]}}}"),
       "x.json:4: attribute 1658: float32 expects numbers"},
      {"int16 range",
       Source("\n\n{\"class\": \"AFA\", \"key\": \"K\", \"attributes\": {\"7\": "
              "{\"int16\": [40000]}}}"),
       "x.json:4: attribute 7: int16 expects whole numbers"},
      {"int32 fraction",
       Source("{\"class\": \"AFA\", \"key\": \"K\", \"attributes\": {\"1150\": "
              "{\"int32\": 2.5}}}"),
       "x.json:2: attribute 1150: int32 expects whole numbers"},
      {"u8 range",
       Source("{\"class\": \"AFA\", \"key\": \"K\", \"attributes\": {\"9\": "
              "{\"u8\": [256]}}}"),
       "attribute 9: u8 expects whole numbers from 0 to 255"},
      {"unknown type",
       Source("{\"class\": \"AFA\", \"key\": \"K\",\n\"attributes\": {\"9\": "
              "{\"float16\": [1]}}}"),
       "x.json:3: attribute 9: unknown element type \"float16\""},
      {"bare value", Source("{\"class\": \"AFA\", \"key\": \"K\",\n\"attributes\": {\"9\": 5}}"),
       "x.json:3: attribute 9: expects an object naming the element type"},
      {"extra field",
       Source("{\"class\": \"AFA\", \"key\": \"K\", \"attributes\": {\"9\": "
              "{\"text\": \"a\", \"int16\": 1}}}"),
       "attribute 9: unexpected field \"int16\" beside \"text\""},
      {"text with NUL",
       Source("{\"class\": \"AFA\", \"key\": \"K\", \"attributes\": {\"9\": "
              "{\"text\": \"a\\u0000b\"}}}"),
       "attribute 9: text must not contain a NUL character"},
      {"struct arity",
       Source("{\"class\": \"AFA\", \"key\": \"K\", \"attributes\": {\"1650\": {\"struct\": "
              "\"i16 i16 i16 f32 f32 f32 f32\", \"elements\": [\n[0, 0, 0, 1, 2, 3, 4],\n"
              "[0, 0, 1, 2, 3, 4]]}}}"),
       "x.json:4: attribute 1650: struct element 2 has 6 values, the layout has 7 fields"},
      {"struct band bytes",
       Source("{\"class\": \"AFA\", \"key\": \"K\", \"attributes\": {\"1683\": {\"struct\": "
              "\"f32 f32 u8x8 f32\", \"elements\": [[1, 2, [1, 2, 3], 4]]}}}"),
       "attribute 1683: struct element 1, field 3: u8x8 expects an array of 8 bytes"},
      {"struct field",
       Source("{\"class\": \"AFA\", \"key\": \"K\", \"attributes\": {\"5\": "
              "{\"struct\": \"i16 q64\", \"elements\": []}}}"),
       "attribute 5: unknown struct field \"q64\""},
      {"struct without elements",
       Source(
           "{\"class\": \"AFA\", \"key\": \"K\", \"attributes\": {\"5\": {\"struct\": \"i16\"}}}"),
       "attribute 5: struct expects an \"elements\" array"},
      {"attribute number",
       Source("{\"class\": \"AFA\", \"key\": \"K\",\n\"attributes\": {\"-3\": "
              "{\"int16\": 1}}}"),
       "x.json:3: attribute numbers must be positive integers, not \"-3\""},
      {"attribute zero",
       Source("{\"class\": \"AFA\", \"key\": \"K\", \"attributes\": {\"0\": "
              "{\"int16\": 1}}}"),
       "attribute numbers must be positive integers, not \"0\""},
      {"duplicate member name", Source("{\"class\": \"AFA\", \"key\": \"K\",\n \"key\": \"L\"}"),
       "x.json:2: member \"key\" given twice in one object"},
      {"long class", Source("{\"class\": \"ABCDE\", \"key\": \"K\"}"),
       "x.json:2: class \"ABCDE\" is longer than 4 bytes"},
      {"empty class", Source("{\"class\": \"\", \"key\": \"K\"}"), "class is empty"},
      {"long key", Source("{\"class\": \"AFA\", \"key\": \"0123456789012345678901234567890123\"}"),
       "key \"0123456789012345678901234567890123\" is longer than 31 bytes"},
      {"blank key", Source("{\"class\": \"AFA\", \"key\": \"   \"}"), "x.json:2: key is empty"},
      {"missing key", Source("{\"class\": \"AFA\"}"), "x.json:2: record needs a \"key\" text"},
      {"record typo", Source("{\"class\": \"AFA\", \"key\": \"K\", \"attribute\": {}}"),
       "x.json:2: unknown record field \"attribute\""},
      {"duplicate record",
       Source("{\"class\": \"AFA\", \"key\": \"K\"},\n"
              "{\"class\": \"AFA\", \"key\": \"K  \"}"),
       "x.json:3: duplicate record (AFA):K (first defined at x.json:2)"},
      {"member names no record",
       Source("{\"class\": \"AFA\", \"key\": \"F\",\n\"members\": [\"U1\", \"U2\"]},\n"
              "{\"class\": \"AFA\", \"key\": \"U1\"}"),
       "x.json:2: member \"U2\" of family (AFA):F names no record"},
      {"member listed twice",
       Source("{\"class\": \"AFA\", \"key\": \"F\",\n\"members\": "
              "[\"U\", \"U \"]}, {\"class\": \"AFA\", \"key\": \"U\"}"),
       "x.json:3: member \"U\" listed twice"},
      {"model on a unit",
       Source("{\"class\": \"AFA\", \"key\": \"K\", \"model\": {\"text\": \"x\"}}"),
       "model data is only allowed on records of class QMD"},
      {"model base64",
       Source("{\"class\": \"QMD\", \"key\": \"M\", \"model\": {\"base64\": \"@@\"}}"),
       "model base64 is not valid base64"},
      {"empty model", Source("{\"class\": \"QMD\", \"key\": \"M\", \"model\": {\"text\": \"\"}}"),
       "model data is empty"},
  };
  // One directory serves every case, so the check after the loop can show that none of the failed
  // compiles left an output or temporary file behind.
  const std::string dir = korrin_test::MakeTempDir("qpdc-errors");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // Every case must fail. The output path is shared, but nothing written by one case can make a
    // later case pass.
    EXPECT_FALSE(qpdc::CompileProductJsonText("x.json", c.text, dir + "/out.qpd", &error));
    // On a mismatch, streaming error prints the full message next to the missing expected text.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // Checked once after all the cases, so a file left behind by any single case fails the test.
  EXPECT_TRUE(korrin_test::DirectoryEntries(dir).empty()) << "a failed compile left a file behind";
}

TEST(ProductCompilerTest, LinesStayRightAfterBracketsInsideTexts) {
  // Brackets and escaped quotes inside texts must not shift the line count.
  const std::string text = Source(
      "{\"class\": \"AFA\", \"key\": \"K[{\", \"attributes\": {\"1\": {\"text\": \"\\\"{[\"}}},\n"
      "{\"class\": \"AFA\", \"key\": \"L\",\n\"attributes\": {\"2\": {\"float64\": [true]}}}");
  std::string error;
  EXPECT_FALSE(qpdc::CompileProductJsonText(
      "y.json", text, korrin_test::MakeTempDir("qpdc-lines") + "/o.qpd", &error));
  // The reported line is the one holding the bad attribute, not the line where the second record
  // opens.
  EXPECT_NE(error.find("y.json:4: attribute 2: float64 expects numbers"), std::string::npos)
      << error;
}

// a.json declares family F with member U, b.json defines U, and c.json defines F again. Merging a
// and b must succeed; adding c must fail on the repeated F.
TEST(ProductCompilerTest, SourcesMergeInOrderAndDuplicatesAcrossFilesAreNamed) {
  const std::string dir = korrin_test::MakeTempDir("qpdc-merge");
  korrin_test::WriteFile(dir + "/a.json", Source("{\"class\": \"AFA\", \"key\": \"F\", "
                                                 "\"members\": [\"U\"]}"));
  korrin_test::WriteFile(dir + "/b.json", Source("{\"class\": \"AFA\", \"key\": \"U\"}"));
  korrin_test::WriteFile(dir + "/c.json", Source("\n{\"class\": \"AFA\", \"key\": \"F\"}"));
  std::string error;
  // A member may name a record of a later file.
  ASSERT_TRUE(
      qpdc::CompileProductSources({dir + "/a.json", dir + "/b.json"}, dir + "/ab.qpd", &error))
      << error;
  // The null first argument uses the built-in message texts instead of a message file. A handle of
  // 0 or more means the database opened.
  const int16_t handle = pdb_open_database(nullptr, (dir + "/ab.qpd").c_str(), 0);
  ASSERT_GE(handle, 0);
  char key[8];
  // Only the key is wanted, so the class buffer is null with size 0. The first record is a.json's
  // F, showing records keep the order of the source list.
  pdb_get_record_id(handle, pdb_first_record(handle), nullptr, 0, key, sizeof key);
  EXPECT_STREQ(key, "F");
  // With a null current record, pdb_next_record continues from the scan cursor, which
  // pdb_first_record left after F.
  pdb_get_record_id(handle, pdb_next_record(handle, nullptr), nullptr, 0, key, sizeof key);
  EXPECT_STREQ(key, "U");
  pdb_close_database(handle);

  // The same error string is reused, so the exact message compared below must come from this
  // failed compile.
  EXPECT_FALSE(qpdc::CompileProductSources({dir + "/a.json", dir + "/b.json", dir + "/c.json"},
                                           dir + "/abc.qpd", &error));
  EXPECT_EQ(error,
            dir + "/c.json:3: duplicate record (AFA):F (first defined at " + dir + "/a.json:2)");
  EXPECT_FALSE(qpdc::CompileProductSources({dir + "/none.json"}, dir + "/n.qpd", &error));
  // The system's error text for a missing file follows the file name.
  EXPECT_EQ(error, dir + "/none.json: the file cannot be opened: No such file or directory");
  // An empty source list is refused. Its error text is not checked.
  EXPECT_FALSE(qpdc::CompileProductSources({}, dir + "/n.qpd", &error));
}

// A good compile is followed by a failed compile to the same path. The earlier bytes must survive
// unchanged, and no temporary file may remain.
TEST(ProductCompilerTest, FailedCompileKeepsThePreviousDatabase) {
  const std::string dir = korrin_test::MakeTempDir("qpdc-keep");
  const std::string out = dir + "/db.qpd";
  std::string error;
  ASSERT_TRUE(qpdc::CompileProductJsonText("a.json", Source("{\"class\": \"AFA\", \"key\": \"K\"}"),
                                           out, &error));
  const std::string before = korrin_test::ReadFile(out);
  EXPECT_FALSE(qpdc::CompileProductJsonText("b.json", "{broken", out, &error));
  EXPECT_EQ(korrin_test::ReadFile(out), before);
  // Only db.qpd is left in the directory, so whatever the failed compile wrote was removed.
  EXPECT_EQ(korrin_test::DirectoryEntries(dir), std::vector<std::string>{"db.qpd"});
  // The source is well formed with an empty records array. The failure comes only from the output
  // directory not existing, where the temporary file cannot be created.
  EXPECT_FALSE(
      qpdc::CompileProductJsonText("a.json", Source(""), dir + "/no/such/dir.qpd", &error));
  EXPECT_NE(error.find("cannot create a temporary file"), std::string::npos) << error;
}

// The "file" member names box.model without a directory, and the file is written next to m.json,
// so the name is resolved against the source's directory.
TEST(ProductCompilerTest, ModelDataFromAFileBesideTheSource) {
  const std::string dir = korrin_test::MakeTempDir("qpdc-model");
  // The explicit length 4 keeps the embedded '\0'; the literal alone would end after "bo". A size
  // of 4 below therefore shows the model is stored as raw bytes.
  korrin_test::WriteFile(dir + "/box.model", std::string("bo\0x", 4));
  korrin_test::WriteFile(dir + "/m.json", Source("{\"class\": \"QMD\", \"key\": \"BOX\", "
                                                 "\"model\": {\"file\": \"box.model\"}}"));
  std::string error;
  ASSERT_TRUE(qpdc::CompileProductSources({dir + "/m.json"}, dir + "/m.qpd", &error)) << error;
  const int16_t handle = pdb_open_database(nullptr, (dir + "/m.qpd").c_str(), 0);
  ASSERT_GE(handle, 0);
  // The final 0 asks pdb_find_record not to warn if the record is missing.
  EXPECT_EQ(pdb_get_model_size(handle, pdb_find_record(handle, "QMD", "BOX", 0)), 4);
  pdb_close_database(handle);
}

// Generating twice with the same family count must give byte-identical files, and a count of 0
// must be refused.
TEST(ProductCompilerTest, SyntheticDatabaseIsReproducibleAndComplete) {
  const std::string dir = korrin_test::MakeTempDir("qpdc-synthetic");
  std::string error;
  ASSERT_TRUE(qpdc::GenerateSyntheticDatabase(30, dir + "/a.qpd", &error)) << error;
  ASSERT_TRUE(qpdc::GenerateSyntheticDatabase(30, dir + "/b.qpd", &error)) << error;
  EXPECT_EQ(korrin_test::ReadFile(dir + "/a.qpd"), korrin_test::ReadFile(dir + "/b.qpd"));
  EXPECT_FALSE(qpdc::GenerateSyntheticDatabase(0, dir + "/c.qpd", &error));

  const int16_t handle = pdb_open_database(nullptr, (dir + "/a.qpd").c_str(), 0);
  ASSERT_GE(handle, 0);
  // One header record, plus for each of the 30 families the family record and its members: 1 + 30
  // * (1 + kSyntheticMembersPerFamily).
  EXPECT_EQ(pdb_record_count(handle), 1 + 30 * (1 + qpdc::kSyntheticMembersPerFamily));
  // The buffer is zeroed so the text read from the header is terminated even if the copy writes no
  // terminator.
  char header[128] = {};
  int16_t count = 0;
  // PDB_HEADER_CLASS and PDB_HEADER_KEY address the header record, whose attribute 1503 holds the
  // text checked next.
  pdb_read_attribute(handle, PDB_HEADER_CLASS, PDB_HEADER_KEY, 1503, &count, header, 128);
  EXPECT_STREQ(header, "Korrin");
  // Only the first and the last of the 30 generated families are inspected.
  for (int f : {0, 29}) {
    const std::string family = qpdc::SyntheticFamilyKey(f);
    int32_t kind = 0;
    // Attribute 1150 of a family record is read as one int32. sizeof kind limits the copy to 4
    // bytes.
    pdb_read_attribute(handle, "AFA", family.c_str(), 1150, &count, &kind, sizeof kind);
    EXPECT_EQ(kind, 2);
    std::vector<std::string> members;
    // Each checked family must list exactly 4 members, and their keys are copied into members for
    // the loop below.
    ASSERT_EQ(pdb_get_family_members(handle, "AFA", family.c_str(), &members), 4);
    for (const std::string& member : members) {
      char params[512] = {};
      pdb_read_attribute(handle, "AFA", member.c_str(), 1507, &count, params, sizeof params);
      // rfind with start position 0 can only match at index 0, so it returns 0 exactly when the
      // text begins with "TYP=".
      EXPECT_EQ(std::string(params).rfind("TYP=", 0), 0u) << member;
      float limits[4] = {};
      // The return value is the element count. Four float32 values fill limits exactly, so nothing
      // is cut off.
      EXPECT_EQ(
          pdb_read_attribute(handle, "AFA", member.c_str(), 1658, &count, limits, sizeof limits),
          4);
      // In every member, the first of the four values must be smaller than the second.
      EXPECT_LT(limits[0], limits[1]);
    }
  }
  pdb_close_database(handle);
}

}  // namespace
