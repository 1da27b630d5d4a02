// The export operations (slots 7 to 10) on records filled by hand over a
// small product fixture: the argument checks, the failures that write
// nothing, the document's structure, the connection writer's rules and the
// content of each product kind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Bl/FixedText.h"
#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/Strings.h"
#include "UtilityLib/TextAPI.h"
#include "bl/ExportSupport.h"
#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

// Model POINTS: a box and connection points 201, 202, 204, 205 and 206
// (203 is missing). EMPTY: no geometry at all.
const char kModels[] = R"(
  {"class": "QMD", "key": "POINTS", "model": {"text": "korrin-model 1\nbox at (0, 0, 0) size (10, 20, 30)\nconnection 201 at (100, 250, 300) direction (0, 0, 1) normal (1, 0, 0) kind 1\nconnection 202 at (0, 0, 10) direction (-1, 0, 0) normal (0, 0, 1) kind 1\nconnection 204 at (0, 0, 30) direction (-1, 0, 0) normal (0, 0, 1) kind 1\nconnection 205 at (0, 0, 40) direction (-1, 0, 0) normal (0, 0, 1) kind 1\nconnection 206 at (0.5, 0, 50) direction (-1, 0, 0) normal (0, 0, 1) kind 1\n"}},
  {"class": "QMD", "key": "EMPTY", "model": {"text": "korrin-model 1\nparam A = 1\n"}},
  {"class": "AFA", "key": "UNIT", "attributes": {"1525": {"text": "POINTS"}}},
  {"class": "AFA", "key": "EMPTY UNIT", "attributes": {"1525": {"text": "EMPTY"}}},
  {"class": "ASD", "key": "DEVICE", "attributes": {"1525": {"text": "POINTS"}}},
  {"class": "AXW", "key": "PART", "attributes": {"1525": {"text": "POINTS"}}},
  {"class": "QMD", "key": "SPIGOT", "model": {"text": "korrin-model 1\nconnection 201 at (-60, 240, 150) direction (-1, 0, 0) normal (0, 0, 1) kind 1\n"}},
  {"class": "AFA", "key": "KORRIN DEMO", "attributes": {"1525": {"text": "SPIGOT"}}})";

// Sets the four fields the export uses to look up the model: the class, the parameter text, and
// the ID, which is also copied into the family key so that both lookups reach the same product.
// Every other field keeps its value, which is zero for a ZeroRecord.
template <class Record>
void Identify(Record* record, const char* classId, const char* id, const char* parameters) {
  CopyFixedText(record->ClassID, classId);
  CopyFixedText(record->ID, id);
  CopyFixedText(record->FamilyProductKey, id);
  CopyFixedText(record->qmdParams, parameters);
}

// Each test runs on the kModels products and writes its export to product.xml in a fresh temporary
// directory. Any system lists offered to records are kept in systemLists_ until TearDown.
class ExportTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    if (HasFatalFailure()) return;
    // The products must be loaded before any record is identified, because every model lookup in
    // these tests resolves against kModels.
    UseProducts(kModels);
    directory_ = MakeTempDir("export");
    path_ = directory_ + "/product.xml";
  }

  void TearDown() override {
    // The lists are freed through the library's own call. This runs before LibraryTest::TearDown,
    // while library_ still exists, and the pointer is passed by reference so the call can reset
    // it.
    for (ComboListData*& list : systemLists_) library_->FreeComboListData(&list);
    LibraryTest::TearDown();
  }

  // Expects success and then parses the written file. A test that expects a failure calls
  // ExportToACAD directly instead, because this helper would still read path_.
  template <class Record>
  ExportedFile Export(Record* record) {
    EXPECT_EQ(library_->ExportToACAD(path_.c_str(), record), 0);
    return ReadExport(path_);
  }

  // Gives a room-side record the system list an update builds, with the
  // systems of these IDs; the list lives until the test ends.
  template <class Record>
  void OfferSystems(Record* record, std::initializer_list<int> ids) {
    // The list starts as null, and each insert grows it through the pointer's address. The same
    // pointer goes into systemLists_ to be freed and into the record, so the record must not be
    // exported after the test ends.
    ComboListData* list = nullptr;
    for (int id : ids) library_->InsertComboListDataItem(&list, id, 0, "SYSTEM");
    systemLists_.push_back(list);
    record->SystemList = list;
  }

  // An air handling unit on model POINTS with these parameters.
  std::unique_ptr<DlgVar> Unit(const char* parameters) {
    // With a zero record, all flows, pressures and selected systems are zero and DuctworkSystems
    // is an empty list, so each test sets only what it checks.
    auto record = ZeroRecord<DlgVar>();
    Identify(record.get(), "AFA", "UNIT", parameters);
    return record;
  }

  std::string directory_;
  std::string path_;
  std::vector<ComboListData*> systemLists_;
};

TEST_F(ExportTest, BadArgumentsAreRefusedInOrderBeforeAnythingIsBuilt) {
  auto record = Unit("P1=1;D=160");
  // Each row gives the file name, whether the record is passed, and the condition text expected in
  // the report. The two rows with a null file name show that the file name is checked before the
  // record, whichever record is given.
  const struct {
    const char* fileName;
    bool record;
    const char* condition;
  } cases[] = {{nullptr, true, "FileName == NULL"},
               {nullptr, false, "FileName == NULL"},
               {"", false, "FileName != NULL && *FileName == 0"},
               {path_.c_str(), false, "DlgVar == NULL"}};
  for (const auto& c : cases) {
    // Capturing with the break bit also counts debug breaks. Each refused call must give exactly
    // one error, with its condition written twice as "(condition) condition", and exactly one
    // break.
    ReportCapture capture(PDebug::kBreakBit);
    DlgVar* argument = c.record ? record.get() : nullptr;
    EXPECT_EQ(library_->ExportToACAD(c.fileName, argument), -1);
    EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError,
                                     std::string("(") + c.condition + ") " + c.condition,
                                     "Dialogs\\ExportToACAD", "C_BLDll2::ExportToACAD"));
    EXPECT_EQ(capture.DebugBreaks(), 1);
  }
  // For the three other record kinds, only the result and the error count are checked: three null
  // records give three errors.
  ReportCapture capture;
  EXPECT_EQ(library_->ExportToACAD(path_.c_str(), static_cast<AirTerminalDeviceDlgVar*>(nullptr)),
            -1);
  EXPECT_EQ(library_->ExportToACAD(path_.c_str(), static_cast<ConnectionPartDlgVar*>(nullptr)), -1);
  EXPECT_EQ(library_->ExportToACAD(path_.c_str(), static_cast<DistributionBoxDlgVar*>(nullptr)),
            -1);
  EXPECT_EQ(capture.ErrorCount(), 3u);
  // None of the seven refused calls may create anything in the directory.
  EXPECT_TRUE(DirectoryEntries(directory_).empty());
}

TEST_F(ExportTest, NoModelGivesMinusFiveAndLeavesAnEarlierFileAlone) {
  // The earlier file must survive every failing export below unchanged.
  WriteFile(path_, "earlier");
  auto unnamed = Unit("P1=1;D=160");
  CopyFixedText(unnamed->ID, "");
  auto classless = Unit("P1=1;D=160");
  CopyFixedText(classless->ClassID, "");
  auto unknown = Unit("P1=1;D=160");
  CopyFixedText(unknown->ID, "NO SUCH UNIT");
  CopyFixedText(unknown->FamilyProductKey, "NO SUCH UNIT");
  ReportCapture capture;
  for (DlgVar* record : {unnamed.get(), classless.get(), unknown.get()}) {
    EXPECT_EQ(library_->ExportToACAD(path_.c_str(), record), -5);
  }
  // With the handle closed and set to -1, the library must not reopen the database, so the lookup
  // still fails with -5 rather than another code.
  pdb_close_database(library_->DatabaseHandle);
  library_->DatabaseHandle = -1;
  auto unit = Unit("P1=1;D=160");
  EXPECT_EQ(library_->GetDatabaseHandle(), -1);
  EXPECT_EQ(library_->ExportToACAD(path_.c_str(), unit.get()), -5);
  EXPECT_EQ(ReadFile(path_), "earlier");
  // Only product.xml is left, so a failed lookup leaves no temporary file either.
  EXPECT_EQ(DirectoryEntries(directory_), std::vector<std::string>{"product.xml"});
}

TEST_F(ExportTest, DocumentHoldsTheSystemsInOrderThenOneBlock) {
  auto empty = Unit("P1=1;D=160");
  ExportedFile file = Export(empty.get());
  EXPECT_TRUE(file.systems.empty());
  ASSERT_TRUE(file.hasBlock);
  // A zero record gives system 0, type 0, and an empty height attribute on the Block's first line.
  EXPECT_EQ(file.block.substr(0, file.block.find('\n')),
            "Block id=Block1 zk_system=0 zk_system_type=0 IEditHeightAdjustment_MM=");
  // 12 triangles and 8 vertices of the box, five nodes per connection point.
  EXPECT_EQ(file.nodes, 8 + 12 + 5 * 5);
  // The geometry text has the padded base64 length of 28 bytes per node. For 45 nodes: 1260 bytes,
  // (1260 + 2) / 3 = 420 groups, and 420 * 4 = 1680 characters.
  EXPECT_EQ(file.geometryText.size(), (28u * file.nodes + 2) / 3 * 4);

  auto listed = Unit("P1=1;D=160");
  // The angle brackets, ampersand and quotes must come back unchanged after the write and the
  // read, so the writer has to escape them.
  const char* names[] = {"SUP-07 <north> & \"roof\"", "ODA-08"};
  for (int i = 0; i < 2; ++i) {
    DuctworkSystem entry;
    std::memset(&entry, 0, sizeof(entry));
    entry.ID = 7 + i;
    entry.TypeID = i == 0 ? 0 : 3;
    CopyFixedText(entry.Name, names[i]);
    listed->DuctworkSystems.push_back(entry);
  }
  // A name that fills its 128 bytes is read up to the field's end.
  DuctworkSystem full;
  // Filling the whole struct leaves Name with no terminating zero. ID and TypeID are then set over
  // the filler.
  std::memset(&full, 'N', sizeof(full));
  full.ID = -1;
  full.TypeID = 2;
  listed->DuctworkSystems.push_back(full);
  file = Export(listed.get());
  // The expected texts fix both the order of the systems, as pushed, and the order of the
  // attributes: ID, Name, TypeID.
  EXPECT_EQ(file.systems,
            (std::vector<std::string>{"DuctworkSystem ID=7 Name=SUP-07 <north> & \"roof\" TypeID=0",
                                      "DuctworkSystem ID=8 Name=ODA-08 TypeID=3",
                                      "DuctworkSystem ID=-1 Name=" + std::string(128, 'N') +
                                          " TypeID=2"}));
}

TEST_F(ExportTest, GeometryWithoutNodesWritesTheSystemsOnly) {
  auto record = Unit("P1=1;D=160");
  CopyFixedText(record->ID, "EMPTY UNIT");
  CopyFixedText(record->FamilyProductKey, "EMPTY UNIT");
  DuctworkSystem entry;
  std::memset(&entry, 0, sizeof(entry));
  entry.ID = 3;
  CopyFixedText(entry.Name, "SUP-03");
  record->DuctworkSystems.push_back(entry);
  EXPECT_EQ(library_->ExportToACAD(path_.c_str(), record.get()), 0);
  // A model with no geometry nodes still returns 0, but the file holds only the systems, with
  // four-space indentation and self-closing tags. The whole text, including the final newline, is
  // compared.
  EXPECT_EQ(ReadFile(path_), "<Korrin>\n    <DuctworkSystem ID=\"3\" Name=\"SUP-03\" TypeID=\"0\" />\n</Korrin>\n");
}

// The complete case of an air handling unit's single supply connection.
TEST_F(ExportTest, AirHandlingUnitConnectionCarriesItsWindowAndSound) {
  auto record = Unit("P1=1;D=160");
  // Connection point 201 is the first point and takes P1's type, so Position, Direction and Normal
  // are its own. Flow 40 gives the window 50/30, and pressure 100 gives 110/90 with 100 as the
  // given pressure.
  record->SupplyAirflowLs = 40;
  record->RPressureDemandSupply_Pa = 100;
  record->VSelectedSupplyDuct = 3.0f;
  record->VSelectedSystemTypeSupplyDuct = 1;
  // The band 60.4 is written as 60, so the sound bands are written as whole numbers. Only the
  // first eight of the ten values appear.
  const float generated[10] = {60.4f, 55, 50, 45, 40, 35, 30, 25, 0, 0};
  std::memcpy(static_cast<void*>(&record->RSoundGenerationSupply_dB), generated, sizeof(generated));
  ExportedFile file = Export(record.get());
  EXPECT_EQ(file.connections,
            std::vector<std::string>{
                "Connection id=Connection1 type=duct zk_system=3 zk_system_type=1 system=supply\n"
                "  Dimension[Dimensions|mm]=160 0 0\n"
                "  Position=100 250 300\n"
                "  Direction=0 0 1\n"
                "  Normal=1 0 0\n"
                "  Qv_SizingFlow_Limit_Upper_ls=50.00\n"
                "  Qv_SizingFlow_Limit_Lower_ls=30.00\n"
                "  dp_SizingFlow_Limit_Upper_Pa=110.00\n"
                "  dp_SizingFlow_Limit_Lower_Pa=90.00\n"
                "  dp_GivenPressure_Pa=100.00\n"
                "  SoundGeneration[To supply duct|dB]=60 55 50 45 40 35 30 25\n"
                "  SoundAttenuation[To supply duct|dB]=0 0 0 0 0 0 0 0"});
}

// Each connection as "system Dimension" and, when asked, its sizing texts.
std::vector<std::string> Summaries(const ExportedFile& file, bool sizing) {
  // Reduces each described connection to its system name and its dimension. For example, "...
  // system=supply" followed by "Dimension[Dimensions|mm]=160 0 0" gives "supply 160 0 0". The
  // offsets 8 and 25 are the lengths of " system=" and of the dimension prefix.
  std::vector<std::string> out;
  for (const std::string& c : file.connections) {
    const std::size_t system = c.find(" system=") + 8;
    std::string s = c.substr(system, c.find('\n') - system);
    const std::size_t d = c.find("Dimension[Dimensions|mm]=");
    s += " " + c.substr(d + 25, c.find('\n', d) - d - 25);
    if (sizing) {
      // The five sizing values are found by their id endings and appended in this order. An empty
      // value leaves two spaces side by side, as in the outdoor and extract rows below.
      for (const char* id : {"Upper_ls=", "Lower_ls=", "Upper_Pa=", "Lower_Pa=", "Pressure_Pa="}) {
        const std::size_t at = c.find(id);
        s += " " + c.substr(at + std::strlen(id), c.find('\n', at) - at - std::strlen(id));
      }
    }
    out.push_back(s);
  }
  return out;
}

TEST_F(ExportTest, AirHandlingUnitKindsSizesAndWindowsFollowTheParameters) {
  const struct {
    const char* parameters;
    double supplyFlow, extractFlow, supplyPressure, extractPressure;
    std::vector<std::string> connections;
  } cases[] = {
      // P3 = 0 passes point 3 over; P6 is missing and ends the enumeration.
      {"P1=1;P2=4;P3=0;P4=2;P5=3;D=160", 40, 30, 120, 5,
       {"supply 160 0 0 50.00 30.00 130.00 110.00 120.00",
        "outdoor 160 0 0 50.00 30.00   -10.00",
        "extract 160 0 0 40.00 20.00   -10.00",
        "exhaust 160 0 0 40.00 20.00 10.00 0.00 10.00"}},
      // Two supply points share the flow window; 5 counts as supply.
      {"P1=1;P2=5;D=160", 50, 0, 0, 0,
       {"supply 160 0 0 30.00 20.00 10.00 0.00 10.00",
        "supply 160 0 0 30.00 20.00 10.00 0.00 10.00"}},
      {"P1=1;D=160", 5, 0, 0, 0, {"supply 160 0 0 15.00 0.00 10.00 0.00 10.00"}},
      // 6 counts as extract; 7 ends the enumeration although P4 follows.
      // The first point's D is the first pair whose name begins with D.
      {"P1=6;P2=7;P4=1;D1=75;D=200", 0, 0, 0, 0, {"extract 75 0 0 10.00 0.00   -10.00"}},
      // An air handling unit's D1 of 75 stays 75 (points 2 and 4); point 3
      // is missing in the geometry and only passed over; three supply
      // points share the window.
      {"P1=1;P2=1;P3=1;P4=1;D=200;D1=75", 20, 0, 0, 0,
       {"supply 200 0 0 10.00 3.33 10.00 0.00 10.00", "supply 75 0 0 10.00 3.33 10.00 0.00 10.00",
        "supply 75 0 0 10.00 3.33 10.00 0.00 10.00"}},
      {"D=160;P2=1", 0, 0, 0, 0, {}},
      {"P1=1;B=300;H=150", 0, 0, 0, 0, {"supply 300 150 0 10.00 0.00 10.00 0.00 10.00"}},
      // No size ends the enumeration.
      {"P1=1;P2=1;X=1", 0, 0, 0, 0, {}},
  };
  // Each case builds a fresh unit on POINTS, sets only the two flows and two pressures, and
  // compares the summaries. The parameter text is streamed on failure so the failing case can be
  // identified.
  for (const auto& c : cases) {
    auto record = Unit(c.parameters);
    record->SupplyAirflowLs = c.supplyFlow;
    record->ExtractAirflowLs = c.extractFlow;
    record->RPressureDemandSupply_Pa = c.supplyPressure;
    record->RPressureDemandExtract_Pa = c.extractPressure;
    ExportedFile file = Export(record.get());
    EXPECT_EQ(Summaries(file, true), c.connections) << c.parameters;
    // Even a case that yields no connections still writes a Block, because POINTS has geometry.
    EXPECT_TRUE(file.hasBlock) << c.parameters;
  }
}

// The room-side kinds give every present point of POINTS a connection, five in all. Every
// connection is supply: the first takes D, and the rest take D1 when it is given.
TEST_F(ExportTest, RoomSideConnectionsAreSupplyWithSoundFromTheSecondPointOn) {
  const struct {
    const char* parameters;
    std::vector<std::string> connections;
  } cases[] = {
      {"D=125;D1=100", {"supply 125 0 0", "supply 100 0 0", "supply 100 0 0", "supply 100 0 0",
                        "supply 100 0 0"}},
      {"D1=100;D=125", {"supply 100 0 0", "supply 100 0 0", "supply 100 0 0", "supply 100 0 0",
                        "supply 100 0 0"}},
      // A room-side outlet of 75 mm takes a 63 mm duct.
      {"D=125;D1=75", {"supply 125 0 0", "supply 63 0 0", "supply 63 0 0", "supply 63 0 0",
                       "supply 63 0 0"}},
      {"B=300;H=150", {"supply 300 150 0", "supply 300 150 0", "supply 300 150 0",
                       "supply 300 150 0", "supply 300 150 0"}},
      {"D=0;B=300", {}},
  };
  for (const auto& c : cases) {
    auto box = ZeroRecord<DistributionBoxDlgVar>();
    Identify(box.get(), "AXW", "PART", c.parameters);
    // The system 2.9 must be written as zk_system=2, so the selected system is truncated, not
    // rounded. System 2 is among those offered.
    box->VSelectedSystem = 2.9f;
    box->VSelectedSystemType = 0;
    OfferSystems(box.get(), {1, 2});
    const float attenuation[10] = {1, 2, 3, 4, 5, 6, 7, 8.6f, 0, 0};
    // The last band, 8.6, is written as 9, so the attenuation bands are rounded.
    std::memcpy(static_cast<void*>(&box->RSoundAttenuation_dB), attenuation, sizeof(attenuation));
    ExportedFile file = Export(box.get());
    EXPECT_EQ(Summaries(file, false), c.connections) << c.parameters;
    for (std::size_t i = 0; i < file.connections.size(); ++i) {
      const std::string& connection = file.connections[i];
      EXPECT_NE(connection.find("zk_system=2 zk_system_type=0"), std::string::npos);
      EXPECT_EQ(connection.find("Qv_"), std::string::npos);
      EXPECT_EQ(connection.find("SoundGeneration"), std::string::npos);
      // The attenuation text must appear on every connection except the first, and the flow
      // windows and generated sound must not appear on any of them.
      EXPECT_EQ(connection.find("SoundAttenuation[To supply duct|dB]=1 2 3 4 5 6 7 9") !=
                    std::string::npos,
                i > 0)
          << connection;
    }

    // The connection part with the same parameters must give the same connection list, but without
    // any sound text at all.
    auto part = ZeroRecord<ConnectionPartDlgVar>();
    Identify(part.get(), "AXW", "PART", c.parameters);
    file = Export(part.get());
    EXPECT_EQ(Summaries(file, false), c.connections) << c.parameters;
    for (const std::string& connection : file.connections) {
      EXPECT_EQ(connection.find("Sound"), std::string::npos);
    }
  }
}

TEST_F(ExportTest, AirHandlingUnitPropertiesHaveTheirNumberTexts) {
  auto record = Unit("P1=1;D=160");
  record->VSelectedSystemForAHU = 12.0f;
  record->VSelectedSystemTypeForAHU = 0;
  CopyFixedText(record->IEditHeightFromBottom_MM, "2400");
  record->SupplyAirflowLs = 41.666;
  // NULLDOUBLE values are written as empty texts; for example, the extract flow gives an empty
  // ExtractAirFlow.
  record->ExtractAirflowLs = NULLDOUBLE;
  record->RFanspeedSupply = 2.7;
  record->RFanspeedExtract = NULLDOUBLE;
  record->RPressureDemandOutdoor_Pa = 30.4;
  record->RPressureDemandSupply_Pa = 70.3;
  record->RPressureDemandExtract_Pa = 80.5;
  record->RPressureDemandExhaust_Pa = 20;
  record->RSoundGenerationTotal_dB = NULLDOUBLE;
  const float surround[10] = {50, 49.5f, 48, 47, 46, 45, 44, 43, 0, 0};
  std::memcpy(static_cast<void*>(&record->RSoundGenerationSurround_dB), surround, sizeof(surround));
  // SetLanguage returns the language it replaces. Getting 1503 back after the export therefore
  // shows that the export left the caller's language in place.
  TextAPI_SetLanguage(library_->TextHandle, 1503);
  ExportedFile file = Export(record.get());
  EXPECT_EQ(TextAPI_SetLanguage(library_->TextHandle, 1512), 1503) << "language not restored";
  // The expected text shows 41.666 written with two decimals as 41.67, the surround band 49.5
  // rounded to 50, and the height text 2400 taken into IEditHeightAdjustment_MM.
  EXPECT_EQ(file.block,
            "Block id=Block1 zk_system=12 zk_system_type=0 IEditHeightAdjustment_MM=2400\n"
            "  QPDClass=AFA\n"
            "  Description[Description of unit|]=Korrin air handling unit\n"
            "  Name[Name of unit|]=UNIT\n"
            "  SupplySize[Supply size|]=2\n"
            "  ExtractSize[Extract size|]=\n"
            "  SupplyAirFlow[Supply air flow|l/s]=41.67\n"
            "  ExtractAirFlow[Extract  air flow|l/s]=\n"
            "  SupplyPressureDrop[Final pressure drop, supply|Pa]=101\n"
            "  ExtractPressureDrop[Final pressure drop, extract|Pa]=101\n"
            "  SoundTitle[Octave band|]=63 125 250 500 1k k 4k 8k\n"
            "  SoundGeneration[To surroundings|dB]=50 50 48 47 46 45 44 43\n"
            "  SoundSurroundingTotal[To surroundings|dB]=0");
}

TEST_F(ExportTest, AirTerminalDeviceAttributesFollowItsRecord) {
  const struct {
    const char* internet;
    const char* local;
    float orientation;
    const char* family;
    const char* attributes;  // after the common four
    const char* descriptionInfo;
  } cases[] = {
      {"", "/data/Korrin_19d.qpd", 5.0f, "LUMAi-D 125",
       "DatabaseAddress=/data/Korrin_19d.qpd Orientation=RIGHT", "Lumai-D 80mm"},
      {"portal.qpd", "/data/Korrin_19d.qpd", 7.9f, "LUMA-DX", "DatabaseAddress=portal.qpd Orientation=DOWN",
       "Luma-D 80mm"},
      {"", "", 0.0f, "", "DatabaseAddress= Orientation=LEFT", "Luma-D"},
      {"", "", 8.0f, "LUMAI-D", "DatabaseAddress= Orientation=LEFT", "Luma-D"},
      {"", "", 6.0f, "LUMA-D", "DatabaseAddress= Orientation=UP", "Luma-D 80mm"},
  };
  for (const auto& c : cases) {
    auto device = ZeroRecord<AirTerminalDeviceDlgVar>();
    Identify(device.get(), "ASD", "DEVICE", "D=125");
    CopyFixedText(device->ZK_DB_Internet_Name, c.internet);
    CopyFixedText(device->ZK_DB_Local_Name, c.local);
    CopyFixedText(device->FamilyID, c.family);
    CopyFixedText(device->IEditSupply_l_s, "40");
    CopyFixedText(device->IEditUserCode, "R101");
    CopyFixedText(device->IEditHeightAdjustment_MM, "0");
    CopyFixedText(device->deviceNote, "Disc");
    CopyFixedText(device->familyNote, "Ring");
    // The Description info depends on the family text, as the rows give it. An empty family text
    // gets the short form.
    device->ConnectionOrientationLRUDValue = c.orientation;
    device->VSelectedSystem = 1.0f;
    device->VSelectedSystemType = 0;
    OfferSystems(device.get(), {1});
    ExportedFile file = Export(device.get());
    // The attributes come in a fixed order. SupplyAirFlow and UserCode are the edit texts. Note
    // joins deviceNote and familyNote with ", ". Description stays empty because no description is
    // set.
    EXPECT_EQ(file.block,
              std::string("Block id=Block1 zk_system=1 zk_system_type=0 IEditHeightAdjustment_MM=0 ") +
                  c.attributes +
                  " SupplyAirFlow=40 UserCode=R101 QPDClass=ASD Name=DEVICE ClassName=dSupplyType\n"
                  "  Name[Air terminal device|]=DEVICE\n"
                  "  Description[" + c.descriptionInfo + "|]=\n"
                  "  Note[Note|]=Disc, Ring")
        << c.family;
  }
}

TEST_F(ExportTest, ExtractDeviceClassGivesTheExtractClassName) {
  // The model of class AED is that of the supply fixture's product.
  UseProducts(std::string(kModels) +
              R"(, {"class": "AED", "key": "DEVICE", "attributes": {"1525": {"text": "POINTS"}}})");
  auto device = ZeroRecord<AirTerminalDeviceDlgVar>();
  Identify(device.get(), "AED", "DEVICE", "D=125");
  ExportedFile file = Export(device.get());
  EXPECT_NE(file.block.find("QPDClass=AED Name=DEVICE ClassName=dExtractType\n"), std::string::npos)
      << file.block;
}

TEST_F(ExportTest, PartAndBoxJoinTheirTextsAndTheBoxAddsItsAttenuation) {
  const struct {
    const char* device;
    const char* family;
    const char* joined;
  } texts[] = {{"Adapter", "", "Adapter"}, {"Adapter", "Square", "Adapter, Square"}, {"", "", ""}};
  // Description joins the device and family descriptions with ", ", and leaves out the separator
  // when the family text is empty. Note is the family text alone, since only deviceNote is set, to
  // that same text.
  for (const auto& t : texts) {
    auto part = ZeroRecord<ConnectionPartDlgVar>();
    Identify(part.get(), "AXW", "PART", "D=125");
    CopyFixedText(part->deviceDescription, t.device);
    CopyFixedText(part->familyDescription, t.family);
    CopyFixedText(part->deviceNote, t.family);
    CopyFixedText(part->IEditHeightAdjustment_MM, "150");
    // The system 4.5 is written as 4, the same truncation as for the box.
    part->VSelectedSystem = 4.5f;
    part->VSelectedSystemType = 1;
    OfferSystems(part.get(), {4});
    ExportedFile file = Export(part.get());
    EXPECT_EQ(file.block,
              std::string("Block id=Block1 zk_system=4 zk_system_type=1 IEditHeightAdjustment_MM=150\n"
                          "  QPDClass=AXW\n"
                          "  Name[Connection part|]=PART\n"
                          "  Description[Description|]=") +
                  t.joined + "\n  Note[Note|]=" + t.family);
  }

  auto box = ZeroRecord<DistributionBoxDlgVar>();
  // This box has no offered system list and a zero type, and the expected block carries
  // zk_system=0 with zk_system_type=-1.
  Identify(box.get(), "AXW", "PART", "D=160;D1=75");
  CopyFixedText(box->deviceDescription, "Box");
  CopyFixedText(box->deviceNote, "Note");
  CopyFixedText(box->familyNote, "Family note");
  const float attenuation[10] = {10, 11, 12, 13, 14, 15, 16, 17, 0, 0};
  std::memcpy(static_cast<void*>(&box->RSoundAttenuation_dB), attenuation, sizeof(attenuation));
  ExportedFile file = Export(box.get());
  // Unlike the part, the box joins its device and family notes. It adds the octave titles and its
  // own attenuation bands, with an empty info, to the block.
  EXPECT_EQ(file.block,
            "Block id=Block1 zk_system=0 zk_system_type=-1 IEditHeightAdjustment_MM=\n"
            "  QPDClass=AXW\n"
            "  Name[Distribution box|]=PART\n"
            "  Description[Description|]=Box\n"
            "  Note[Note|]=Note, Family note\n"
            "  SoundTitle[Octave band|]=63 125 250 500 1k k 4k 8k\n"
            "  SoundAttenuation[|dB]=10 11 12 13 14 15 16 17");
  // D=160;D1=75 gives five connections. The block's attenuation is repeated on every connection
  // but the first.
  ASSERT_EQ(file.connections.size(), 5u);
  EXPECT_EQ(file.connections[0].find("Sound"), std::string::npos);
  EXPECT_NE(file.connections[1].find("SoundAttenuation[To supply duct|dB]=10 11 12"),
            std::string::npos);
}

TEST_F(ExportTest, ConnectionUnitsComeFromTheTextDatabase) {
  // The German texts of 8011 and 8017 are the same symbols; the units are
  // those of the text database, not written in by the export.
  auto record = Unit("P1=1;D=160");
  ExportedFile file = Export(record.get());
  ASSERT_EQ(file.connections.size(), 1u);
  // The unit texts are read from the text database under the same IDs the export uses, so the
  // check holds whatever the database's texts are.
  const std::string dimension = std::string("Dimension[Dimensions|") +
                                TextAPI_Str(library_->TextHandle, 8017) + "]=160 0 0";
  EXPECT_NE(file.connections[0].find(dimension), std::string::npos);
  EXPECT_NE(file.connections[0].find(std::string("|") + TextAPI_Str(library_->TextHandle, 8011) +
                                     "]=0 0 0 0 0 0 0 0"),
            std::string::npos);
}

// Each tracked allocation of an export fails in turn: the model's give -5,
// the geometry text's gives -2 with its report; none writes a file or
// leaves a block behind.
TEST_F(ExportTest, FailedAllocationsWriteNothingAndLeakNothing) {
  auto record = Unit("P1=1;D=160");
  // The tracked block count before any attempt is the baseline; every failed attempt must return
  // to it exactly.
  const std::size_t before = MT_LiveBlocks();
  int textFailures = 0;
  long n = 1;
  for (; n < 200; ++n) {
    ReportCapture capture;
    // The n-th tracked allocation fails and 0 turns the failure off. It is reset at once after the
    // call, so the test's own allocations run normally.
    MT_FailAfter(n);
    const int result = library_->ExportToACAD(path_.c_str(), record.get());
    MT_FailAfter(0);
    EXPECT_EQ(MT_LiveBlocks(), before) << "allocation " << n;
    // The first n that lets the export finish ends the loop. The bound of 200 keeps a run from
    // looping forever if the export never succeeds.
    if (result == 0) break;
    EXPECT_FALSE(PathExists(path_)) << "allocation " << n;
    if (result == -2) {
      ++textFailures;
      // 45 nodes of 28 bytes: twice their bytes and two.
      EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError,
                                       "C_BLDll2::ExportToACAD can not allocate 2522 bytes",
                                       "Dialogs\\ExportToACAD", "C_BLDll2::ExportToACAD"));
    } else {
      EXPECT_EQ(result, -5) << "allocation " << n;
    }
  }
  EXPECT_LT(n, 200);
  // Exactly one of the failing allocations is the geometry text's, 2 * 45 * 28 + 2 = 2522 bytes;
  // all the others must give -5.
  EXPECT_EQ(textFailures, 1);
}

// The example of docs/export-format.md is this export's file: a unit whose
// model is one connection point.
TEST_F(ExportTest, DocumentedExampleIsTheProgramsOutput) {
  auto record = ZeroRecord<DlgVar>();
  // The product on SPIGOT has one connection point, so the documented example stays short.
  Identify(record.get(), "AFA", "KORRIN DEMO", "P1=1;D=160");
  DuctworkSystem entry;
  std::memset(&entry, 0, sizeof(entry));
  entry.ID = 1;
  entry.TypeID = 0;
  CopyFixedText(entry.Name, "SUP-01 Supply air");
  record->DuctworkSystems.push_back(entry);
  record->VSelectedSystemForAHU = 1.0f;
  record->VSelectedSupplyDuct = 1.0f;
  CopyFixedText(record->IEditHeightFromBottom_MM, "2400");
  record->SupplyAirflowLs = 150;
  record->ExtractAirflowLs = 140;
  record->RPressureDemandSupply_Pa = 100;
  record->RFanspeedSupply = 62.4;
  record->RFanspeedExtract = 58.9;
  record->RSoundGenerationTotal_dB = 51.3;
  const float supply[10] = {61.2f, 58, 55.5f, 50, 47, 43, 38, 31, 0, 0};
  std::memcpy(static_cast<void*>(&record->RSoundGenerationSupply_dB), supply, sizeof(supply));
  std::memcpy(static_cast<void*>(&record->RSoundGenerationSurround_dB), supply, sizeof(supply));
  ASSERT_EQ(library_->ExportToACAD(path_.c_str(), record.get()), 0);
  const std::string file = ReadFile(path_);
  const std::string manual = ReadFile(std::string(KORRIN_SOURCE_DIR) + "/docs/export-format.md");
  // The example sits between this marker and the next code fence. The whole file is compared byte
  // for byte, so any change to the format must also change the manual.
  const std::string begin = "<!-- example -->\n```xml\n";
  const std::size_t at = manual.find(begin);
  ASSERT_NE(at, std::string::npos);
  const std::size_t end = manual.find("```", at + begin.size());
  EXPECT_EQ(manual.substr(at + begin.size(), end - at - begin.size()), file);
}

// A save that fails leaves the earlier file as it was and no temporary file
// behind, and the failure reaches the caller as an exception of the XML
// layer.
TEST_F(ExportTest, FailedSaveLeavesTheEarlierFileUnchanged) {
  auto record = Unit("P1=1;D=160");
  const std::string missing = directory_ + "/no such directory/product.xml";
  // A path inside a directory that does not exist throws the XML layer's exception, and the
  // directory must not be created on the way.
  EXPECT_THROW(library_->ExportToACAD(missing.c_str(), record.get()), xml::Exception);
  EXPECT_FALSE(PathExists(directory_ + "/no such directory"));

  // No space: the file size limit stops the write part-way.
  WriteFile(path_, "earlier");
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  // Writing past 100 bytes must fail. SIGXFSZ would otherwise end the process, so it is ignored
  // while the limit holds.
  small.rlim_cur = 100;
  void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool threw = false;
  try {
    library_->ExportToACAD(path_.c_str(), record.get());
  } catch (const xml::Exception& e) {
    threw = true;
    // The exception's message must name the target file.
    EXPECT_NE(std::string(e.what()).find(path_), std::string::npos) << e.what();
  }
  // The limit is restored before the signal, so no write can exceed it while the signal is no
  // longer ignored.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_TRUE(threw);
  // The earlier file keeps its text, and no temporary file is left beside it.
  EXPECT_EQ(ReadFile(path_), "earlier");
  EXPECT_EQ(DirectoryEntries(directory_), std::vector<std::string>{"product.xml"});
}

}  // namespace
}  // namespace korrin_test
