// Whole export files of one product of each kind: the air handling unit and
// the air terminal device selected on the demo database by their record
// operations, a connection part and a distribution box filled by hand on
// the demo models. Each file is read by a second, independent parser
// (export_check.py: Python's xml.etree and base64), which checks the element
// and attribute order, the geometry against the model library's own, and
// every connection against the model's connection points; then the file is
// compared byte for byte with its golden file in tests/bl/export-golden.
//
// After an intended change of the format, regenerate the golden files with
// scripts/regenerate-export-golden.sh and review their difference.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Bl/FixedText.h"
#include "Graphics/Matrix.h"
#include "ModelLib/GeometryLib.h"
#include "ModelLib/ModelLib.h"
#include "bl/ExportSupport.h"
#include "bl/LibraryFixture.h"
#include "qpdc/ProductCompiler.h"
#include "support/DemoProductDatabase.h"
#include "support/Process.h"
#include "support/ReportCapture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

const std::string kGoldenDir = std::string(KORRIN_SOURCE_DIR) + "/tests/bl/export-golden";
const std::string kSampleProject = std::string(KORRIN_SOURCE_DIR) + "/data/ductwork/sample-project.xml";
// Set by scripts/regenerate-export-golden.sh.
const char kRegenerate[] = "KORRIN_REGENERATE_EXPORT_GOLDEN";

// A connection part and a distribution box of the demo models, kept apart
// from the demo database's own records.
const char kRoomSideProducts[] = R"({"format": "korrin-products/1", "records": [
  {"class": "AXW", "key": "RDA75 TEST", "attributes": {"1525": {"text": "RDA75"},
   "1507": {"text": "D=100;D1=75;CL=50;P2=1;P3=1;"}}},
  {"class": "AXW", "key": "RDK 125-4", "attributes": {"1525": {"text": "RDK"},
   "1507": {"text": "D=125;D1=75;H=160;DIR=1;P2=1;P3=1;P4=1;P5=0;"}}}]})";

std::string Bytes(const GeomList& list) {
  return std::string(reinterpret_cast<const char*>(list.nodes),
                     static_cast<std::size_t>(list.count) * sizeof(GeomNode));
}

class ExportFileTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    if (HasFatalFailure()) return;
    directory_ = MakeTempDir("export-file");
  }

  // Exports the record to kind.xml, has export_check.py read it against the
  // model library's geometry in the record's orientation, and compares it
  // with the golden file (the program directory's path in it as
  // @PROGRAM_DIR@).
  // compareGolden false: the file is only checked, not compared.
  template <class Record>
  void ExportAndCheck(const char* kind, Record* record, const double* matrix, int connections,
                      bool compareGolden = true) {
    const std::string file = directory_ + "/" + kind + ".xml";
    ASSERT_EQ(library_->ExportToACAD(file.c_str(), record), 0);

    // The geometry as the model library builds it, before and after the
    // transform.
    const std::string id = FixedFieldText(record->ID);
    const std::string family = FixedFieldText(record->FamilyProductKey);
    const std::string recordClass = FixedFieldText(record->ClassID);
    const std::string parameters = FixedFieldText(record->qmdParams);
    QModel* model = static_cast<QModel*>(library_->GetQModel(
        library_->DatabaseHandle, id.c_str(), family.c_str(), recordClass.c_str(),
        parameters.c_str(), nullptr));
    ASSERT_NE(model, nullptr);
    GeomList list;
    std::memset(&list, 0, sizeof(list));
    geom_list_init(&list);
    ASSERT_GE(model_get_geometry(model, &list), 0);
    WriteFile(directory_ + "/model.bin", Bytes(list));
    geom_list_transform(&list, matrix);
    WriteFile(directory_ + "/expected.bin", Bytes(list));
    geom_list_free(&list);
    model_free(model);
    std::string values;
    for (int i = 0; i < 16; ++i) values += std::to_string(matrix[i]) + " ";
    WriteFile(directory_ + "/matrix.txt", values);

    const ProcessResult check = RunProcess(
        "/usr/bin/env",
        {"python3", std::string(KORRIN_SOURCE_DIR) + "/tests/bl/export_check.py", file, kind,
         directory_ + "/model.bin", directory_ + "/expected.bin", directory_ + "/matrix.txt",
         std::to_string(connections)});
    EXPECT_EQ(check.exitCode, 0) << check.output << check.errors;
    if (!compareGolden) return;

    std::string text = ReadFile(file);
    const std::string programDir = library_->ProgramDirectory;
    for (std::size_t at; (at = text.find(programDir)) != std::string::npos;) {
      text.replace(at, programDir.size(), "@PROGRAM_DIR@");
    }
    const std::string golden = kGoldenDir + "/" + kind + ".xml";
    const char* regenerate = std::getenv(kRegenerate);
    if (regenerate != nullptr && std::strcmp(regenerate, "1") == 0) {
      WriteFile(golden, text);
      return;
    }
    EXPECT_EQ(text, ReadFile(golden))
        << kind << ": the export differs from " << golden
        << "; after an intended change run scripts/regenerate-export-golden.sh";
  }

  std::string directory_;
};

TEST_F(ExportFileTest, AirHandlingUnitSelectedOnTheDemoDatabase) {
  UseDemoDatabase();
  auto record = std::make_unique<DlgVar>();
  ASSERT_EQ(library_->DlgVar_InitVar(record.get()), 0);
  CopyFixedText(record->IEditSupply_LS, "150");
  CopyFixedText(record->IEditExtract_LS, "140");
  CopyFixedText(record->IEditSupplyAir_PA, "100");
  CopyFixedText(record->IEditExtractAir_PA, "80");
  CopyFixedText(record->IEditHeightFromBottom_MM, "2400");
  CopyFixedText(record->DuctworkSystemFile, kSampleProject.c_str());
  library_->DlgVar_UpdateVar(record.get(), true, true, false, true);
  record->VSelectedSystemForAHU = 1.0f;
  record->VSelectedSupplyDuct = 2.0f;
  record->VSelectedOutdoorDuct = 31.0f;
  record->VSelectedExtractDuct = 12.0f;
  record->VSelectedExhaustDuct = 21.0f;
  library_->DlgVar_UpdateVar(record.get(), false, false, false, false);
  ASSERT_NE(FixedFieldText(record->ID), "");
  ASSERT_GT(record->DuctworkSystems.size(), 0u);

  const C_Matrix identity;
  ExportAndCheck("ahu", record.get(), identity.data(), 4);
  library_->DlgVar_FreeVar(record.get());
}

TEST_F(ExportFileTest, AirTerminalDeviceSelectedOnTheDemoDatabase) {
  UseDemoDatabase();
  auto record = std::make_unique<AirTerminalDeviceDlgVar>();
  std::memset(record->DuctworkSystemFile, 0, sizeof(record->DuctworkSystemFile));
  ASSERT_EQ(library_->AirTerminalDeviceDlgVar_InitVar(record.get()), 0);
  CopyFixedText(record->DuctworkSystemFile, kSampleProject.c_str());
  library_->AirTerminalDeviceDlgVar_UpdateVar(record.get(), true, true, true, false);
  CopyFixedText(record->IEditSupply_l_s, "40");
  CopyFixedText(record->IEditUserCode, "R101");
  record->VSelectedSystem = 11.0f;
  library_->AirTerminalDeviceDlgVar_UpdateVar(record.get(), false, false, false, false);
  ASSERT_NE(FixedFieldText(record->ID), "");

  C_Matrix matrix;
  library_->GetAirTerminalDeviceViewTransform(matrix.data(), record.get());
  ExportAndCheck("atd", record.get(), matrix.data(), 1);
  library_->AirTerminalDeviceDlgVar_FreeVar(record.get());
}

TEST_F(ExportFileTest, ConnectionPartSelectedOnTheDemoDatabase) {
  UseDemoDatabase();
  auto record = std::make_unique<ConnectionPartDlgVar>();
  std::memset(record->DuctworkSystemFile, 0, sizeof(record->DuctworkSystemFile));
  ASSERT_EQ(library_->ConnectionPartDlgVar_InitVar(record.get()), 0);
  CopyFixedText(record->DuctworkSystemFile, kSampleProject.c_str());
  library_->ConnectionPartDlgVar_UpdateVar(record.get(), true, true, true, false);
  record->VSelectedSystem = 2.0f;
  record->ConnectionOrientationLRUDValue = 6.0f;  // up: the quarter turn about Y
  library_->ConnectionPartDlgVar_UpdateVar(record.get(), false, false, false, false);
  ASSERT_NE(FixedFieldText(record->ID), "");

  C_Matrix matrix;
  ASSERT_EQ(library_->GetConnectionPartViewTransform(matrix.data(), record.get()), 0);
  ExportAndCheck("cp", record.get(), matrix.data(), 3);
  library_->ConnectionPartDlgVar_FreeVar(record.get());
}

TEST_F(ExportFileTest, DistributionBoxSelectedOnTheDemoDatabase) {
  UseDemoDatabase();
  auto record = std::make_unique<DistributionBoxDlgVar>();
  std::memset(record->DuctworkSystemFile, 0, sizeof(record->DuctworkSystemFile));
  ASSERT_EQ(library_->DistributionBoxDlgVar_InitVar(record.get()), 0);
  CopyFixedText(record->DuctworkSystemFile, kSampleProject.c_str());
  library_->DistributionBoxDlgVar_UpdateVar(record.get(), true, true, true, false);
  record->VSelectedSystem = 3.0f;
  library_->DistributionBoxDlgVar_UpdateVar(record.get(), false, false, false, false);
  ASSERT_NE(FixedFieldText(record->ID), "");

  // The default orientation turns the box upside down (the Fl switch).
  C_Matrix matrix;
  ASSERT_EQ(library_->GetDistributionBoxViewTransform(matrix.data(), record.get()), 0);
  ExportAndCheck("db", record.get(), matrix.data(), 7);
  library_->DistributionBoxDlgVar_FreeVar(record.get());
}

// A library whose air terminal device orientation (slot 14) is replaced by
// the half turn about Y followed by the quarter turn: the export takes the
// transform through the interface and carries geometry and connections
// through it.
class TurningLibrary : public C_BLDll2 {
 public:
  int GetAirTerminalDeviceViewTransform(double* matrix, AirTerminalDeviceDlgVar*) override {
    return GetViewTransform(matrix, false, false, true, true, false, false);
  }
};

TEST_F(ExportFileTest, ViewTransformOfTheKindTurnsGeometryAndConnections) {
  C_BLDll::Dispose(library_);
  library_ = new TurningLibrary();
  ASSERT_NE(library_, nullptr);
  library_->Initialize();
  UseDemoDatabase();
  auto record = std::make_unique<AirTerminalDeviceDlgVar>();
  std::memset(record->DuctworkSystemFile, 0, sizeof(record->DuctworkSystemFile));
  ASSERT_EQ(library_->AirTerminalDeviceDlgVar_InitVar(record.get()), 0);
  library_->AirTerminalDeviceDlgVar_UpdateVar(record.get(), true, true, true, false);
  C_Matrix matrix;
  library_->GetAirTerminalDeviceViewTransform(matrix.data(), record.get());
  ASSERT_EQ(matrix[2], 1.0);  // rows (0, 0, 1), (0, 1, 0), (-1, 0, 0)
  ExportAndCheck("atd", record.get(), matrix.data(), 1, false);
  library_->AirTerminalDeviceDlgVar_FreeVar(record.get());
}

// The connection part and distribution box records as their dialogs would
// leave them for the two products of kRoomSideProducts.
class RoomSideExportFileTest : public ExportFileTest {
 protected:
  void SetUp() override {
    ExportFileTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string extra = directory_ + "/room-side.json";
    WriteFile(extra, kRoomSideProducts);
    std::vector<std::string> sources = DemoProductSources();
    sources.push_back(extra);
    const std::string database = directory_ + "/room-side.qpd";
    std::string error;
    ASSERT_TRUE(qpdc::CompileProductSources(sources, database, &error)) << error;
    UseDatabase(database);
    ReadDuctworkSystems(&systems_);
  }

  void ReadDuctworkSystems(DuctworkSystemList* systems) {
    library_->ReadDuctworkSystems(systems, kSampleProject.c_str());
  }

  template <class Record>
  void Fill(Record* record, const char* id, const char* parameters) {
    CopyFixedText(record->ClassID, "AXW");
    CopyFixedText(record->ID, id);
    CopyFixedText(record->FamilyID, id);
    CopyFixedText(record->FamilyProductKey, id);
    CopyFixedText(record->ProductKey, id);
    CopyFixedText(record->qmdParams, parameters);
    CopyFixedText(record->IEditHeightAdjustment_MM, "0");
    record->VSelectedSystem = 2.0f;
    record->VSelectedSystemType = 0;
    record->DuctworkSystems = systems_;
  }

  DuctworkSystemList systems_;
};

TEST_F(RoomSideExportFileTest, ConnectionPartFilledByHand) {
  auto record = ZeroRecord<ConnectionPartDlgVar>();
  Fill(record.get(), "RDA75 TEST", "D=100;D1=75;CL=50;P2=1;P3=1;");
  CopyFixedText(record->deviceDescription, "Connection part RDA75 for 75 mm ducts");
  CopyFixedText(record->familyDescription, "Plenum box");
  CopyFixedText(record->deviceNote, "Collar 100 mm");
  record->ConnectionOrientationLRUDValue = 4.0f;

  ReportCapture capture;
  C_Matrix matrix;
  library_->GetConnectionPartViewTransform(matrix.data(), record.get());
  ExportAndCheck("cp", record.get(), matrix.data(), 3, false);
}

TEST_F(RoomSideExportFileTest, DistributionBoxFilledByHand) {
  auto record = ZeroRecord<DistributionBoxDlgVar>();
  Fill(record.get(), "RDK 125-4", "D=125;D1=75;H=160;DIR=1;P2=1;P3=1;P4=1;P5=0;");
  CopyFixedText(record->deviceDescription, "Distribution box RDK");
  CopyFixedText(record->deviceNote, "Four outlets, one plugged");
  CopyFixedText(record->familyNote, "Insulated");
  const float attenuation[10] = {8.5f, 10.4f, 14, 18.6f, 21, 22, 20.5f, 19, 0, 0};
  std::memcpy(static_cast<void*>(&record->RSoundAttenuation_dB), attenuation,
              sizeof(attenuation));
  record->ConnectionOrientationFlValue = false;
  record->ConnectionOrientationLRValue = 4.0f;

  ReportCapture capture;
  C_Matrix matrix;
  library_->GetDistributionBoxViewTransform(matrix.data(), record.get());
  ExportAndCheck("db", record.get(), matrix.data(), 4, false);
}

}  // namespace
}  // namespace korrin_test
