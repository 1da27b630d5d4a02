// The demo product database compiled from data/products: its header, its
// AHU families and member units, and the attribute variants the selection
// logic relies on (limit forms, the brand-word filter, parameter strings).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ProductDbLib/ProductDb.h"
#include "support/DemoProductDatabase.h"

namespace {

// The helpers read AFA attributes by key through the open handle_ that the shared fixture
// provides.
class DemoProductDatabaseTest : public korrin_test::DemoDatabaseTest {
 protected:
  // Reads at most 512 bytes into a zero-initialised 513-byte buffer, so the string is terminated
  // even when the attribute fills all 512.
  std::string Text(const std::string& key, int number) {
    char buffer[513] = {};
    int16_t count = 0;
    pdb_read_attribute(handle_, "AFA", key.c_str(), number, &count, buffer, 512);
    return buffer;
  }
  // Passes no buffer and returns pdb_read_attribute's result, which these tests use as the
  // attribute's element count.
  int Count(const std::string& key, int number) {
    int16_t count = 0;
    return pdb_read_attribute(handle_, "AFA", key.c_str(), number, &count, nullptr, 0);
  }

  // Family key -> member keys, in scan order of the families.
  std::vector<std::pair<std::string, std::vector<std::string>>> Families() {
    std::vector<std::pair<std::string, std::vector<std::string>>> families;
    // The scan is begun and rewound before the first record and ended before returning.
    pdb_begin_scan(handle_);
    pdb_rewind_scan(handle_);
    for (PdbRecord* r = pdb_first_record(handle_); r != nullptr; r = pdb_next_record(handle_, r)) {
      int32_t kind = 0;
      int16_t count = 0;
      // count stays 0 on a record without 1150, so the count > 0 test keeps such a record from
      // being taken for a family. Kind 2 marks families here, and member units are expected to
      // read 1 below.
      pdb_get_record_attribute(handle_, r, 1150, &count, &kind, sizeof kind);
      char cls[8], key[32];
      pdb_get_record_id(handle_, r, cls, sizeof cls, key, sizeof key);
      if (count > 0 && kind == 2 && std::strcmp(cls, "AFA") == 0) {
        std::vector<std::string> members;
        pdb_get_family_members(handle_, "AFA", key, &members);
        families.emplace_back(key, members);
      }
    }
    pdb_end_scan(handle_);
    return families;
  }
};

TEST_F(DemoProductDatabaseTest, HeaderNamesTheBrand) {
  char header[128] = {};
  int16_t count = 0;
  // Attribute 1503 of the header record holds the brand, and the header must also be the first
  // record a scan returns.
  pdb_read_attribute(handle_, PDB_HEADER_CLASS, PDB_HEADER_KEY, 1503, &count, header, 128);
  EXPECT_STREQ(header, "Korrin");
  PdbRecord* first = pdb_first_record(handle_);
  char key[32];
  pdb_get_record_id(handle_, first, nullptr, 0, key, sizeof key);
  EXPECT_STREQ(key, PDB_HEADER_KEY);
}

TEST_F(DemoProductDatabaseTest, FamiliesListExistingUnitsWithTheirProductCodes) {
  const auto families = Families();
  EXPECT_GE(families.size(), 6u);
  for (const auto& family : families) {
    SCOPED_TRACE(family.first);
    // Every family and every member must name itself in 1505, and each member needs at least one
    // element of 1550.
    EXPECT_EQ(Text(family.first, 1505), family.first);
    EXPECT_GE(family.second.size(), 4u);
    for (const std::string& unit : family.second) {
      ASSERT_NE(pdb_find_record(handle_, "AFA", unit.c_str(), 0), nullptr) << unit;
      int32_t kind = 0;
      int16_t count = 0;
      pdb_read_attribute(handle_, "AFA", unit.c_str(), 1150, &count, &kind, sizeof kind);
      EXPECT_EQ(kind, 1) << unit;
      EXPECT_EQ(Text(unit, 1505), unit);
      EXPECT_GT(Count(unit, 1550), 0) << unit;
    }
  }
}

TEST_F(DemoProductDatabaseTest, NamedUnitsOfTheControlGroupsExist) {
  const char* const units[] = {
      "KORRIN 410 QC R", "KORRIN 410 QC L", "KORRIN 415 QC R", "KORRIN 415 QC L", "KORRIN 410 QV R",
      "KORRIN 410 QV L", "KORRIN 420 QV R", "KORRIN 420 QV L", "KORRIN 455 QV R", "KORRIN 455 QV L",
      "KORRIN 415 QV R", "KORRIN 415 QV L", "KORRIN 430 EC R", "KORRIN 430 EC L",
  };
  for (const char* unit : units) {
    EXPECT_NE(pdb_find_record(handle_, "AFA", unit, 0), nullptr) << unit;
  }
  EXPECT_EQ(Text("KORRIN 410 QC R", 1507),
            "TYP=R;SIL=2;EPH=2;WPH=0;EAH=0;WAH=2;KAT=0;D=160;P1=1;P2=4;P3=2;P4=3;");
}

TEST_F(DemoProductDatabaseTest, ParameterStringsCarryEveryOptionKey) {
  for (const auto& family : Families()) {
    for (const std::string& unit : family.second) {
      const std::string params = Text(unit, 1507);
      for (const char* name : {"TYP=", "SIL=", "EPH=", "WPH=", "EAH=", "WAH=", "KAT=", "D=", "P1=",
                               "P2=", "P3=", "P4="}) {
        EXPECT_NE(params.find(name), std::string::npos) << unit << " lacks " << name;
      }
      // The letter after TYP= must match the key's side: R when the key contains " R", otherwise
      // L.
      const char side = params[params.find("TYP=") + 4];
      EXPECT_EQ(side, unit.find(" R") != std::string::npos ? 'R' : 'L') << unit;
    }
  }
}

TEST_F(DemoProductDatabaseTest, LimitFormsAndBrandFilterAreAllRepresented) {
  std::map<std::string, int> forms;
  int brandNamed = 0;
  for (const auto& family : Families()) {
    for (const std::string& unit : family.second) {
      int16_t count = 0;
      float limits[4] = {};
      const bool has1658 =
          pdb_read_attribute(handle_, "AFA", unit.c_str(), 1658, &count, limits, 16) == 4;
      unsigned char block[22] = {};
      const bool has1650 =
          pdb_read_attribute(handle_, "AFA", unit.c_str(), 1650, &count, block, 22) == 1;
      // The maxima default to 1658's index 1 (flow) and index 3 (pressure). A 1650 block takes
      // precedence, supplying the flow at byte 10 and the pressure at byte 18.
      float flowMax = limits[1], pressureMax = limits[3];
      if (has1650) {
        std::memcpy(&flowMax, block + 10, 4);
        std::memcpy(&pressureMax, block + 18, 4);
      }
      // Three limit forms are counted: a 1658 with a nonzero pressure maximum; a 1658 whose
      // limits[2] and [3] are zero, completed by 1650; and 1650 alone. Each form must occur at
      // least once.
      if (has1658 && limits[3] != 0) forms["1658 complete"]++;
      if (has1658 && limits[2] == 0 && limits[3] == 0 && has1650) forms["1658 flows, 1650"]++;
      if (!has1658 && has1650) forms["1650 only"]++;
      EXPECT_TRUE(has1658 || has1650) << unit;
      EXPECT_GT(flowMax, 0) << unit;
      EXPECT_LE(pressureMax, 450) << unit;

      std::string description = Text(unit, 1550);
      // The description is lowercased so the brand word matches in any case. Exactly one unit may
      // carry it.
      std::transform(description.begin(), description.end(), description.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (description.find("korrin") != std::string::npos) ++brandNamed;
    }
  }
  EXPECT_GT(forms["1658 complete"], 0);
  EXPECT_GT(forms["1658 flows, 1650"], 0);
  EXPECT_GT(forms["1650 only"], 0);
  EXPECT_EQ(brandNamed, 1);
}

}  // namespace
