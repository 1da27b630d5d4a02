// The order of the virtual operations is a binary interface: a caller built
// only from the published slot numbers reaches an operation by its position
// in the table. These tests read each operation's position from its
// pointer-to-member value (Itanium C++ ABI: 1 + the byte offset of its table
// entry) and call a few operations the way such a caller does.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "korrin/C_BLDll.h"
#include "SlotCaller.h"
#include "support/TestEnvironment.h"

namespace {

// The table entry a virtual member function occupies.
template <typename Member>
long TableEntry(Member member) {
  static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t), "Itanium pointer-to-member");
  std::ptrdiff_t words[2];
  std::memcpy(words, &member, sizeof words);
  EXPECT_EQ(words[0] & 1, 1) << "not a virtual member";
  return static_cast<long>((words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

struct Slot {
  int number;
  const char* name;
  long entry;
};

#define KORRIN_SLOT(number, member) \
  Slot { number, #member, TableEntry(&C_BLDll::member) }
#define KORRIN_OVERLOADED_SLOT(number, member, type) \
  Slot { number, #member, TableEntry(static_cast<type>(&C_BLDll::member)) }

TEST(SlotNumbering, EveryOperationSitsAtItsPublishedNumber) {
  using AtdExport = int (C_BLDll::*)(const char*, AirTerminalDeviceDlgVar*);
  using CpExport = int (C_BLDll::*)(const char*, ConnectionPartDlgVar*);
  using DbExport = int (C_BLDll::*)(const char*, DistributionBoxDlgVar*);
  using AhuExport = int (C_BLDll::*)(const char*, DlgVar*);
  const std::vector<Slot> slots = {
      KORRIN_SLOT(1, Initialize),
      KORRIN_SLOT(2, GetTextHandle),
      KORRIN_SLOT(3, GetDatabaseHandle),
      KORRIN_SLOT(4, GetTextFilePath),
      KORRIN_SLOT(5, GetTitle),
      KORRIN_SLOT(6, GetQModel),
      KORRIN_OVERLOADED_SLOT(7, ExportToACAD, AtdExport),
      KORRIN_OVERLOADED_SLOT(8, ExportToACAD, CpExport),
      KORRIN_OVERLOADED_SLOT(9, ExportToACAD, DbExport),
      KORRIN_OVERLOADED_SLOT(10, ExportToACAD, AhuExport),
      KORRIN_SLOT(11, DrawDiagram),
      KORRIN_SLOT(12, DrawL2Diagram),
      KORRIN_SLOT(13, GetViewTransform),
      KORRIN_SLOT(14, GetAirTerminalDeviceViewTransform),
      KORRIN_SLOT(15, GetConnectionPartViewTransform),
      KORRIN_SLOT(16, GetDistributionBoxViewTransform),
      KORRIN_SLOT(17, GetQModelCharParam),
      KORRIN_SLOT(18, GetQModelIntParam),
      KORRIN_SLOT(19, GetToDlgVarDeviceAttributes),
      KORRIN_SLOT(20, GetToDlgVarClassID),
      KORRIN_SLOT(21, GetToDlgVarClassID2),
      KORRIN_SLOT(22, GetToDlgVarFamilyProductKey),
      KORRIN_SLOT(23, GetToDlgVarProductKey),
      KORRIN_SLOT(24, GetToDlgVarFamilyID),
      KORRIN_SLOT(25, GetToDlgVarID),
      KORRIN_SLOT(26, GetComboSilencer),
      KORRIN_SLOT(27, GetResults),
      KORRIN_SLOT(28, DlgVar_InitVar),
      KORRIN_SLOT(29, DlgVar_UpdateVar),
      KORRIN_SLOT(30, DlgVar_FreeVar),
      KORRIN_SLOT(31, DlgVar_SaveToRegistry),
      KORRIN_SLOT(32, DlgVar_LoadFromRegistry),
      KORRIN_SLOT(33, FixQModelParameters),
      KORRIN_SLOT(34, DistributionBoxDlgVar_InitVar),
      KORRIN_SLOT(35, DistributionBoxDlgVar_UpdateVar),
      KORRIN_SLOT(36, DistributionBoxDlgVar_FreeVar),
      KORRIN_SLOT(37, DistributionBoxDlgVar_SaveToRegistry),
      KORRIN_SLOT(38, DistributionBoxDlgVar_LoadFromRegistry),
      KORRIN_SLOT(39, DistributionBoxDlgVarFixQModelParameters),
      KORRIN_SLOT(40, ConnectionPartDlgVar_InitVar),
      KORRIN_SLOT(41, ConnectionPartDlgVar_UpdateVar),
      KORRIN_SLOT(42, ConnectionPartDlgVar_FreeVar),
      KORRIN_SLOT(43, ConnectionPartDlgVar_SaveToRegistry),
      KORRIN_SLOT(44, ConnectionPartDlgVar_LoadFromRegistry),
      KORRIN_SLOT(45, ConnectionPartDlgVarFixQModelParameters),
      KORRIN_SLOT(46, AirTerminalDeviceDlgVar_InitVar),
      KORRIN_SLOT(47, AirTerminalDeviceDlgVar_UpdateVar),
      KORRIN_SLOT(48, AirTerminalDeviceDlgVar_FreeVar),
      KORRIN_SLOT(49, AirTerminalDeviceDlgVar_SaveToRegistry),
      KORRIN_SLOT(50, AirTerminalDeviceDlgVar_LoadFromRegistry),
      KORRIN_SLOT(51, AirTerminalDeviceDlgVarFixQModelParameters),
  };
  ASSERT_EQ(slots.size(), 51u);
  std::set<long> entries;
  for (const Slot& slot : slots) {
    // The destructor is slot 0 and, under this ABI, fills entries 0 and 1
    // (complete and deleting form): operation k follows at entry k + 1.
    EXPECT_EQ(slot.entry, slot.number + 1) << "slot " << slot.number << " " << slot.name;
    entries.insert(slot.entry);
  }
  EXPECT_EQ(entries.size(), slots.size());
  EXPECT_EQ(*entries.begin(), 2) << "entries 0 and 1 belong to the destructor";
}

class SeparateCaller : public testing::Test {
 protected:
  korrin_test::ScopedSettingsDirectory settings_;
};

TEST_F(SeparateCaller, ReachesEachOperationByItsPublishedNumber) {
  C_BLDll* library = C_BLDll::Create(0, nullptr);
  ASSERT_NE(library, nullptr);
  void* object = library;  // the caller below knows nothing but the numbers
  EXPECT_EQ(CallSlotReturningInt(object, 1), 0);
  EXPECT_EQ(CallSlotReturningInt(object, 2), library->GetTextHandle());
  EXPECT_EQ(CallSlotReturningShort(object, 3), -1);
  EXPECT_STREQ(CallSlotReturningText(object, 4), library->GetTextFilePath());
  EXPECT_EQ(std::string(CallSlotReturningText(object, 5)),
            "Korrin - Ventilation product selection 2020.6.1");

  // Slots 28 to 30 on a zeroed AHU record: init, then the update (which
  // must not be the free operation), then free.
  std::vector<unsigned char> record(sizeof(DlgVar), 0);
  EXPECT_EQ(CallRecordSlot(object, 28, record.data()), 0);
  DlgVar* ahu = reinterpret_cast<DlgVar*>(record.data());
  EXPECT_EQ(CallUpdateSlot(object, 29, record.data()), 0);
  EXPECT_NE(ahu->UnitTypeList, nullptr) << "slot 29 did not build the unit type list";
  EXPECT_EQ(CallRecordSlot(object, 30, record.data()), 0);
  EXPECT_EQ(ahu->UnitTypeList, nullptr) << "slot 30 did not free the lists";

  // The deleting destructor at entry 1 releases the object, as Dispose does.
  CallDeletingDestructor(object);
}

}  // namespace
