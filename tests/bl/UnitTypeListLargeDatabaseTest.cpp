// The unit type list over the generated database of 1000 AHU families,
// compared with a stored expected result: for each set of entered values the
// whole list (every field of every item) and the record fields the search
// leaves behind. The scan works on the database's in-memory index through
// several layers of lookups; this keeps every later change to those layers
// honest about the result.
//
// After a deliberate change of the result, run the test once with
// KORRIN_REWRITE_EXPECTED=1 to store the new one, and review the difference.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "bl/LibraryFixture.h"
#include "qpdc/ProductCompiler.h"
#include "support/TestEnvironment.h"

namespace {

const int kFamilies = 1000;

std::string ExpectedPath() {
  return std::string(KORRIN_SOURCE_DIR) + "/tests/bl/expected/unit-type-list-1000-families.txt";
}

// The bytes of a fixed field up to its last non-zero byte, so that anything
// after a terminator counts too; bytes outside printable ASCII, and the
// backslash, as \xNN.
std::string FieldBytes(const char* field, std::size_t width) {
  std::size_t length = width;
  while (length > 0 && field[length - 1] == '\0') --length;
  std::string out;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (c < 0x20 || c >= 0x7F || c == '\\') {
      char escaped[5];
      std::snprintf(escaped, sizeof(escaped), "\\x%02X", c);
      out += escaped;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

template <std::size_t N>
std::string FieldBytes(const char (&field)[N]) {
  return FieldBytes(field, N);
}

// One set of values entered in the dialog.
struct Entered {
  const char* name;
  const char* outdoorPa;
  const char* totalPa;
  const char* extractPa;
  const char* total2Pa;
  const char* supplyLs;
  const char* extractLs;
};

const Entered kCases[] = {
    {"nothing entered", "", "", "", "", "", ""},
    {"supply flow 300", "", "", "", "", "300", ""},
    {"supply flow 40, below some minimums", "", "", "", "", "40", ""},
    {"both sides and both flows", "100", "200", "90", "180", "500", "450"},
    {"supply side 400 Pa", "50", "400", "", "", "", ""},
    {"a flow no unit delivers", "", "", "", "", "5000", ""},
};

// The list and the record fields after one search, one line each.
std::string Describe(const Entered& entered, const DlgVar& record, const ComboListData* list,
                     int count) {
  std::string out = std::string("case ") + entered.name + "\n";
  out += "record ClassID=" + FieldBytes(record.ClassID) + " FamilyID=" +
         FieldBytes(record.FamilyID) + " FamilyProductKey=" + FieldBytes(record.FamilyProductKey) +
         " ID=" + FieldBytes(record.ID) + " ProductKey=" + FieldBytes(record.ProductKey) + "\n";
  out += "record qmdParams=" + FieldBytes(record.qmdParams) + "\n";
  out += "record qmdParamsOriginal=" + FieldBytes(record.qmdParamsOriginal) + "\n";
  out += "items " + std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i) {
    char value[32];
    std::snprintf(value, sizeof(value), "%.9g", static_cast<double>(list[i].Value));
    out += std::string("item ") + value + " Text=" + FieldBytes(list[i].Text) +
           " FamilyID=" + FieldBytes(list[i].FamilyID) + " ProductKey=" +
           FieldBytes(list[i].ProductKey) + " qmdParams=" + FieldBytes(list[i].qmdParams) + "\n";
  }
  return out;
}

class UnitTypeListLargeDatabaseTest : public korrin_test::LibraryTest {};

TEST_F(UnitTypeListLargeDatabaseTest, ListAndRecordFieldsMatchTheStoredResult) {
  const std::string path = korrin_test::MakeTempDir("generated") + "/families-1000.qpd";
  std::string error;
  ASSERT_TRUE(qpdc::GenerateSyntheticDatabase(kFamilies, path, &error)) << error;
  UseDatabase(path);

  std::string actual;
  for (const Entered& entered : kCases) {
    auto record = std::make_unique<DlgVar>();  // value-initialised: all zero
    CopyFixedText(record->IEditOutdoorAir_PA, entered.outdoorPa);
    CopyFixedText(record->IEditTotal_PA, entered.totalPa);
    CopyFixedText(record->IEditExtractAir_PA, entered.extractPa);
    CopyFixedText(record->IEditTotal2_PA, entered.total2Pa);
    CopyFixedText(record->IEditSupply_LS, entered.supplyLs);
    CopyFixedText(record->IEditExtract_LS, entered.extractLs);
    ComboListData* list = nullptr;
    ASSERT_EQ(library_->GetComboUnitType(&list, record.get()), 0) << entered.name;
    actual += Describe(entered, *record, list, library_->GetComboListDataCount(&list));
    library_->FreeComboListData(&list);
  }

  const char* rewrite = std::getenv("KORRIN_REWRITE_EXPECTED");
  if (rewrite != nullptr && std::strcmp(rewrite, "1") == 0) {
    korrin_test::WriteFile(ExpectedPath(), actual);
    GTEST_SKIP() << "stored the result in " << ExpectedPath();
  }
  const std::string expected = korrin_test::ReadFile(ExpectedPath());
  ASSERT_FALSE(expected.empty()) << "no stored result at " << ExpectedPath();
  if (actual != expected) {
    // The first line that differs tells the most.
    std::size_t line = 1, start = 0;
    while (start < actual.size() && start < expected.size()) {
      const std::size_t a = actual.find('\n', start), e = expected.find('\n', start);
      if (a != e || actual.compare(start, a - start, expected, start, e - start) != 0) break;
      start = a + 1;
      ++line;
    }
    const auto lineAt = [start](const std::string& text) {
      return start < text.size() ? text.substr(start, text.find('\n', start) - start)
                                 : std::string("(end)");
    };
    FAIL() << ExpectedPath() << ":" << line << " differs\n  expected: " << lineAt(expected)
           << "\n  actual:   " << lineAt(actual);
  }
}

}  // namespace
