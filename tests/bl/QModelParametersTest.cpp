// Model parameter strings: prefix-matched readers, the rewriters and their
// field-size guard, and the air handling unit's adjustment of the database's
// option codes to the user's choices.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "Bl/FixedText.h"
#include "Bl/PackedField.h"
#include "UtilityLib/TextAPI.h"
#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"

namespace {

using QModelParametersTest = korrin_test::LibraryTest;

// A reader picks the first field whose name starts with the key, so "KATX=5;KAT=1" with key KAT
// yields 5 from KATX. The value is truncated toward zero: 2.9 gives 2 and -1.5 gives -1. It is
// clamped to the int range, so 1e12 gives INT_MAX. Text that is not a number, an empty value or
// nan gives 0, and "12abc" gives 12. Empty fields are skipped. A field without '=', an empty key
// or a key containing '=' is never matched.
TEST_F(QModelParametersTest, ReadersMatchTheFirstFieldWhoseNameBeginsWithTheKey) {
  // A sentinel showing that a reader wrote nothing when it found no field.
  const int kUntouched = 77;
  struct Case {
    const char* text;
    const char* key;
    bool found;
    int intValue;  // kUntouched when not found
  } cases[] = {
      {"KATX=5;KAT=1", "KAT", true, 5},
      {"TYP=R;SIL=1;D=160;", "D", true, 160},
      {"TYP=R;SIL=1;D=160", "SIL", true, 1},
      {"A=2.9", "A", true, 2},
      {"A=-1.5", "A", true, -1},
      {"A=abc", "A", true, 0},
      {"A=", "A", true, 0},
      {"A=12abc", "A", true, 12},
      {"A=1e12", "A", true, INT_MAX},
      {"A=-1e12", "A", true, INT_MIN},
      {"A=nan", "A", true, 0},
      {"A=1;;B=2", "B", true, 2},
      {";;B=3;", "B", true, 3},
      {"NOEQUALS;B=2", "NOEQUALS", false, kUntouched},
      {"AB=1", "ABC", false, kUntouched},
      {"XKAT=1", "KAT", false, kUntouched},
      {"A=1", "", false, kUntouched},
      {"", "A", false, kUntouched},
      {"A=1;B=2", "A=1", false, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.key);
    // Reset for every case so that a write left over from an earlier case cannot hide a missing
    // one.
    int value = kUntouched;
    EXPECT_EQ(library_->GetQModelIntParam(c.text, c.key, &value), c.found);
    EXPECT_EQ(value, c.intValue);
    // In every case the existence check gives the same answer as the int reader.
    EXPECT_EQ(library_->HasQModelParam(c.text, c.key), c.found);
  }
}

TEST_F(QModelParametersTest, TypedReadersConvertTheValue) {
  double number = -1.0;
  EXPECT_TRUE(library_->GetQModelDoubleParam("D=160.5;", "D", &number));
  EXPECT_EQ(number, 160.5);

  char side = '?';
  // The char reader keeps only the first character of the value, so "Links" gives 'L'.
  EXPECT_TRUE(library_->GetQModelCharParam("SIL=1;TYP=Links;", "TYP", &side));
  EXPECT_EQ(side, 'L');
  side = '?';
  // A missing key returns false and leaves the output as it was.
  EXPECT_FALSE(library_->GetQModelCharParam("SIL=1;", "TYP", &side));
  EXPECT_EQ(side, '?');

  struct ShortCase {
    const char* text;
    bool found;
    int16_t expected;  // starting from 5
  } shorts[] = {
      {"S=2.9", true, 2},
      {"S=-1.5", true, -1},
      {"S=40000", true, INT16_MAX},
      {"S=-40000", true, INT16_MIN},
      {"X=1", false, 5},
  };
  // The short reader truncates like the int reader and clamps to the int16_t range: 40000 gives
  // INT16_MAX and -40000 gives INT16_MIN.
  for (const ShortCase& c : shorts) {
    SCOPED_TRACE(c.text);
    int16_t value = 5;
    EXPECT_EQ(library_->GetQModelShortParam(c.text, "S", &value), c.found);
    EXPECT_EQ(value, c.expected);
  }

  // A null text or key is refused. A null output pointer is allowed, so a call with one still
  // reports whether the key was found.
  EXPECT_FALSE(library_->GetQModelIntParam(nullptr, "A", nullptr));
  EXPECT_FALSE(library_->GetQModelIntParam("A=1", nullptr, nullptr));
  EXPECT_TRUE(library_->GetQModelIntParam("A=1", "A", nullptr));
}

// The separator form accepts a key that starts any field cut at the given separator, even a field
// without '=' or a key that runs past the '='. The name form cuts only at ';' and needs a name
// that begins with the key, so with ',' as separator only the first form finds KAT.
TEST_F(QModelParametersTest, WithSeparatorTheWholeFieldIsCompared) {
  struct Case {
    const char* text;
    const char* key;
    char separator;
    bool withSeparator;
    bool byName;
  } cases[] = {
      {"TYP=R;KAT=1;", "KAT", ';', true, true}, {"TYP=R;KAT=1;", "KAT=1", ';', true, false},
      {"TYP=R;KAT;", "KAT", ';', true, false},  {"TYP=R,KAT=2", "KAT", ',', true, false},
      {"XKAT=1", "KAT", ';', false, false},     {"", "KAT", ';', false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.key);
    EXPECT_EQ(C_BLDll2::HasQModelParamSep(c.text, c.key, c.separator), c.withSeparator);
    EXPECT_EQ(C_BLDll2::HasQModelParam(c.text, c.key), c.byName);
  }
}

TEST_F(QModelParametersTest, ReadersStopAtTheBoundOfTheirWorkCopy) {
  // 200 fields of seven characters: P245=1; ends at character 1022, the
  // later ones lie beyond the 1023 characters of the work copy.
  std::string text;
  // Each field is seven characters, so P245 is field 145 and starts at 145 * 7 = 1015.
  for (int i = 100; i < 300; ++i) text += "P" + std::to_string(i) + "=1;";
  int value = 0;
  EXPECT_TRUE(library_->GetQModelIntParam(text.c_str(), "P100", &value));
  EXPECT_TRUE(library_->GetQModelIntParam(text.c_str(), "P245", &value));
  // P250 and P299 are in the text but past the work copy, so they are not found.
  EXPECT_FALSE(library_->GetQModelIntParam(text.c_str(), "P250", &value));
  EXPECT_FALSE(library_->GetQModelIntParam(text.c_str(), "P299", &value));
}

// A rewrite always brings the text into normal form: each kept field ends in ';', and empty fields
// and fields without '=' are dropped. Every field whose name starts with the key is set, so both
// KATX and KAT become 0. An absent key is not added. An empty key or an empty text still returns
// true.
TEST_F(QModelParametersTest, RewritersGiveEveryFieldItsSeparator) {
  struct Case {
    const char* text;
    const char* key;
    int value;
    const char* expected;
  } cases[] = {
      {"A=1;B=2", "B", 7, "A=1;B=7;"},
      {"A=1", "Z", 7, "A=1;"},
      {"KATX=5;KAT=1", "KAT", 0, "KATX=0;KAT=0;"},
      {"A=1;;NOEQUALS;B=2;", "B", -3, "A=1;B=-3;"},
      {"A=1;B=2;", "", 9, "A=1;B=2;"},
      {"", "A", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.key);
    // 512 bytes is far more than any expected result needs, so none of these cases hits the size
    // guard.
    char text[512];
    CopyFixedText(text, sizeof(text), c.text);
    EXPECT_TRUE(library_->SetQModelIntParam(text, sizeof(text), c.key, c.value));
    EXPECT_STREQ(text, c.expected);
  }

  char text[512];
  CopyFixedText(text, sizeof(text), "A=1");
  // The char rewriter does not add an absent key either; it only normalises the text.
  EXPECT_TRUE(library_->SetQModelCharParam(text, sizeof(text), "TYP", 'L'));
  EXPECT_STREQ(text, "A=1;");
  CopyFixedText(text, sizeof(text), "TYP=R;D=160");
  EXPECT_TRUE(library_->SetQModelCharParam(text, sizeof(text), "TYP", 'L'));
  EXPECT_STREQ(text, "TYP=L;D=160;");
}

TEST_F(QModelParametersTest, ARewriteThatWouldNotFitLeavesTheTextUnchanged) {
  // A field of 12 bytes and a canary behind it.
  struct Field {
    // The 12 bytes hold the text; the canary shows whether a reader or writer ran past them.
    char text[12];
    char canary[8];
  };
  struct Case {
    const char* text;
    int size;
    const char* key;
    int value;
    bool applied;
    const char* expected;
  } cases[] = {
      {"A=1;B=2;C=3", 12, "B", 7, false, "A=1;B=2;C=3"},  // normal form needs 12 + 1
      {"A=1;B=2;C=3", 13, "B", 7, true, "A=1;B=7;C=3;"},
      {"A=1;", 6, "A", 12345, false, "A=1;"},
      {"A=1;", 12, "A", 1234567, true, "A=1234567;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " size " + std::to_string(c.size));
    char buffer[13];
    // The '#' fill means the only terminator in the buffer is the one the copy writes.
    std::memset(buffer, '#', sizeof(buffer));
    CopyTerminatedText(buffer, static_cast<std::size_t>(c.size), c.text);
    EXPECT_EQ(library_->SetQModelIntParam(buffer, c.size, c.key, c.value), c.applied);
    EXPECT_STREQ(buffer, c.expected);
  }

  // A text that fills its field without a terminator is read up to the
  // field's end only.
  Field field;
  std::memcpy(field.text, "A=1;B=22;C=3", 12);
  std::memset(field.canary, '#', sizeof(field.canary));
  // The new form "A=1;B=5;C=3;" needs 13 bytes in a 12-byte field, so it is refused. The canary
  // check shows that reading the unterminated text stopped at the field's end.
  EXPECT_FALSE(library_->SetQModelIntParam(field.text, sizeof(field.text), "B", 5));
  EXPECT_EQ(std::string(field.text, 12), "A=1;B=22;C=3");
  EXPECT_EQ(std::string(field.canary, 8), "########");
}

TEST_F(QModelParametersTest, ARewriteNeverLosesPartsOfALongText) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      // A field longer than a field may be would come back shortened.
      {"long field", "A=1;NOTE=" + std::string(200, 'x') + ";B=2;"},
      // A text longer than the work copy would lose its end.
      {"long text",
       [] {
         std::string text;
         for (int i = 100; i < 300; ++i) text += "P" + std::to_string(i) + "=1;";
         return text;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buffer = c.text;
    // Padding with zeros gives a 2048-byte field, so any refusal comes from the reader limits and
    // not from the field size.
    buffer.resize(2048, '\0');
    EXPECT_FALSE(library_->SetQModelIntParam(&buffer[0], 2048, "B", 3));
    EXPECT_EQ(std::string(buffer.c_str()), c.text);
  }

  // A rewrite whose result the readers would read differently is refused
  // like one that does not fit: a field that grows past the 127 characters
  // a reader scans, or a text that grows past the reader's work copy.
  const struct {
    const char* name;
    std::string text;
    const char* key;
    int value;
    bool applied;
  } growing[] = {
      {"field of 123 grows to 128", "A=1;K" + std::string(119, 'x') + "=12;", "K", 1234567,
       false},
      {"field of 123 grows to 127", "A=1;K" + std::string(119, 'x') + "=12;", "K", 123456, true},
      {"text grows past the work copy",
       [] {
         std::string text;
         for (int i = 0; i < 127; ++i) text += "P" + std::to_string(1000 + i) + "=1;";
         // 127 fields of 8 characters give 1016; removing "=1;" and adding "=12;" gives 1017.
         return text.substr(0, text.size() - 3) + "=12;";  // 1,017 characters
       }(),
       "P1126", -2147483647, false},
  };
  for (const auto& c : growing) {
    SCOPED_TRACE(c.name);
    std::string buffer = c.text;
    buffer.resize(2048, '\0');
    EXPECT_EQ(library_->SetQModelIntParam(&buffer[0], 2048, c.key, c.value), c.applied);
    int readBack = 0;
    // An applied rewrite is checked by reading it back, so writer and reader must agree on the
    // value.
    if (c.applied) {
      EXPECT_TRUE(library_->GetQModelIntParam(buffer.c_str(), c.key, &readBack));
      EXPECT_EQ(readBack, c.value);
    } else {
      EXPECT_EQ(std::string(buffer.c_str()), c.text);
    }
  }

  char text[32];
  CopyFixedText(text, sizeof(text), "TYP=R;");
  // A value of ';' or '\0' would end the field or the text, so it is refused and the text stays
  // unchanged.
  EXPECT_FALSE(library_->SetQModelCharParam(text, sizeof(text), "TYP", ';'));
  EXPECT_FALSE(library_->SetQModelCharParam(text, sizeof(text), "TYP", '\0'));
  // A null key or a null text is refused. The final check shows that none of the four calls
  // changed the text.
  EXPECT_FALSE(library_->SetQModelIntParam(text, sizeof(text), nullptr, 1));
  EXPECT_FALSE(library_->SetQModelIntParam(nullptr, 32, "TYP", 1));
  EXPECT_STREQ(text, "TYP=R;");
}

// FixQModelParameters on a record with all five option lists present.
class FixQModelParametersTest : public korrin_test::LibraryRecordTest {
 protected:
  // Every option list gets one item, because a missing list makes FixQModelParameters return
  // false.
  void SetUp() override {
    LibraryRecordTest::SetUp();
    // Stops before the record is used if the base setup already failed.
    if (HasFatalFailure()) return;
    AddItem(KORRIN_PACKED_FIELD(record_.get(), UnitTypeList));
    AddItem(KORRIN_PACKED_FIELD(record_.get(), PreHeaterList));
    AddItem(KORRIN_PACKED_FIELD(record_.get(), AfterHeaterList));
    AddItem(KORRIN_PACKED_FIELD(record_.get(), InspectionSideList));
    AddItem(KORRIN_PACKED_FIELD(record_.get(), SilencerList));
  }

  void AddItem(PackedField<ComboListData*>&& list) {
    ASSERT_EQ(library_->InsertComboListDataItem(list.get(), 1.0, -1, "item"), 0);
  }
  void SetParams(const std::string& text) {
    // Writes into the record's fixed-size qmdParams field; Params reads it back, bounded by the
    // same size.
    CopyFixedText(record_->qmdParams, sizeof(record_->qmdParams), text.c_str());
  }
  std::string Params() const {
    return FixedFieldText(record_->qmdParams, sizeof(record_->qmdParams));
  }
  // Builds the accessories from the record's current state. The plate test calls it after setting
  // the silencer and the plate choice.
  void BuildAccessories() {
    auto accessories = KORRIN_PACKED_FIELD(record_.get(), Accessories);
    ASSERT_EQ(library_->GetAccessories(accessories.get(), record_.get()), 0);
  }
};

// Each code sets its key from the user's choice. Inspection side 10029 gives TYP=L, while 10030 or
// 0 give TYP=R. Silencer 10046 gives SIL=1. For either heater, 10041 sets its E key, 10042 its W
// key, and 10039 neither. KAT=2 stays because no accessories were built, and the result ends in
// ';'.
TEST_F(FixQModelParametersTest, OptionCodesBecomeTheChosenOptions) {
  struct Case {
    float inspectionSide, silencer, preHeater, afterHeater;
    const char* expected;
  } cases[] = {
      {10029, 10046, 10039, 10041, "TYP=L;SIL=1;EPH=0;WPH=0;EAH=1;WAH=0;KAT=2;D=160;"},
      {10030, 0, 10042, 10042, "TYP=R;SIL=0;EPH=0;WPH=1;EAH=0;WAH=1;KAT=2;D=160;"},
      {0, 10045, 10041, 10039, "TYP=R;SIL=0;EPH=1;WPH=0;EAH=0;WAH=0;KAT=2;D=160;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    SetParams("TYP=R;SIL=2;EPH=2;WPH=1;EAH=2;WAH=2;KAT=2;D=160");
    record_->VSelectedInspectionSide = c.inspectionSide;
    record_->VSelectedSilencer = c.silencer;
    record_->VSelectedPreHeater = c.preHeater;
    record_->VSelectedAfterHeater = c.afterHeater;
    EXPECT_TRUE(library_->FixQModelParameters(record_.get()));
    EXPECT_EQ(Params(), c.expected);
  }
}

TEST_F(FixQModelParametersTest, AStringWithoutOptionKeysStaysAsItIs) {
  // The string has no option keys, so it comes back as it was, without even the trailing ';' of
  // the normal form.
  SetParams("D=160");
  EXPECT_TRUE(library_->FixQModelParameters(record_.get()));
  EXPECT_EQ(Params(), "D=160");
}

// With no silencer, KAT=2 becomes 1 or 0 according to the plate choice, and KAT=1 becomes 0 when
// the plate is not chosen. With silencer 10046, KAT=2 stays and only SIL is rewritten from 2 to 1.
TEST_F(FixQModelParametersTest, TheOfferedPlateTakesTheUsersChoice) {
  struct Case {
    const char* params;
    bool chosen;
    float silencer;
    const char* expected;
  } cases[] = {
      {"KAT=2;D=160;", true, 0, "KAT=1;D=160;"},
      {"KAT=2;D=160;", false, 0, "KAT=0;D=160;"},
      {"KAT=1;D=160;", false, 0, "KAT=0;D=160;"},
      // With silencer no plate is offered: the code stays.
      {"KAT=2;D=160;", true, 10046, "SIL=1;KAT=2;D=160;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.params) + (c.chosen ? " chosen" : " not chosen"));
    // SIL=2 is put in front only for the silencer case, so that key is present to be rewritten.
    SetParams(c.silencer != 0 ? std::string("SIL=2;") + c.params : c.params);
    record_->VSelectedSilencer = c.silencer;
    record_->lastCeilingWithoutMountingPlateSelection = c.chosen;
    // Must follow the two assignments above so the accessories reflect this case's silencer and
    // choice.
    BuildAccessories();
    EXPECT_TRUE(library_->FixQModelParameters(record_.get()));
    EXPECT_EQ(Params(), c.expected);
  }
}

TEST_F(FixQModelParametersTest, AMissingListOrRecordChangesNothing) {
  SetParams("TYP=R;SIL=2;EPH=2");
  const size_t lists[] = {
      offsetof(DlgVar, UnitTypeList),    offsetof(DlgVar, PreHeaterList),
      offsetof(DlgVar, AfterHeaterList), offsetof(DlgVar, InspectionSideList),
      offsetof(DlgVar, SilencerList),
  };
  // Each list pointer is swapped byte-wise, in line with the fixture reaching these fields only
  // through KORRIN_PACKED_FIELD.
  unsigned char* bytes = reinterpret_cast<unsigned char*>(record_.get());
  for (size_t offset : lists) {
    SCOPED_TRACE(offset);
    ComboListData* kept;
    std::memcpy(&kept, bytes + offset, sizeof(kept));
    const ComboListData* none = nullptr;
    std::memcpy(bytes + offset, &none, sizeof(none));
    // With any one list missing the call fails and leaves the string untouched, not even
    // normalised.
    EXPECT_FALSE(library_->FixQModelParameters(record_.get()));
    EXPECT_EQ(Params(), "TYP=R;SIL=2;EPH=2");
    // The pointer is restored so that each pass has exactly one list missing.
    std::memcpy(bytes + offset, &kept, sizeof(kept));
  }

  korrin_test::ReportCapture capture;
  // A null record fails and gives exactly one error report, which these checks match field by
  // field.
  EXPECT_FALSE(library_->FixQModelParameters(nullptr));
  const auto reports = capture.reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, PDebugReport::kError);
  EXPECT_EQ(reports[0].message, "dlgVar == NULL");
  EXPECT_EQ(reports[0].source, "Bl\\ComboListGetData");
  EXPECT_EQ(reports[0].function, "C_BLDll2::FixQModelParameters");
}

TEST_F(FixQModelParametersTest, AStringThatWouldOutgrowItsFieldIsKeptAndReported) {
  // 511 characters without the final separator: the normal form needs 512.
  std::string params = "TYP=R";
  while (params.size() + 4 <= 511) params += ";D=1";
  // The loop adds ";D=1" while 5 + 4k ≤ 511, stopping at k = 126 and 509 characters. The two '1's
  // bring the text to 511, with the last field "D=111".
  params.append(511 - params.size(), '1');
  SetParams(params);
  // 10029 changes TYP from R to L, which forces a rewrite; it then fails on length and leaves one
  // warning.
  record_->VSelectedInspectionSide = 10029;

  korrin_test::ReportCapture capture;
  EXPECT_FALSE(library_->FixQModelParameters(record_.get()));
  EXPECT_EQ(Params(), params);
  const auto reports = capture.reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, PDebugReport::kWarning);
  EXPECT_EQ(reports[0].function, "C_BLDll2::FixQModelParameters");
}

}  // namespace
