// The results list of the air handling unit (slot 27): every line of a
// complete list, the fan settings of the three model groups, the notes and
// warnings, the values stored in the record, the refusals, and a demo unit
// worked out independently.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Bl/AhuCalculation.h"
#include "Bl/FixedText.h"
#include "Bl/PackedField.h"
#include "PressureLib/FlowData.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/Strings.h"
#include "UtilityLib/TextAPI.h"
#include "bl/AhuProductJson.h"
#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"

namespace {

using korrin_test::DuctSizeAttribute;
using korrin_test::FamilyRecord;
using korrin_test::FanCurveAttribute;
using korrin_test::FanPoint;
using korrin_test::FanStep;
using korrin_test::JoinRecords;
using korrin_test::Levels;
using korrin_test::ReportCapture;
using korrin_test::RisingSteps;
using korrin_test::SoundDescriptionAttribute;
using korrin_test::SoundTableAttribute;
using korrin_test::StepPoints;
using korrin_test::TextAttribute;
using korrin_test::UnitRecord;

const char kFamily[] = "FAM";
const int kSpectrum = 10;

// A copy of a packed record member: expectations take their arguments by
// reference, which a misaligned member cannot bind.
template <typename T>
T Stored(T value) {
  return value;
}

struct Spectrum {
  float levels[kSpectrum];
};

// What a unit of the fixture database carries.
struct UnitData {
  std::string id;
  std::vector<FanPoint> supplyCurve;
  std::vector<FanPoint> extractCurve;
  std::string params = "TYP=R;D=160;";
  bool withSound = true;
  double soundSpeed = 40;  // fan speed of the sound table elements
};

// Kind-12 sound tables of two elements, all bands of an element alike in
// both, so the interpolated levels are the table's own.
std::string SoundTable(int number, int base, double speed) {
  return SoundTableAttribute(
      number, {{50, 100, Levels(base, 1), speed}, {200, 100, Levels(base, 1), speed}});
}

const int kSupplyBase = 60, kOutdoorBase = 50, kExtractBase = 55, kExhaustBase = 45;

std::string UnitJson(const UnitData& unit) {
  std::vector<std::string> attributes = {TextAttribute(1507, unit.params)};
  if (!unit.supplyCurve.empty()) {
    attributes.push_back(FanCurveAttribute(1679, unit.supplyCurve));
    attributes.push_back(FanCurveAttribute(1681, unit.supplyCurve));
  }
  if (!unit.extractCurve.empty()) {
    attributes.push_back(FanCurveAttribute(1680, unit.extractCurve));
    attributes.push_back(FanCurveAttribute(1682, unit.extractCurve));
  }
  if (unit.withSound) {
    attributes.push_back(SoundDescriptionAttribute(12, 0, 50, 200));
    attributes.push_back(DuctSizeAttribute(0, 160, 0));
    attributes.push_back(SoundTable(1683, kSupplyBase, unit.soundSpeed));
    attributes.push_back(SoundTable(1685, kOutdoorBase, unit.soundSpeed));
    attributes.push_back(SoundTable(1684, kExtractBase, unit.soundSpeed));
    attributes.push_back(SoundTable(1686, kExhaustBase, unit.soundSpeed));
  }
  return UnitRecord(unit.id, attributes);
}

// Supply: 300 - q at step 0 (fan speed 40, 4 V), 100 Pa more per step.
// Extract: 320 - q at step 0 (fan speed 40, 3 V).
std::vector<FanPoint> SupplyCurve() { return StepPoints(RisingSteps(4, 300, 40, 4)); }
std::vector<FanPoint> ExtractCurve() { return StepPoints(RisingSteps(4, 320, 40, 3)); }

class ResultsTest : public korrin_test::LibraryRecordTest {
 protected:
  // The family kFamily with the unit as its only member, chosen in the unit
  // type list. The family note goes into the family record; a device note
  // into the record the item's product key names.
  void UseUnit(const UnitData& unit, const std::string& familyNote = "",
               const std::string& deviceNote = "") {
    std::vector<std::string> records = {
        FamilyRecord(kFamily, {unit.id},
                     familyNote.empty()
                         ? std::vector<std::string>()
                         : std::vector<std::string>{TextAttribute(1502, familyNote)}),
        UnitJson(unit)};
    // The device note comes from the record the product key names.
    std::string productKey = kFamily;
    if (!deviceNote.empty()) {
      productKey = "PRODUCT";
      records.push_back(UnitRecord(productKey, {TextAttribute(1502, deviceNote)}));
    }
    CopyFixedText(record_->ProductKey, productKey.c_str());
    UseProducts(JoinRecords(records));
    auto list = KORRIN_PACKED_FIELD(record_.get(), UnitTypeList);
    library_->FreeComboListData(list.get());
    library_->InsertComboListDataItem(list.get(), 1, -1, kFamily, kFamily, productKey.c_str(), "");
    record_->VSelectedUnitType = 1;
  }

  void Enter(const char* supplyFlow, const char* extractFlow, const char* supplyAir,
             const char* outdoorAir, const char* extractAir, const char* exhaustAir) {
    CopyFixedText(record_->IEditSupply_LS, supplyFlow);
    CopyFixedText(record_->IEditExtract_LS, extractFlow);
    CopyFixedText(record_->IEditSupplyAir_PA, supplyAir);
    CopyFixedText(record_->IEditOutdoorAir_PA, outdoorAir);
    CopyFixedText(record_->IEditExtractAir_PA, extractAir);
    CopyFixedText(record_->IEditExhaustAir_PA, exhaustAir);
  }

  // Runs GetResults on the record's own list and returns the lines, checking
  // that the values number them 1, 2, 3 …
  std::vector<std::string> Results(int expectedResult = 0) {
    auto list = KORRIN_PACKED_FIELD(record_.get(), ResultsList);
    EXPECT_EQ(expectedResult, library_->GetResults(list.get(), record_.get()));
    std::vector<std::string> lines;
    for (ComboListData* item = list.value(); item != nullptr && item->Value != NULLFLOAT; ++item) {
      EXPECT_EQ(static_cast<float>(lines.size() + 1), item->Value);
      lines.push_back(FixedFieldText(item->Text));
    }
    return lines;
  }

  Spectrum Read(const float (*field)[kSpectrum]) {
    Spectrum spectrum;
    std::memcpy(spectrum.levels, field, sizeof(spectrum.levels));
    return spectrum;
  }

  void Write(float (*field)[kSpectrum], float value) {
    float values[kSpectrum];
    for (float& v : values) v = value;
    std::memcpy(field, values, sizeof(values));
  }

  std::string Title() { return TextAPI_Str(library_->TextHandle, 10069); }
};

std::string GenerationLine(int base) {
  char line[256];
  std::snprintf(line, sizeof(line),
                "\tGeneration (dB) \t\t\t%3d\t%3d\t%3d\t%3d\t%3d\t%3d\t%3d\t%3d ", base, base + 1,
                base + 2, base + 3, base + 4, base + 5, base + 6, base + 7);
  return line;
}

TEST_F(ResultsTest, CompleteListWithoutNotesOrWarnings) {
  UseUnit({"KORRIN 410 QV R", SupplyCurve(), ExtractCurve()});
  // Supply: 120 l/s, 180 Pa available at step 0, 50 Pa outdoor side.
  // Extract: 90.5 l/s, 229.5 Pa available at step 0, 40 Pa exhaust side.
  Enter("120", "90.5", "100", "50", "80", "40");
  const std::vector<std::string> lines = Results();
  ASSERT_FALSE(Title().empty());
  const std::string sound = "\tSound (Hz) \t\t\t63\t125\t250\t500\t1k\t2k\t4k\t8k";
  const std::vector<std::string> expected = {
      "   " + Title() + " \t\t\t\t\t",
      "\tDescription \t\t\tKORRIN 410 QV R, fan speed 40% / 40%",
      " ",
      "\tSupply connection",
      "\tAir flow (l/s) \t\t\t120.00",
      "\tPressure demand (Pa) \t\t130.00",
      "\tSize (mm) \t\t\t160",
      sound,
      GenerationLine(kSupplyBase),
      " ",
      "\tOutdoor connection",
      "\tAir flow (l/s) \t\t\t120.00",
      "\tPressure demand (Pa) \t\t50.00",
      "\tSize (mm) \t\t\t160",
      sound,
      GenerationLine(kOutdoorBase),
      " ",
      "\tExtract connection",
      "\tAir flow (l/s) \t\t\t90.50",
      "\tPressure demand (Pa) \t\t189.50",
      "\tSize (mm) \t\t\t160",
      sound,
      GenerationLine(kExtractBase),
      " ",
      "\tExhaust connection",
      "\tAir flow (l/s) \t\t\t90.50",
      "\tPressure demand (Pa) \t\t40.00",
      "\tSize (mm) \t\t\t160",
      sound,
      GenerationLine(kExhaustBase),
      " ",
  };
  ASSERT_EQ(31u, lines.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], lines[i]) << i + 1;

  // The record keeps the operation point and the spectra.
  EXPECT_EQ(120, Stored(record_->SupplyAirflowLs));
  EXPECT_EQ(90.5, Stored(record_->ExtractAirflowLs));
  EXPECT_NEAR(130, record_->RPressureDemandSupply_Pa, 0.01);
  EXPECT_EQ(50, Stored(record_->RPressureDemandOutdoor_Pa));
  EXPECT_NEAR(189.5, record_->RPressureDemandExtract_Pa, 0.01);
  EXPECT_EQ(40, Stored(record_->RPressureDemandExhaust_Pa));
  EXPECT_EQ(40, Stored(record_->RFanspeedSupply));
  EXPECT_EQ(40, Stored(record_->RFanspeedExtract));
  EXPECT_EQ(4, Stored(record_->RVoltageSupply));
  EXPECT_EQ(3, Stored(record_->RVoltageExtract));
  const Spectrum supply = Read(&record_->RSoundGenerationSupply_dB);
  const Spectrum surroundings = Read(&record_->RSoundGenerationSurround_dB);
  for (int k = 0; k < 8; ++k) {
    EXPECT_NEAR(kSupplyBase + k, supply.levels[k], 1e-3);
    EXPECT_GT(surroundings.levels[k], supply.levels[k]);
  }
  EXPECT_GT(Stored(record_->RSoundGenerationTotal_dB), 0);
}

struct FanTextCase {
  const char* id;
  double supplySpeed, extractSpeed, supplyVoltage, extractVoltage;
  const char* ending;  // of the description line
};

TEST_F(ResultsTest, FanSettingsShownByModelGroup) {
  const FanTextCase cases[] = {
      {"KORRIN 410 QV L", 60, 55, 6, 5, ", fan speed 60% / 55%"},
      {"KORRIN 455 QV R", 4.5, 4, 6, 5, ", fan speed 4.5% / 4%"},
      {"KORRIN 415 QC R", 7.5, 6, 7.5, 6, ", fan speed 7.5V / 6V"},
      {"KORRIN 430 EC R", 3, 3, 7, 6, ", fan speed 3 / 3, voltage 7V / 6V"},
      {"KORRIN 430 EC L", 4, 4.5, -1, 6, ", fan speed 4 / 4.5, voltage N/A  V / 6V"},
      // Groups go by the whole ID.
      {"KORRIN 410 QV R EH", 60, 55, 6, 5, ", fan speed 60 / 55, voltage 6V / 5V"},
  };
  for (const FanTextCase& c : cases) {
    SCOPED_TRACE(c.id);
    UnitData unit{c.id, StepPoints({FanStep{300, 150, c.supplySpeed, c.supplyVoltage}}),
                  StepPoints({FanStep{300, 150, c.extractSpeed, c.extractVoltage}})};
    unit.withSound = false;
    UseUnit(unit);
    Enter("100", "100", "", "", "", "");
    const std::vector<std::string> lines = Results();
    ASSERT_EQ(31u, lines.size());
    EXPECT_EQ(std::string("\tDescription \t\t\t") + c.id + c.ending, lines[1]);
  }
}

TEST_F(ResultsTest, NotesContinueTheDescription) {
  UseUnit({"KORRIN 410 QV R", SupplyCurve(), ExtractCurve()}, "Family note.", "Device note.");
  Enter("100", "100", "", "", "", "");
  const std::vector<std::string> lines = Results();
  ASSERT_EQ(33u, lines.size());
  EXPECT_EQ("\tDescription \t\t\tKORRIN 410 QV R, fan speed 40% / 40%, ", lines[1]);
  EXPECT_EQ("\t\t\t\t\tFamily note., ", lines[2]);
  EXPECT_EQ("\t\t\t\t\tDevice note.", lines[3]);
  EXPECT_EQ(" ", lines[4]);
  EXPECT_EQ("\tSupply connection", lines[5]);

  // The device note alone.
  UseUnit({"KORRIN 410 QV R", SupplyCurve(), ExtractCurve()}, "", "Device note.");
  const std::vector<std::string> one = Results();
  ASSERT_EQ(32u, one.size());
  EXPECT_EQ("\tDescription \t\t\tKORRIN 410 QV R, fan speed 40% / 40%, ", one[1]);
  EXPECT_EQ("\t\t\t\t\tDevice note.", one[2]);
}

struct WarningCase {
  const char* name;
  const char* outdoorAir;
  const char* exhaustAir;
  std::vector<std::string> warnings;
};

TEST_F(ResultsTest, OperationPointsOutsideTheCurvesAreWarned) {
  // At 100 l/s no supply step gives more than 500 Pa, no extract step more
  // than 520 Pa.
  const WarningCase cases[] = {
      {"extract only", "50", "900", {"\t\tExtract operation point out of range!"}},
      {"supply only", "900", "50", {"\t\tSupply operation point out of range!"}},
      {"both",
       "900",
       "900",
       {"\t\tSupply operation point out of range!", "\t\tExtract operation point out of range!"}},
  };
  UseUnit({"KORRIN 410 QV R", SupplyCurve(), ExtractCurve()});
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.name);
    Enter("100", "100", "", c.outdoorAir, "", c.exhaustAir);
    const std::vector<std::string> lines = Results();
    ASSERT_EQ(31u + 2 + c.warnings.size(), lines.size());
    EXPECT_EQ(" ", lines[2]);
    EXPECT_EQ("\tN.B.!", lines[3]);
    for (std::size_t i = 0; i < c.warnings.size(); ++i) EXPECT_EQ(c.warnings[i], lines[4 + i]);
    EXPECT_EQ(" ", lines[4 + c.warnings.size()]);
    EXPECT_EQ("\tSupply connection", lines[5 + c.warnings.size()]);
  }
}

TEST_F(ResultsTest, WithoutOperationPointEveryValueIsNotAvailable) {
  struct {
    const char* name;
    UnitData unit;
    const char* extractFlow;
  } const cases[] = {
      {"no extract flow", {"KORRIN 410 QV R", SupplyCurve(), ExtractCurve(), "TYP=R;"}, ""},
      {"no fan curves", {"KORRIN 410 QV R", {}, {}, "TYP=R;"}, "100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseUnit(c.unit);
    Enter("120", c.extractFlow, "100", "50", "80", "40");
    record_->RFanspeedSupply = 5;
    Write(&record_->RSoundGenerationSupply_dB, 9);
    Write(&record_->RSoundGenerationSurround_dB, 9);
    record_->RSoundGenerationTotal_dB = 9;

    const std::vector<std::string> lines = Results();
    ASSERT_EQ(31u, lines.size());
    EXPECT_EQ("\tDescription \t\t\tKORRIN 410 QV R, fan speed N/A% / N/A%", lines[1]);
    EXPECT_EQ("\tAir flow (l/s) \t\t\t120.00", lines[4]);
    EXPECT_EQ("\tPressure demand (Pa) \t\tN/A", lines[5]);
    EXPECT_EQ("\tSize (mm) \t\t\t -1", lines[6]);  // no D parameter
    EXPECT_EQ("\tGeneration (dB) \t\t\t  0\t  0\t  0\t  0\t  0\t  0\t  0\t  0 ", lines[8]);
    EXPECT_EQ(std::string("\tAir flow (l/s) \t\t\t") + (c.extractFlow[0] ? "100.00" : "N/A"),
              lines[18]);
    EXPECT_EQ("\tPressure demand (Pa) \t\tN/A", lines[26]);

    EXPECT_EQ(-1, Stored(record_->RPressureDemandSupply_Pa));
    EXPECT_EQ(-1, Stored(record_->RPressureDemandExhaust_Pa));
    EXPECT_EQ(-1, Stored(record_->RFanspeedSupply));
    EXPECT_EQ(-1, Stored(record_->RVoltageExtract));
    EXPECT_EQ(0, Read(&record_->RSoundGenerationSupply_dB).levels[0]);
    // The sound calculation did not run: the sum and total stay.
    EXPECT_EQ(9, Read(&record_->RSoundGenerationSurround_dB).levels[0]);
    EXPECT_EQ(9, Stored(record_->RSoundGenerationTotal_dB));
  }
}

TEST_F(ResultsTest, WithoutFamilyTheListIsEmpty) {
  UseUnit({"KORRIN 410 QV R", SupplyCurve(), ExtractCurve()});
  {
    auto list = KORRIN_PACKED_FIELD(record_.get(), UnitTypeList);
    library_->FreeComboListData(list.get());
  }
  {
    auto results = KORRIN_PACKED_FIELD(record_.get(), ResultsList);
    library_->InsertComboListDataItem(results.get(), 1, 0, "old line");
  }
  Enter("100", "100", "", "", "", "");
  record_->RFanspeedSupply = 5;
  EXPECT_TRUE(Results().empty());
  EXPECT_EQ(nullptr, Stored(record_->ResultsList));
  EXPECT_EQ(5, Stored(record_->RFanspeedSupply));
}

TEST_F(ResultsTest, NullArgumentsAreReported) {
  ComboListData* list = nullptr;
  const struct {
    ComboListData** list;
    DlgVar* record;
    const char* message;
  } cases[] = {
      {nullptr, record_.get(), "combo==NULL"},
      {&list, nullptr, "dlgVar==NULL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ReportCapture capture(PDebug::kBreakBit);
    EXPECT_EQ(-1, library_->GetResults(c.list, c.record));
    ASSERT_EQ(1u, capture.reports().size());
    const PDebugReport& report = capture.reports()[0];
    EXPECT_EQ(PDebugReport::kError, report.kind);
    EXPECT_EQ(c.message, report.message);
    EXPECT_EQ("Bl\\ComboListGetData", report.source);
    EXPECT_EQ("C_BLDll2::GetResults", report.function);
    EXPECT_EQ(1, capture.DebugBreaks());
  }
}

// --- A demo unit worked out here ---

// The parabola through three points, in double precision (Lagrange form).
double ParabolaAt(const float* flows, const float* pressures, double q) {
  double value = 0;
  for (int i = 0; i < 3; ++i) {
    double term = pressures[i];
    for (int j = 0; j < 3; ++j) {
      if (j != i) term *= (q - flows[j]) / (flows[i] - flows[j]);
    }
    value += term;
  }
  return value;
}

// One fan of the demo unit, read from its curve attribute.
struct DemoFan {
  int steps = 0;
  float flow[24], pressure[24], speed[24], voltage[24];

  DemoFan(int16_t database, const char* unit, int attribute) {
    float raw[24 * 4];
    int16_t count = 0;
    pdb_read_attribute(database, "AFA", unit, attribute, &count, raw, sizeof(raw));
    steps = std::min(count / 3, 8);
    for (int i = 0; i < 3 * steps; ++i) {
      flow[i] = raw[4 * i];
      pressure[i] = raw[4 * i + 1];
      speed[i] = raw[4 * i + 2];
      voltage[i] = raw[4 * i + 3];
    }
  }
  double Available(int step, double q) const {
    return ParabolaAt(flow + 3 * step, pressure + 3 * step, q);
  }
  // The step of the flow and required pressure, and the last candidate
  // (both -1 when none).
  void Search(double q, double required, int* found, int* last) const {
    *found = -1;
    *last = -1;
    for (int j = 0; j < steps && *found < 0; ++j) {
      const float start = flow[3 * (j == 0 ? 0 : j - 1)];
      const float end = flow[3 * j + 2];
      if (!((start < q && q <= end) || (j == 0 && end > q))) continue;
      *last = j;
      if (required - 2.0 <= Available(j, q)) *found = j;
    }
  }
};

// One element of a raw sound table as the database holds it: flow (l/s),
// total pressure (Pa), eight band levels (dB), fan speed.
struct RawSoundPoint {
  float flow, pressure;
  uint8_t levels[8];
  float fanSpeed;
};
static_assert(sizeof(RawSoundPoint) == 20, "a sound table element is 20 bytes");

std::vector<RawSoundPoint> ReadSoundTable(int16_t database, const char* unit, int attribute) {
  std::vector<RawSoundPoint> points(64);
  int16_t count = 0;
  pdb_read_attribute(database, "AFA", unit, attribute, &count, points.data(),
                     static_cast<int>(points.size() * sizeof(RawSoundPoint)));
  points.resize(static_cast<std::size_t>(std::max<int16_t>(count, 0)));
  return points;
}

// The straight line through (x1, y1) and (x2, y2) over log10 x.
double LogLine(double x1, double x2, double x, double y1, double y2) {
  return y1 + (y2 - y1) * (std::log10(x) - std::log10(x1)) / (std::log10(x2) - std::log10(x1));
}

// The spectrum of a connection with fixed-flow sound data (two measured
// flows per fan speed, each at two pressures), recomputed from the raw
// table: the fan speed's group picks the two flows; at each, the levels at
// pressure p along its two points; between the flows on a log axis; a
// fan-law correction of 30 log10 for a pressure outside the measured range.
std::vector<double> FixedFlowSpectrum(const std::vector<RawSoundPoint>& table, float fanSpeed,
                                      double q, double p) {
  int first = -1, last = -1;
  for (int i = 0; i < static_cast<int>(table.size()); ++i) {
    if (table[i].fanSpeed != fanSpeed) continue;
    if (first < 0) first = i;
    last = i;
  }
  EXPECT_LT(first, last);
  const int group = first / (last - first + 1);
  const double flows[2] = {table[4 * group].flow, table[4 * group + 2].flow};

  // The pressure range at q, by the pressure library's rules.
  QpcaFlowData set = {};
  for (std::size_t i = 0; i < table.size(); ++i) {
    QpcaPoint point{};
    std::memcpy(&point, &table[i], sizeof(point));
    SetFlowDataPoint(&set, static_cast<int>(i), point);
  }
  SetFlowDataPointCount(&set, static_cast<int>(table.size()));
  float minimum = 0, maximum = 0;
  qpca_minmaxdptot(&set, static_cast<float>(q), &minimum, &maximum);
  double correction = 0;
  if (p < minimum) {
    correction = 30 * (std::log10(p) - std::log10(minimum));
    p = minimum;
  } else if (p > maximum) {
    correction = 30 * (std::log10(p) - std::log10(maximum));
    p = maximum;
  }

  std::vector<double> levels(8);
  for (int k = 0; k < 8; ++k) {
    double atFlow[2];
    for (int f = 0; f < 2; ++f) {
      const RawSoundPoint& low = table[4 * group + 2 * f];
      const RawSoundPoint& high = table[4 * group + 2 * f + 1];
      atFlow[f] = std::min(99.0, LogLine(low.pressure, high.pressure, p, low.levels[k],
                                         high.levels[k]));
    }
    levels[k] = std::clamp(LogLine(flows[0], flows[1], q, atFlow[0], atFlow[1]) + correction,
                           0.0, 99.0);
  }
  return levels;
}

TEST_F(ResultsTest, DemoUnitAgreesWithAnIndependentCalculation) {
  UseDemoDatabase();
  const char kDemoFamily[] = "KORRIN 415 QV";
  // The base unit: no heater, no silencer, right-hand inspection side.
  const char kDemoUnit[] = "KORRIN 415 QV R";
  {
    auto list = KORRIN_PACKED_FIELD(record_.get(), UnitTypeList);
    library_->InsertComboListDataItem(list.get(), 1, -1, kDemoFamily, kDemoFamily, kDemoFamily, "");
  }
  record_->VSelectedUnitType = 1;
  record_->VSelectedPreHeater = 10039;
  record_->VSelectedAfterHeater = 10039;
  record_->VSelectedSilencer = 10047;
  record_->VSelectedInspectionSide = 10030;
  // The supply fan needs a higher step than the extract fan.
  Enter("150", "100", "120", "60", "60", "40");
  const std::vector<std::string> lines = Results();
  ASSERT_EQ(kDemoUnit, FixedFieldText(record_->ID));

  const int16_t database = library_->DatabaseHandle;
  const DemoFan supply(database, kDemoUnit, 1679);
  const DemoFan extract(database, kDemoUnit, 1680);
  ASSERT_GT(supply.steps, 0);
  ASSERT_GT(extract.steps, 0);
  int supplyFound, supplyLast, extractFound, extractLast;
  supply.Search(150, 180, &supplyFound, &supplyLast);
  extract.Search(100, 100, &extractFound, &extractLast);
  ASSERT_GE(supplyFound, 0);
  ASSERT_GE(extractFound, 0);
  ASSERT_NE(supplyFound, extractFound) << "the case should move one fan";
  const int step = std::max(supplyFound, extractFound);

  EXPECT_NEAR(supply.Available(step, 150) - 60, record_->RPressureDemandSupply_Pa, 0.01);
  EXPECT_EQ(60, Stored(record_->RPressureDemandOutdoor_Pa));
  EXPECT_NEAR(extract.Available(step, 100) - 40, record_->RPressureDemandExtract_Pa, 0.01);
  EXPECT_EQ(40, Stored(record_->RPressureDemandExhaust_Pa));
  EXPECT_EQ(supply.speed[3 * step], Stored(record_->RFanspeedSupply));
  EXPECT_EQ(extract.speed[3 * step], Stored(record_->RFanspeedExtract));
  EXPECT_EQ(supply.voltage[3 * step], Stored(record_->RVoltageSupply));
  EXPECT_EQ(extract.voltage[3 * step], Stored(record_->RVoltageExtract));

  // The supply connection's spectrum, from the raw sound table.
  const Spectrum supplySound = Read(&record_->RSoundGenerationSupply_dB);
  const std::vector<double> expectedSupply = FixedFlowSpectrum(
      ReadSoundTable(database, kDemoUnit, 1683), Stored(record_->RFanspeedSupply), 150,
      static_cast<float>(record_->RPressureDemandSupply_Pa) +
          static_cast<float>(record_->RPressureDemandOutdoor_Pa));
  for (int k = 0; k < 8; ++k) {
    EXPECT_NEAR(expectedSupply[k], supplySound.levels[k], 1e-4) << "supply band " << k;
  }
  for (int k = 8; k < kSpectrum; ++k) EXPECT_EQ(0, supplySound.levels[k]);

  // The sum of the four connections and its A-weighted total.
  const Spectrum connections[4] = {
      Read(&record_->RSoundGenerationOutdoor_dB), Read(&record_->RSoundGenerationSupply_dB),
      Read(&record_->RSoundGenerationExtract_dB), Read(&record_->RSoundGenerationExhaust_dB)};
  const Spectrum surroundings = Read(&record_->RSoundGenerationSurround_dB);
  const double aWeighting[8] = {-26.2, -16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1};
  double weighted = 0;
  for (int k = 0; k < 8; ++k) {
    double energy = 0;
    for (const Spectrum& connection : connections) {
      ASSERT_GT(connection.levels[k], 0) << "band " << k;
      energy += std::pow(10.0, connection.levels[k] / 10.0);
    }
    EXPECT_NEAR(10 * std::log10(energy), surroundings.levels[k], 1e-3) << "band " << k;
    weighted += std::pow(10.0, (10 * std::log10(energy) + aWeighting[k]) / 10.0);
  }
  EXPECT_NEAR(10 * std::log10(weighted), record_->RSoundGenerationTotal_dB, 1e-2);

  // The list shows the same; the family's note follows the description.
  const std::string note = FixedFieldText(record_->familyNote);
  ASSERT_FALSE(note.empty());
  ASSERT_EQ(32u, lines.size());
  char speeds[64];
  std::snprintf(speeds, sizeof(speeds), ", fan speed %.0f%% / %.0f%%, ", supply.speed[3 * step],
                extract.speed[3 * step]);
  EXPECT_EQ(std::string("\tDescription \t\t\t") + kDemoUnit + speeds, lines[1]);
  EXPECT_EQ("\t\t\t\t\t" + note, lines[2]);
  EXPECT_EQ("\tSize (mm) \t\t\t200", lines[7]);
}

}  // namespace
