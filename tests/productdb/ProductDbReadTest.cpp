// Reading an open product database: typed attributes in both forms, record
// lookup and ids, scans, family members, model data and several handles.
// The fixture database is compiled from a small JSON text per test suite.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/MemoryTracking.h"
#include "qpdc/ProductCompiler.h"
#include "support/TestEnvironment.h"
#include "support/ReportCapture.h"
#include "support/ProductFixture.h"

namespace {

// The fixture stores "UNIT L   " with trailing blanks, an empty text 1703, and a QMD model given
// as base64. It decodes to the four bytes compared in ModelDataIsATrackedCopy.
const char kFixture[] = R"({
  "format": "korrin-products/1",
  "records": [
    {"class": "000", "key": "FILEHEADER", "attributes": {"1503": {"text": "Korrin"}}},
    {"class": "AFA", "key": "FAM", "attributes": {"1150": {"int32": [2]}},
     "members": ["UNIT R", "UNIT L"]},
    {"class": "AFA", "key": "UNIT R", "attributes": {
      "1150": {"int32": 1},
      "1507": {"text": "TYP=R;D=160;"},
      "1550": {"text": "Grüße"},
      "1658": {"float32": [50, 400, 0, 300]},
      "1650": {"struct": "i16 i16 i16 f32 f32 f32 f32", "elements": [[1, 2, 3, 50, 400, 10, 300]]},
      "1683": {"struct": "f32 f32 u8x8 f32", "elements": [
        [40, 100, [60, 55, 50, 45, 40, 35, 30, 25], 1.5],
        [80, 150, [66, 61, 56, 51, 46, 41, 36, 31], 2.5]]},
      "1700": {"int16": [-5, 7]},
      "1701": {"float64": [0.1]},
      "1702": {"u8": [0, 255]},
      "1703": {"text": ""}}},
    {"class": "AFA", "key": "UNIT L   ", "attributes": {"1507": {"text": "TYP=L;"}}},
    {"class": "QMD", "key": "MODEL-1", "attributes": {"1525": {"text": "MODEL-1"}},
     "model": {"base64": "AAEC/w=="}}
  ]})";

// Every test compiles its own fixture and gets its own handle, which TearDown closes.
class ProductDbReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = korrin_test::CompileProductFixture(kFixture);
    handle_ = pdb_open_database(nullptr, path_.c_str(), 0);
    // A fatal failure in SetUp keeps the test body from running with a bad handle.
    ASSERT_GE(handle_, 0);
  }
  void TearDown() override { pdb_close_database(handle_); }

  // The final 0 asks for no warning report when the record is missing.
  PdbRecord* Find(const char* cls, const char* key) {
    return pdb_find_record(handle_, cls, key, 0);
  }

  std::string path_;
  int16_t handle_ = -1;
};

// memcpy reads a float at any byte offset, including offsets in byte buffers that are not aligned
// for float.
float FloatAt(const void* base, std::size_t offset) {
  float v;
  std::memcpy(&v, static_cast<const char*>(base) + offset, sizeof v);
  return v;
}

TEST_F(ProductDbReadTest, TypedAttributesKeepTypeSizeCountAndBytes) {
  // The expected element sizes come from the layouts. "i16 i16 i16 f32 f32 f32 f32" is 3*2 + 4*4 =
  // 22 bytes, and "f32 f32 u8x8 f32" is 4 + 4 + 8 + 4 = 20. A text's count is its byte length:
  // "TYP=R;D=160;" gives 12 and the empty text 0.
  struct Case {
    int number;
    PdbType type;
    int elementSize;
    int count;
  } cases[] = {
      {1150, kPdbInt32, 4, 1},   {1507, kPdbText, 1, 12},   {1658, kPdbFloat32, 4, 4},
      {1650, kPdbStruct, 22, 1}, {1683, kPdbStruct, 20, 2}, {1700, kPdbInt16, 2, 2},
      {1701, kPdbFloat64, 8, 1}, {1702, kPdbBytes, 1, 2},   {1703, kPdbText, 1, 0},
  };
  PdbRecord* unit = Find("AFA", "UNIT R");
  ASSERT_NE(unit, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    PdbType type;
    int size = 0;
    ASSERT_TRUE(pdb_get_attribute_type(handle_, unit, c.number, &type, &size));
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.elementSize);
    int16_t count = -1;
    // A null buffer with size 0 copies nothing but still returns the element count and stores it
    // in count.
    EXPECT_EQ(pdb_read_attribute(handle_, "AFA", "UNIT R", c.number, &count, nullptr, 0), c.count);
    EXPECT_EQ(count, c.count);
  }

  int16_t count = 0;
  int16_t shorts[2];
  // sizeof shorts is 4 bytes, exactly the two int16 elements.
  pdb_read_attribute(handle_, "AFA", "UNIT R", 1700, &count, shorts, sizeof shorts);
  EXPECT_EQ(shorts[0], -5);
  EXPECT_EQ(shorts[1], 7);
  double real = 0;
  pdb_read_attribute(handle_, "AFA", "UNIT R", 1701, &count, &real, sizeof real);
  EXPECT_DOUBLE_EQ(real, 0.1);
  unsigned char bytes[2];
  pdb_read_attribute(handle_, "AFA", "UNIT R", 1702, &count, bytes, sizeof bytes);
  EXPECT_EQ(bytes[1], 255);

  // The 22-byte limit block: three int16, then four floats at offsets 6..18.
  unsigned char block[22];
  // The return value is 1 because the struct attribute has a single 22-byte element.
  ASSERT_EQ(pdb_read_attribute(handle_, "AFA", "UNIT R", 1650, &count, block, sizeof block), 1);
  int16_t first;
  std::memcpy(&first, block, 2);
  EXPECT_EQ(first, 1);
  // The element is [1, 2, 3, 50, 400, 10, 300], so the floats at offsets 6, 10, 14 and 18 hold 50,
  // 400, 10 and 300; offset 10 is not checked.
  EXPECT_FLOAT_EQ(FloatAt(block, 6), 50);
  EXPECT_FLOAT_EQ(FloatAt(block, 14), 10);
  EXPECT_FLOAT_EQ(FloatAt(block, 18), 300);
}

TEST_F(ProductDbReadTest, TextCopyIsBoundedAndTerminatedWhenRoomIsLeft) {
  int16_t count = 0;
  char roomy[32];
  std::memset(roomy, 'x', sizeof roomy);
  // With 32 bytes there is room after the 12 text bytes, so a terminator is written and STREQ can
  // compare.
  EXPECT_EQ(pdb_read_attribute(handle_, "AFA", "UNIT R", 1507, &count, roomy, sizeof roomy), 12);
  EXPECT_STREQ(roomy, "TYP=R;D=160;");

  // Exactly the text's length: copied without a terminator, nothing beyond.
  char exact[13];
  std::memset(exact, 'x', sizeof exact);
  pdb_read_attribute(handle_, "AFA", "UNIT R", 1507, &count, exact, 12);
  EXPECT_EQ(std::string(exact, 12), "TYP=R;D=160;");
  // The 'x' at index 12 shows that nothing is written past the given size, not even a terminator.
  EXPECT_EQ(exact[12], 'x');

  // Smaller than the value: cut, count still the attribute's.
  char small[8];
  std::memset(small, 'x', sizeof small);
  // Only 5 bytes are copied, yet the return is still the full 12. The untouched small[5] shows no
  // terminator is added when the cut fills the buffer.
  EXPECT_EQ(pdb_read_attribute(handle_, "AFA", "UNIT R", 1507, &count, small, 5), 12);
  EXPECT_EQ(std::string(small, 5), "TYP=R");
  EXPECT_EQ(small[5], 'x');

  // "Grüße" is 7 bytes; a cut never leaves half a character.
  char utf8[8];
  std::memset(utf8, 'x', sizeof utf8);
  // "Grüße" is G, r, a two-byte ü, a two-byte ß and e. Three bytes would end inside ü, so the copy
  // stops after "Gr" and terminates in the byte that is left.
  pdb_read_attribute(handle_, "AFA", "UNIT R", 1550, &count, utf8, 3);
  EXPECT_STREQ(utf8, "Gr");
}

TEST_F(ProductDbReadTest, NumericCopyStopsAtTheBuffer) {
  int16_t count = 0;
  float limits[3] = {-1, -1, -1};
  // 8 bytes hold two floats, so only the first two are copied while the full count of 4 is
  // returned; limits[2] keeps its -1.
  EXPECT_EQ(pdb_read_attribute(handle_, "AFA", "UNIT R", 1658, &count, limits, 8), 4);
  EXPECT_FLOAT_EQ(limits[0], 50);
  EXPECT_FLOAT_EQ(limits[1], 400);
  EXPECT_FLOAT_EQ(limits[2], -1);
}

// The cases are an unknown key, an unknown attribute, an unknown class, a null class and a null
// key. Each must return 0, set count to 0, leave the buffer as it was, and produce no report.
TEST_F(ProductDbReadTest, MissingRecordOrAttributeReadsNothingAndReportsNothing) {
  korrin_test::ReportCapture reports;
  const struct {
    const char* cls;
    const char* key;
    int number;
  } cases[] = {{"AFA", "NOPE", 1507},
               {"AFA", "UNIT R", 9999},
               {"XYZ", "UNIT R", 1507},
               {nullptr, "UNIT R", 1507},
               {"AFA", nullptr, 1507}};
  for (const auto& c : cases) {
    // The buffer is refilled for each case, so one case's write cannot hide behind another's.
    char buffer[8] = "keep";
    int16_t count = 99;
    EXPECT_EQ(pdb_read_attribute(handle_, c.cls, c.key, c.number, &count, buffer, 8), 0);
    EXPECT_EQ(count, 0);
    EXPECT_STREQ(buffer, "keep");
  }
  EXPECT_TRUE(reports.reports().empty());
}

TEST_F(ProductDbReadTest, FindRecordReportsMissingRecordOnlyWhenAsked) {
  korrin_test::ReportCapture reports;
  EXPECT_EQ(pdb_find_record(handle_, "AFA", "NOPE", 0), nullptr);
  EXPECT_TRUE(reports.reports().empty());
  // Flag 1 asks for a warning when the record is missing. The message wraps the class in
  // parentheses before the key.
  EXPECT_EQ(pdb_find_record(handle_, "AFA", "NOPE", 1), nullptr);
  ASSERT_EQ(reports.reports().size(), 1u);
  EXPECT_EQ(reports.reports()[0].message, "Record ((AFA):NOPE) not found!");
  EXPECT_EQ(reports.reports()[0].kind, PDebugReport::kWarning);
  EXPECT_NE(pdb_find_record(handle_, "AFA", "UNIT R", 1), nullptr);
  // A successful lookup with flag 1 adds no report.
  EXPECT_EQ(reports.reports().size(), 1u);
}

TEST_F(ProductDbReadTest, PointerFormPointsIntoTheDatabase) {
  PdbRecord* unit = Find("AFA", "UNIT R");
  int16_t count = 0;
  // With a null buffer the call returns a pointer to the stored value instead of copying it.
  const void* sound = pdb_get_record_attribute(handle_, unit, 1683, &count, nullptr, 0);
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(count, 2);
  // Second 20-byte element: flow, pressure, eight bands, fan speed.
  const unsigned char* second = static_cast<const unsigned char*>(sound) + 20;
  EXPECT_FLOAT_EQ(FloatAt(second, 0), 80);
  EXPECT_FLOAT_EQ(FloatAt(second, 4), 150);
  EXPECT_EQ(second[8], 66);
  EXPECT_EQ(second[15], 31);
  EXPECT_FLOAT_EQ(FloatAt(second, 16), 2.5f);
  // The same place every time, and still valid after other reads.
  Find("AFA", "UNIT L");
  // The same pointer comes back after a lookup of another record.
  EXPECT_EQ(pdb_get_record_attribute(handle_, unit, 1683, &count, nullptr, 0), sound);

  char buffer[16];
  // With a buffer, the text is copied and the buffer pointer itself is returned.
  EXPECT_EQ(pdb_get_record_attribute(handle_, unit, 1507, &count, buffer, sizeof buffer), buffer);
  EXPECT_STREQ(buffer, "TYP=R;D=160;");
  count = 5;
  // count is preset to 5 to show a missing attribute resets it to 0 as well as returning null.
  EXPECT_EQ(pdb_get_record_attribute(handle_, unit, 4242, &count, nullptr, 0), nullptr);
  EXPECT_EQ(count, 0);
  // A missing attribute gives null even when a buffer is supplied.
  EXPECT_EQ(pdb_get_record_attribute(handle_, unit, 4242, &count, buffer, 16), nullptr);
}

TEST_F(ProductDbReadTest, KeysMatchWithoutTrailingBlanksAndConvertToDisplayForm) {
  PdbRecord* padded = Find("AFA", "UNIT L");
  ASSERT_NE(padded, nullptr);
  // Trailing blanks are ignored in both the class and the key when looking up, so the padded
  // spellings find the same record.
  EXPECT_EQ(Find("AFA  ", "UNIT L      "), padded);
  char cls[8], key[32];
  // A return of 0 means success. The stored key keeps its three trailing blanks; only
  // pdb_convert_key removes them.
  ASSERT_EQ(pdb_get_record_id(handle_, padded, cls, sizeof cls, key, sizeof key), 0);
  EXPECT_STREQ(cls, "AFA");
  EXPECT_STREQ(key, "UNIT L   ");
  pdb_convert_key(handle_, key, sizeof key);
  EXPECT_STREQ(key, "UNIT L");

  char field[4] = {'A', 'B', ' ', ' '};  // full field, no terminator
  // The conversion stays within the 4 given bytes. It trims the blanks and writes the terminator
  // in the first trimmed byte, giving "AB".
  pdb_convert_key(handle_, field, sizeof field);
  EXPECT_STREQ(field, "AB");
}

TEST_F(ProductDbReadTest, RecordIdCopiesAreBoundedAndOptional) {
  PdbRecord* unit = Find("AFA", "UNIT R");
  char key[5];
  std::memset(key, 'x', sizeof key);
  // key holds 5 bytes, so "UNIT R" is cut to "UNIT" plus a terminator. The class copy is skipped
  // because its buffer is null.
  EXPECT_EQ(pdb_get_record_id(handle_, unit, nullptr, 0, key, sizeof key), 0);
  EXPECT_STREQ(key, "UNIT");
  char cls[2];
  EXPECT_EQ(pdb_get_record_id(handle_, unit, cls, sizeof cls, nullptr, 0), 0);
  EXPECT_STREQ(cls, "A");
  // A null record or a negative handle makes the call return -1.
  EXPECT_EQ(pdb_get_record_id(handle_, nullptr, cls, sizeof cls, key, sizeof key), -1);
  EXPECT_EQ(pdb_get_record_id(-1, unit, cls, sizeof cls, key, sizeof key), -1);
}

TEST_F(ProductDbReadTest, ScanVisitsRecordsInSourceOrder) {
  const std::vector<std::string> expected = {"FILEHEADER", "FAM", "UNIT R", "UNIT L   ", "MODEL-1"};
  EXPECT_EQ(pdb_record_count(handle_), 5);
  for (int pass = 0; pass < 2; ++pass) {  // a rewound scan starts again
    // Starting a scan and rewinding it both return 0.
    ASSERT_EQ(pdb_begin_scan(handle_), 0);
    ASSERT_EQ(pdb_rewind_scan(handle_), 0);
    std::vector<std::string> seen;
    for (PdbRecord* r = pdb_first_record(handle_); r != nullptr;) {
      char key[32];
      pdb_get_record_id(handle_, r, nullptr, 0, key, sizeof key);
      seen.push_back(key);
      // The next record is fetched while r is still valid, and only then is r released.
      PdbRecord* next = pdb_next_record(handle_, r);
      pdb_free_record(r);
      r = next;
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(pdb_rewind_scan(handle_), 0);
    EXPECT_EQ(pdb_end_scan(handle_), 0);
  }
  // Without a current record the scan continues from its cursor.
  pdb_rewind_scan(handle_);
  // After the rewind, a null current record makes each call continue from the cursor, giving the
  // first and then the second record.
  PdbRecord* first = pdb_next_record(handle_, nullptr);
  PdbRecord* second = pdb_next_record(handle_, nullptr);
  // Records from the scan are the same pointers that lookup returns.
  EXPECT_EQ(first, Find(PDB_HEADER_CLASS, PDB_HEADER_KEY));
  EXPECT_EQ(second, Find("AFA", "FAM"));
}

TEST_F(ProductDbReadTest, FamilyMembersInSourceOrder) {
  std::vector<std::string> members = {"stale"};
  // The vector is replaced, not appended to, so "stale" is gone.
  EXPECT_EQ(pdb_get_family_members(handle_, "AFA", "FAM", &members), 2);
  EXPECT_EQ(members, (std::vector<std::string>{"UNIT R", "UNIT L"}));
  // A record without members returns 0 and empties the vector.
  EXPECT_EQ(pdb_get_family_members(handle_, "AFA", "UNIT R", &members), 0);
  EXPECT_TRUE(members.empty());
  EXPECT_EQ(pdb_get_family_members(handle_, "QMD", "FAM", &members), 0);
  // A null vector still returns the member count.
  EXPECT_EQ(pdb_get_family_members(handle_, "AFA", "FAM", nullptr), 2);

  // The same keys without copies, as views into the open database.
  const std::string_view* keys = nullptr;
  // Trailing blanks on the family key are ignored here too.
  ASSERT_EQ(pdb_get_family_member_keys(handle_, "AFA", "FAM  ", &keys), 2);
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys[0], "UNIT R");
  EXPECT_EQ(keys[1], "UNIT L");
  EXPECT_EQ(pdb_get_family_member_keys(handle_, "AFA", "UNIT R", &keys), 0);
  // With no members, keys is set to null.
  EXPECT_EQ(keys, nullptr);
  // An invalid handle returns 0.
  EXPECT_EQ(pdb_get_family_member_keys(-1, "AFA", "FAM", &keys), 0);
  EXPECT_EQ(pdb_get_family_member_keys(handle_, "AFA", "FAM", nullptr), 2);
}

TEST_F(ProductDbReadTest, ModelDataIsATrackedCopy) {
  PdbRecord* model = Find(CID_XQMODEL, "MODEL-1");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(pdb_get_model_size(handle_, model), 4);
  // MT_LiveBlocks counts live tracked allocations. qbgetahm must add exactly one block, and
  // pdb_free_model must remove it again.
  const std::size_t before = MT_LiveBlocks();
  int32_t size = 0;
  void* data = qbgetahm(handle_, model, &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(std::memcmp(data, "\x00\x01\x02\xff", 4), 0);
  EXPECT_EQ(MT_LiveBlocks(), before + 1);
  pdb_free_model(data);
  EXPECT_EQ(MT_LiveBlocks(), before);

  PdbRecord* unit = Find("AFA", "UNIT R");
  // size is preset to 7 to show it is reset to 0 for a record without model data.
  size = 7;
  EXPECT_EQ(pdb_get_model_size(handle_, unit), 0);
  EXPECT_EQ(qbgetahm(handle_, unit, &size), nullptr);
  EXPECT_EQ(size, 0);
  // Passing null to pdb_free_model must be accepted.
  pdb_free_model(nullptr);
}

TEST_F(ProductDbReadTest, AttributeListIsAscending) {
  std::vector<int> numbers;
  EXPECT_EQ(pdb_list_attributes(handle_, Find("AFA", "UNIT R"), &numbers), 10);
  // The numbers come back sorted, so 1650 comes before 1658 even though the fixture lists 1658
  // first.
  EXPECT_EQ(numbers,
            (std::vector<int>{1150, 1507, 1550, 1650, 1658, 1683, 1700, 1701, 1702, 1703}));
  // A null record gives -1.
  EXPECT_EQ(pdb_list_attributes(handle_, nullptr, &numbers), -1);
}

TEST_F(ProductDbReadTest, HandlesAreIndependentAndRecordsBelongToTheirHandle) {
  // A second database has a record with the same class and key but a different text, so any mix-up
  // between handles shows in the text that is read.
  const std::string otherPath = korrin_test::CompileProductFixture(R"({"format": "korrin-products/1", "records": [
      {"class": "AFA", "key": "UNIT R", "attributes": {"1507": {"text": "other"}}}]})");
  const int16_t other = pdb_open_database(nullptr, otherPath.c_str(), 0);
  ASSERT_GE(other, 0);
  ASSERT_NE(other, handle_);
  char text[16];
  int16_t count = 0;
  pdb_read_attribute(other, "AFA", "UNIT R", 1507, &count, text, sizeof text);
  EXPECT_STREQ(text, "other");
  EXPECT_EQ(pdb_record_count(other), 1);

  // A record of one database is no record of another.
  PdbRecord* mine = Find("AFA", "UNIT R");
  // A record from handle_ is refused through the other handle: null from the attribute read and -1
  // from the id copy.
  EXPECT_EQ(pdb_get_record_attribute(other, mine, 1507, &count, text, sizeof text), nullptr);
  EXPECT_EQ(pdb_get_record_id(other, mine, text, 8, nullptr, 0), -1);

  pdb_close_database(other);
  // After closing, reads through that handle return 0 and count 0, while handle_ still reads its
  // 12-byte text.
  EXPECT_EQ(pdb_read_attribute(other, "AFA", "UNIT R", 1507, &count, text, sizeof text), 0);
  EXPECT_EQ(pdb_record_count(other), 0);
  EXPECT_EQ(pdb_read_attribute(handle_, "AFA", "UNIT R", 1507, &count, text, sizeof text), 12);

  // The freed handle is handed out again.
  const int16_t again = pdb_open_database(nullptr, otherPath.c_str(), 0);
  EXPECT_EQ(again, other);
  pdb_close_database(again);
}

TEST_F(ProductDbReadTest, BadHandlesFailQuietlyUnlessTheWarningModeAsks) {
  korrin_test::ReportCapture reports;
  // -1 is negative, and 63 and 5000 name no open database in this test.
  const int16_t bad[] = {-1, 63, 5000};
  for (int16_t h : bad) {
    EXPECT_EQ(pdb_find_record(h, "AFA", "UNIT R", 1), nullptr);
    EXPECT_EQ(pdb_first_record(h), nullptr);
    EXPECT_EQ(pdb_begin_scan(h), -1);
    // Closing an invalid handle is also quiet.
    pdb_close_database(h);
  }
  EXPECT_TRUE(reports.reports().empty());
  // Warning mode 1 makes a bad handle produce a report naming the handle and the function. The
  // mode is set back to 0 so later calls stay quiet.
  pdb_set_warning_mode(1);
  EXPECT_EQ(pdb_record_count(-1), 0);
  pdb_set_warning_mode(0);
  EXPECT_TRUE(reports.Saw({"Invalid product database handle -1", "pdb_record_count"}));
}

TEST(ProductDbMessageFileTest, TemplatesComeFromTheFileWhenTheirPlaceholdersMatch) {
  const std::string dir = korrin_test::MakeTempDir("pdb-messages");
  const std::string messages = dir + "/Orvoqpd.ddq";
  // The message file holds "number=template" lines with CRLF or LF endings. Template 1 keeps the
  // built-in two %s placeholders and is used. Template 5 uses %n, so it is ignored. The comment
  // line and the junk line are skipped.
  korrin_test::WriteFile(messages,
                         "# test texts\r\n"
                         "1=Datenbank %s fehlt: %s\r\n"
                         "5=Satz %s/%s fehlt %n\n"  // not the built-in placeholders: ignored
                         "junk line\n");
  korrin_test::ReportCapture reports;
  const std::string missing = dir + "/missing.qpd";
  EXPECT_LT(pdb_open_database(messages.c_str(), missing.c_str(), 0), 0);
  // Template 1 from the file is filled with the path and the problem text.
  EXPECT_TRUE(reports.Saw({"Datenbank " + missing + " fehlt: the file does not exist"}));

  const std::string path = korrin_test::CompileProductFixture(kFixture);
  const int16_t handle = pdb_open_database(messages.c_str(), path.c_str(), 0);
  ASSERT_GE(handle, 0);
  pdb_find_record(handle, "AFA", "NOPE", 1);
  // Template 5 was ignored, so the built-in text is reported.
  EXPECT_TRUE(reports.Saw({"Record ((AFA):NOPE) not found!"}));
  pdb_close_database(handle);

  // Without a message file the built-in texts return.
  EXPECT_LT(pdb_open_database(nullptr, missing.c_str(), 0), 0);
  EXPECT_TRUE(reports.Saw({"Cannot open product database " + missing}));
}

}  // namespace

namespace {

TEST(ProductDbOpenTest, PathsWithUriCharactersOpen) {
  // The directory and file names contain ?, #, %, & and =, which would have special meaning if the
  // path were read as a URI. Opening must treat the path literally.
  const std::string dir = korrin_test::MakeTempDir("pdb dir ?#%20&=");
  const std::string path = dir + "/a?b#c%d.qpd";
  std::string error;
  ASSERT_TRUE(qpdc::CompileProductJsonText("x.json", kFixture, path, &error)) << error;
  const int16_t handle = pdb_open_database(nullptr, path.c_str(), 0);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(pdb_record_count(handle), 5);
  pdb_close_database(handle);
}

TEST(ProductDbOpenTest, HandleTableFullIsReportedAndFreedHandlesReturn) {
  const std::string path = korrin_test::CompileProductFixture(kFixture);
  std::vector<int16_t> handles;
  // kPdbMaxOpenDatabases opens of the same file must all succeed, each with its own handle.
  for (int i = 0; i < kPdbMaxOpenDatabases; ++i) {
    const int16_t handle = pdb_open_database(nullptr, path.c_str(), 0);
    ASSERT_GE(handle, 0);
    handles.push_back(handle);
  }
  {
    korrin_test::ReportCapture reports;
    EXPECT_EQ(pdb_open_database(nullptr, path.c_str(), 0), kPdbOpenTooMany);
    // One more open fails with kPdbOpenTooMany. The report states the limit, 64, and names the
    // path.
    EXPECT_TRUE(reports.Saw({"Too many product databases open (64)", path}));
  }
  pdb_close_database(handles[10]);
  // Closing handles[10] frees its slot, and the next open returns that same handle.
  EXPECT_EQ(pdb_open_database(nullptr, path.c_str(), 0), handles[10]);
  for (int16_t handle : handles) pdb_close_database(handle);
}

}  // namespace
