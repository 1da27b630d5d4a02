// The order of the demo families' member units. The unit is the first
// member, in the family's order, that the option choices accept, and the
// choices say nothing about the ceiling mounting plate; so the order alone
// decides whether the chosen unit is the one a user means. Every choice a
// user can make, through the update as the dialog makes it, must give a
// unit that has each wanted option (built in or optional) and no declined
// option built in, whenever the family has such a unit; and every member
// is chosen for some choices unless another member offers all it offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "PressureLib/FamilyMembers.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/Strings.h"
#include "bl/LibraryFixture.h"

namespace {

const int kNoHeater = 10039;
const int kElectric = 10041;
const int kWater = 10042;
const int kWithSilencer = 10046;
const int kWithoutSilencer = 10047;
const int kLeft = 10029;
const int kRight = 10030;
const int kModelParameters = 1507;

// The option keys of a unit's model parameters: 0 not available, 1 built
// in, 2 optional.
const char* const kOptionKeys[] = {"EPH", "WPH", "EAH", "WAH", "SIL", "KAT"};

struct Member {
  std::string name;
  char side;                           // 'L' or 'R'
  std::map<std::string, int> options;  // key -> 0, 1 or 2 (absent: 0)
};

// The user's choices as the record holds them after the update.
struct Choices {
  int preHeater, afterHeater, silencer, inspectionSide;
  bool plate;
};

std::string Describe(const Choices& c) {
  return "pre-heater " + std::to_string(c.preHeater) + ", after-heater " +
         std::to_string(c.afterHeater) + ", silencer " + std::to_string(c.silencer) +
         ", inspection side " + std::to_string(c.inspectionSide) + ", plate " +
         (c.plate ? "wanted" : "declined");
}

// Whether the user wants the option of key: true wanted, false declined.
// The plate is not offered beside a silencer, so it is neither then.
bool Wanted(const Choices& c, const std::string& key, bool* relevant) {
  *relevant = true;
  if (key == "EPH") return c.preHeater == kElectric;
  if (key == "WPH") return c.preHeater == kWater;
  if (key == "EAH") return c.afterHeater == kElectric;
  if (key == "WAH") return c.afterHeater == kWater;
  if (key == "SIL") return c.silencer == kWithSilencer;
  *relevant = c.silencer != kWithSilencer;
  return c.plate;
}

// The options of the member that do not match the choices: a wanted one it
// cannot have, a declined one it has built in, or the other inspection side.
std::vector<std::string> Mismatches(const Member& member, const Choices& c) {
  std::vector<std::string> found;
  if ((c.inspectionSide == kLeft && member.side != 'L') ||
      (c.inspectionSide == kRight && member.side != 'R')) {
    found.push_back("inspection side");
  }
  for (const char* key : kOptionKeys) {
    bool relevant = false;
    const bool wanted = Wanted(c, key, &relevant);
    const int value = member.options.at(key);
    if (!relevant) continue;
    if (wanted && value == 0) found.push_back(std::string(key) + " wanted, not available");
    if (!wanted && value == 1) found.push_back(std::string(key) + " declined, built in");
  }
  return found;
}

// What a member can be delivered with for one option: with, without or
// both.
std::set<bool> Deliverable(int value) {
  if (value == 1) return {true};
  if (value == 2) return {true, false};
  return {false};
}

// True when other offers everything member offers: the same side, and for
// every option each way member can have it.
bool OffersAllOf(const Member& other, const Member& member) {
  if (other.side != member.side) return false;
  for (const char* key : kOptionKeys) {
    const std::set<bool> mine = Deliverable(member.options.at(key));
    const std::set<bool> theirs = Deliverable(other.options.at(key));
    if (!std::includes(theirs.begin(), theirs.end(), mine.begin(), mine.end())) return false;
  }
  return true;
}

class DemoMemberChoiceTest : public korrin_test::LibraryRecordTest {
 protected:
  void SetUp() override {
    LibraryRecordTest::SetUp();
    if (HasFatalFailure()) return;
    UseDemoDatabase();
    Update();
    for (const ComboListData* item = record_->UnitTypeList;
         item != nullptr && item->Value != NULLFLOAT; ++item) {
      families_.push_back(FixedFieldText(item->FamilyID));
    }
    ASSERT_EQ(families_.size(), 7u);
  }

  void Update() {
    ASSERT_EQ(library_->DlgVar_UpdateVar(record_.get(), false, false, false, true), 0);
  }

  // The members of the family in the reader's order, with the options of
  // their model parameters.
  std::vector<Member> Members(const std::string& family) const {
    unsigned char reader[251] = {};
    qpfm_init(reader);
    std::vector<Member> members;
    const int count = qpfm_read(reader, library_->DatabaseHandle, "AFA", family.c_str());
    for (int i = 0; i < count; ++i) {
      char entry[338] = {};
      qpfm_get(reader, i, entry);
      Member member;
      member.name.assign(entry, strnlen(entry, 30));
      member.name.erase(member.name.find_last_not_of(' ') + 1);
      char parameters[513] = {};
      int16_t read = 0;
      pdb_read_attribute(library_->DatabaseHandle, "AFA", member.name.c_str(), kModelParameters,
                         &read, parameters, sizeof(parameters) - 1);
      char side = 0;
      member.side = library_->GetQModelCharParam(parameters, "TYP", &side) ? side : 0;
      for (const char* key : kOptionKeys) {
        int value = 0;
        library_->GetQModelIntParam(parameters, key, &value);
        member.options[key] = value;
      }
      members.push_back(member);
    }
    qpfm_release(reader);
    return members;
  }

  // Runs every combination of choices on the family at position, as a user
  // makes them (the update corrects a choice the family does not offer),
  // and calls check with the record's choices and the unit chosen ("" when
  // no member was accepted).
  template <class Check>
  void ForEveryChoice(std::size_t position, Check check) {
    const int heaters[] = {kNoHeater, kElectric, kWater};
    const int silencers[] = {kWithoutSilencer, kWithSilencer};
    const int sides[] = {0, kLeft, kRight};
    for (int pre : heaters) {
      for (int after : heaters) {
        for (int silencer : silencers) {
          for (int side : sides) {
            for (bool plate : {false, true}) {
              record_->VSelectedUnitType = static_cast<float>(position);
              record_->VSelectedPreHeater = pre;
              record_->VSelectedAfterHeater = after;
              record_->VSelectedSilencer = silencer;
              record_->VSelectedInspectionSide = side;
              record_->lastCeilingWithoutMountingPlateSelection = plate;
              Update();
              ASSERT_EQ(FixedFieldText(record_->FamilyID), families_[position - 1]);
              const Choices made = {static_cast<int>(record_->VSelectedPreHeater),
                                    static_cast<int>(record_->VSelectedAfterHeater),
                                    static_cast<int>(record_->VSelectedSilencer),
                                    static_cast<int>(record_->VSelectedInspectionSide),
                                    record_->lastCeilingWithoutMountingPlateSelection};
              // Asked again, to know that a member was accepted rather than
              // merely examined last.
              const bool accepted = library_->GetToDlgVarID(record_.get());
              check(made, accepted ? FixedFieldText(record_->ID) : std::string());
            }
          }
        }
      }
    }
  }

  std::vector<std::string> families_;
};

const Member* Find(const std::vector<Member>& members, const std::string& name) {
  for (const Member& member : members) {
    if (member.name == name) return &member;
  }
  return nullptr;
}

TEST_F(DemoMemberChoiceTest, TheChosenUnitHasWhatTheUserWantedAndNothingDeclinedBuiltIn) {
  for (std::size_t position = 1; position <= families_.size(); ++position) {
    SCOPED_TRACE(families_[position - 1]);
    const std::vector<Member> members = Members(families_[position - 1]);
    ASSERT_FALSE(members.empty());
    ForEveryChoice(position, [&](const Choices& made, const std::string& chosen) {
      const Member* fitting = nullptr;
      for (const Member& member : members) {
        if (fitting == nullptr && Mismatches(member, made).empty()) fitting = &member;
      }
      if (fitting == nullptr) return;  // no unit of the family has it all
      const Member* unit = Find(members, chosen);
      ASSERT_NE(unit, nullptr) << Describe(made) << ": no unit chosen, though " << fitting->name
                               << " fits";
      EXPECT_EQ(Mismatches(*unit, made), std::vector<std::string>())
          << Describe(made) << ": " << chosen << " chosen, though " << fitting->name << " fits";
    });
  }
}

TEST_F(DemoMemberChoiceTest, EveryUnitIsChosenForSomeChoicesOrAnotherOffersAllItOffers) {
  for (std::size_t position = 1; position <= families_.size(); ++position) {
    SCOPED_TRACE(families_[position - 1]);
    const std::vector<Member> members = Members(families_[position - 1]);
    ASSERT_FALSE(members.empty());
    std::set<std::string> chosen;
    ForEveryChoice(position, [&](const Choices&, const std::string& unit) {
      if (!unit.empty()) chosen.insert(unit);
    });
    for (const Member& member : members) {
      if (chosen.count(member.name) != 0) continue;
      bool covered = false;
      for (const std::string& name : chosen)
        covered = covered || OffersAllOf(*Find(members, name), member);
      EXPECT_TRUE(covered) << member.name
                           << " is never chosen, and no chosen unit offers all it offers";
    }
  }
}

TEST_F(DemoMemberChoiceTest, ADeclinedPlateGivesTheUnitWithoutIt) {
  // KORRIN 420 QV has a unit with the plate built in and its twin with the
  // plate optional: declined, the plate is neither ticked nor in the model.
  const auto family = std::find(families_.begin(), families_.end(), "KORRIN 420 QV");
  ASSERT_NE(family, families_.end());
  record_->VSelectedUnitType = static_cast<float>(family - families_.begin() + 1);
  record_->VSelectedSilencer = kWithoutSilencer;
  for (bool plate : {false, true}) {
    SCOPED_TRACE(plate ? "wanted" : "declined");
    record_->lastCeilingWithoutMountingPlateSelection = plate;
    Update();
    EXPECT_EQ(FixedFieldText(record_->ID), "KORRIN 420 QV R");
    ASSERT_NE(record_->Accessories, nullptr);
    EXPECT_EQ(record_->Accessories[0].Checked, plate ? 1 : 0);
    int kat = -1;
    library_->GetQModelIntParam(record_->qmdParams, "KAT", &kat);
    EXPECT_EQ(kat, plate ? 1 : 0);
  }
}

}  // namespace
