// The ductwork system a room-side export carries. The update rebuilds a
// record's system list for the device type and the ductwork system file but
// keeps the chosen system; a choice the list no longer offers (an extract
// system after the device became a supply device, a system that left the
// file) is exported as no system, as the dialog shows none, in the Block
// and in its connections alike. The files are the sample project's and a
// copy of it without the chosen system.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Bl/FixedText.h"
#include "bl/ExportSupport.h"
#include "bl/LibraryFixture.h"
#include "support/DuctworkFixture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

// "zk_system=N zk_system_type=T" as the Block and every connection carry it.
std::string SystemAttributes(int id, int type) {
  return "zk_system=" + std::to_string(id) + " zk_system_type=" + std::to_string(type) + " ";
}

class RoomSideSystemExportTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    if (HasFatalFailure()) return;
    UseDemoDatabase();
    path_ = MakeTempDir("export") + "/product.xml";
  }

  // Exports the record and expects the system in the Block and every
  // connection, and the file's systems all listed.
  template <class Record>
  void ExpectExportedSystem(Record* record, int id, int type) {
    ASSERT_EQ(library_->ExportToACAD(path_.c_str(), record), 0);
    const ExportedFile file = ReadExport(path_);
    const std::string expected = SystemAttributes(id, type);
    EXPECT_EQ(file.block.find("Block id=Block1 " + expected), 0u) << file.block;
    ASSERT_FALSE(file.connections.empty());
    for (const std::string& connection : file.connections) {
      EXPECT_NE(connection.find(expected), std::string::npos) << connection;
    }
    EXPECT_EQ(file.systems.size(), record->DuctworkSystems.size());
  }

  template <class Record>
  std::unique_ptr<Record> NewRecord(int (C_BLDll2::*initVar)(Record*)) {
    auto record = std::make_unique<Record>();
    std::memset(record->DuctworkSystemFile, 0, sizeof(record->DuctworkSystemFile));
    EXPECT_EQ((library_->*initVar)(record.get()), 0);
    CopyFixedText(record->DuctworkSystemFile, SampleProjectFile().c_str());
    return record;
  }

  std::string path_;
};

TEST_F(RoomSideSystemExportTest, AnExtractSystemIsNotExportedForASupplyDevice) {
  auto device = NewRecord(&C_BLDll2::AirTerminalDeviceDlgVar_InitVar);
  const auto update = [&] {
    library_->AirTerminalDeviceDlgVar_UpdateVar(device.get(), true, true, true, false);
  };
  update();
  ASSERT_EQ(FixedFieldText(device->FamilyID), "LUMAi-D");
  device->VSelectedSystem = 12.0f;
  update();
  ExpectExportedSystem(device.get(), 12, 1);

  device->DeviceTypeValue = 0.0f;  // LUMA-D, supply
  update();
  ASSERT_EQ(FixedFieldText(device->FamilyID), "LUMA-D");
  ExpectExportedSystem(device.get(), 0, -1);

  // The choice stays in the record and counts again for an extract device.
  device->DeviceTypeValue = 1.0f;
  update();
  ExpectExportedSystem(device.get(), 12, 1);
  library_->AirTerminalDeviceDlgVar_FreeVar(device.get());
}

TEST_F(RoomSideSystemExportTest, ASystemThatLeftTheDuctworkFileIsNotExported) {
  const std::string without = WriteSampleProjectWithout({2, 12});
  auto part = NewRecord(&C_BLDll2::ConnectionPartDlgVar_InitVar);
  auto box = NewRecord(&C_BLDll2::DistributionBoxDlgVar_InitVar);
  library_->ConnectionPartDlgVar_UpdateVar(part.get(), true, true, true, false);
  library_->DistributionBoxDlgVar_UpdateVar(box.get(), true, true, true, false);
  part->VSelectedSystem = 2.0f;
  box->VSelectedSystem = 12.0f;
  library_->ConnectionPartDlgVar_UpdateVar(part.get(), false, false, true, false);
  library_->DistributionBoxDlgVar_UpdateVar(box.get(), false, false, true, false);
  ExpectExportedSystem(part.get(), 2, 0);
  ExpectExportedSystem(box.get(), 12, 1);

  CopyFixedText(part->DuctworkSystemFile, without.c_str());
  CopyFixedText(box->DuctworkSystemFile, without.c_str());
  library_->ConnectionPartDlgVar_UpdateVar(part.get(), false, false, true, false);
  library_->DistributionBoxDlgVar_UpdateVar(box.get(), false, false, true, false);
  ExpectExportedSystem(part.get(), 0, -1);
  ExpectExportedSystem(box.get(), 0, -1);
  library_->ConnectionPartDlgVar_FreeVar(part.get());
  library_->DistributionBoxDlgVar_FreeVar(box.get());
}

}  // namespace
}  // namespace korrin_test
