// The fan curves and sound data of the demo database: every member unit has
// fan steps that cover its operating limits, sound tables grouped by the
// steps' fan speeds, a sound description and a duct size, and the data each
// sound data kind's calculation brackets in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PressureLib/FlowData.h"
#include "PressureTestSupport.h"
#include "support/DemoProductDatabase.h"

namespace {

// Four floats, 16 bytes: the element size Curve checks before copying attribute bytes into this
// layout.
struct FanPoint {
  float flow, pressure, speed, voltage;
};

// Offsets 0, 4, 8 and 16 give 20 bytes with no padding, matching the element size Table checks.
struct SoundElement {
  float flow, pressure;
  uint8_t levels[8];
  float speed;
};

struct Limits {
  float minFlow = 0, maxFlow = 0, minPressure = 0, maxPressure = 0;
};

const int kSupplyCurve = 1679, kExtractCurve = 1680;
// Every curve is checked against the supply curve, so all four must hold the same number of steps.
const int kCurves[] = {1679, 1681, 1680, 1682};
const int kSoundTables[] = {1683, 1684, 1685, 1686};

class DemoSoundDataTest : public korrin_test::DemoDatabaseTest {
 protected:
  void SetUp() override {
    DemoDatabaseTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from it, so this stops the scan from running
    // on a database that did not open.
    if (HasFatalFailure()) return;
    units_ = MemberUnits();
    // At least 30 units, so a scan that found nothing cannot let every loop below pass without
    // checking anything.
    ASSERT_GE(units_.size(), 30u);
  }

  // Collects the members of every "AFA" family record, not the family keys themselves; a unit
  // listed in two families appears twice. The begin, rewind and end calls bracket the record walk.
  std::vector<std::string> MemberUnits() {
    std::vector<std::string> units;
    pdb_begin_scan(handle_);
    pdb_rewind_scan(handle_);
    for (PdbRecord* r = pdb_first_record(handle_); r != nullptr; r = pdb_next_record(handle_, r)) {
      char cls[8], key[32];
      pdb_get_record_id(handle_, r, cls, sizeof cls, key, sizeof key);
      std::vector<std::string> members;
      if (std::strcmp(cls, "AFA") == 0 &&
          pdb_get_family_members(handle_, "AFA", key, &members) > 0) {
        units.insert(units.end(), members.begin(), members.end());
      }
    }
    pdb_end_scan(handle_);
    return units;
  }

  PdbRecord* Record(const std::string& unit) {
    return pdb_find_record(handle_, "AFA", unit.c_str(), 0);
  }

  // The elements of a struct attribute of the expected element size.
  template <typename T>
  std::vector<T> Elements(const std::string& unit, int number, int elementSize) {
    PdbRecord* record = Record(unit);
    PdbType type = kPdbText;
    int size = 0;
    // An absent attribute yields an empty vector without any failure; a wrong type or size records
    // a failure and also yields empty.
    if (!pdb_get_attribute_type(handle_, record, number, &type, &size)) return {};
    EXPECT_EQ(type, kPdbStruct) << unit << " " << number;
    EXPECT_EQ(size, elementSize) << unit << " " << number;
    // Returning here keeps the copy below from stepping through the bytes with the wrong element
    // size.
    if (type != kPdbStruct || size != elementSize) return {};
    int16_t count = 0;
    const auto* bytes = static_cast<const unsigned char*>(
        pdb_get_record_attribute(handle_, record, number, &count, nullptr, 0));
    std::vector<T> elements(static_cast<size_t>(count));
    // The attribute holds count elements back to back; copying each one with memcpy needs no
    // alignment of the byte pointer.
    for (int i = 0; i < count; ++i) std::memcpy(&elements[i], bytes + i * elementSize, elementSize);
    return elements;
  }
  std::vector<FanPoint> Curve(const std::string& unit, int number) {
    return Elements<FanPoint>(unit, number, 16);
  }
  std::vector<SoundElement> Table(const std::string& unit, int number) {
    return Elements<SoundElement>(unit, number, 20);
  }

  // Operating limits as the unit type list reads them.
  Limits UnitLimits(const std::string& unit) {
    Limits limits;
    float direct[4] = {};
    int16_t count = 0;
    const bool hasDirect =
        pdb_read_attribute(handle_, "AFA", unit.c_str(), 1658, &count, direct, sizeof direct) > 0;
    unsigned char block[22] = {};
    float fromBlock[4] = {};
    if (pdb_read_attribute(handle_, "AFA", unit.c_str(), 1650, &count, block, sizeof block) > 0) {
      std::memcpy(fromBlock, block + 6, sizeof fromBlock);
    }
    const float* flows = hasDirect ? direct : fromBlock;
    const float* pressures = hasDirect && (direct[2] != 0 || direct[3] != 0) ? direct : fromBlock;
    limits.minFlow = flows[0];
    limits.maxFlow = flows[1];
    limits.minPressure = pressures[2];
    limits.maxPressure = pressures[3];
    return limits;
  }

  std::vector<std::string> units_;
};

bool StartsWith(const std::string& text, const char* prefix) {
  // A text shorter than the prefix compares unequal instead of throwing.
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The pressure of the parabola through a step's three points at flow q.
double StepPressureAt(const FanPoint* step, double q) {
  double p = 0;
  for (int i = 0; i < 3; ++i) {
    double term = step[i].pressure;
    for (int j = 0; j < 3; ++j) {
      if (j != i) term *= (q - step[j].flow) / (step[i].flow - step[j].flow);
    }
    p += term;
  }
  return p;
}

// Sums the energy 10^(L/10) over all eight bands of each element and averages per element, so the
// loudest bands dominate. Example: eight bands at 40 give 80000 per element. A count of zero would
// divide by zero; callers pass 4.
double MeanEnergy(const std::vector<SoundElement>& table, size_t first, size_t count) {
  double energy = 0;
  for (size_t i = first; i < first + count; ++i) {
    for (uint8_t level : table[i].levels) energy += std::pow(10.0, level / 10.0);
  }
  return energy / count;
}

TEST_F(DemoSoundDataTest, FanCurvesAreWholeStepsOfRisingFlowAndFallingPressure) {
  for (const std::string& unit : units_) {
    SCOPED_TRACE(unit);
    const std::vector<FanPoint> supply = Curve(unit, kSupplyCurve);
    for (int number : kCurves) {
      SCOPED_TRACE(number);
      const std::vector<FanPoint> curve = Curve(unit, number);
      ASSERT_EQ(curve.size() % 3, 0u);
      const size_t steps = curve.size() / 3;
      EXPECT_GE(steps, 3u);
      EXPECT_LE(steps, 8u);
      // All four curves must have as many points as the supply curve, so step j in each lines up
      // with step j of the supply curve.
      ASSERT_EQ(curve.size(), supply.size());
      for (size_t j = 0; j < steps; ++j) {
        const FanPoint* step = &curve[3 * j];
        for (int i = 1; i < 3; ++i) {
          EXPECT_GT(step[i].flow, step[i - 1].flow) << "step " << j;
          EXPECT_LT(step[i].pressure, step[i - 1].pressure) << "step " << j;
          EXPECT_EQ(step[i].speed, step[0].speed) << "step " << j;
          EXPECT_EQ(step[i].voltage, step[0].voltage) << "step " << j;
        }
        EXPECT_GT(step[2].pressure, 0);
        EXPECT_EQ(step[0].speed, supply[3 * j].speed) << "both fans run at the step's speed";
        if (j > 0) {
          // step[-3] is the first point of the previous step and step[-1] its last. Each step
          // starts at a higher pressure and reaches a larger flow than the one before.
          EXPECT_GT(step[0].speed, step[-3].speed) << "step " << j;
          EXPECT_GT(step[0].pressure, step[-3].pressure) << "step " << j;
          EXPECT_GT(step[2].flow, step[-1].flow) << "step " << j;
        }
      }
    }
  }
}

TEST_F(DemoSoundDataTest, FanSpeedsFollowTheUnitsControl) {
  for (const std::string& unit : units_) {
    SCOPED_TRACE(unit);
    const std::vector<FanPoint> curve = Curve(unit, kSupplyCurve);
    ASSERT_FALSE(curve.empty());
    // The control scheme is chosen by unit name. Two QC model prefixes use a speed equal to the
    // voltage, from 2 to 10. " QV " means a percentage from 20 to 100. Anything else numbers its
    // steps 1, 2, 3 with a separate voltage from 2 to 10.
    const bool voltageControlled =
        StartsWith(unit, "KORRIN 410 QC") || StartsWith(unit, "KORRIN 415 QC");
    const bool percentControlled = unit.find(" QV ") != std::string::npos;
    for (size_t j = 0; j < curve.size() / 3; ++j) {
      const FanPoint& first = curve[3 * j];
      if (voltageControlled) {
        EXPECT_EQ(first.speed, first.voltage);
        EXPECT_GE(first.speed, 2);
        EXPECT_LE(first.speed, 10);
      } else if (percentControlled) {
        EXPECT_GE(first.speed, 20);
        EXPECT_LE(first.speed, 100);
      } else {
        // Example: the third step, j = 2, must carry speed 3.
        EXPECT_EQ(first.speed, static_cast<float>(j + 1)) << "step numbers";
        EXPECT_GE(first.voltage, 2);
        EXPECT_LE(first.voltage, 10);
      }
    }
  }
}

// A selection inside the limits finds a step: the top step is a candidate
// over the whole flow range (its predecessor starts below the smallest flow
// and it reaches beyond the largest) and delivers the highest pressure.
TEST_F(DemoSoundDataTest, TopStepCoversTheOperatingLimits) {
  for (const std::string& unit : units_) {
    SCOPED_TRACE(unit);
    const Limits limits = UnitLimits(unit);
    ASSERT_GT(limits.maxFlow, limits.minFlow);
    ASSERT_GT(limits.maxPressure, 0);
    for (int number : {kSupplyCurve, kExtractCurve}) {
      SCOPED_TRACE(number);
      const std::vector<FanPoint> curve = Curve(unit, number);
      // Six points guarantee that the step below the top exists before top - 3 is read.
      ASSERT_GE(curve.size(), 6u);
      const FanPoint* top = &curve[curve.size() - 3];
      const FanPoint* belowTop = top - 3;
      EXPECT_LT(belowTop[0].flow, limits.minFlow);
      EXPECT_GE(top[2].flow, limits.maxFlow);
      for (int i = 0; i <= 10; ++i) {
        // Eleven evenly spaced flows across the limits; for limits 100 to 300 these are 100, 120,
        // up to 300.
        const double q = limits.minFlow + (limits.maxFlow - limits.minFlow) * i / 10;
        EXPECT_GE(StepPressureAt(top, q), limits.maxPressure) << "at " << q << " l/s";
      }
    }
  }
}

TEST_F(DemoSoundDataTest, SoundTablesHoldFourPointsPerFanStep) {
  for (const std::string& unit : units_) {
    SCOPED_TRACE(unit);
    const std::vector<FanPoint> curve = Curve(unit, kSupplyCurve);
    const size_t steps = curve.size() / 3;
    ASSERT_GT(steps, 0u);
    for (int number : kSoundTables) {
      SCOPED_TRACE(number);
      const std::vector<SoundElement> table = Table(unit, number);
      // Four sound elements per fan step, each tagged with that step's fan speed.
      ASSERT_EQ(table.size(), 4 * steps);
      for (size_t j = 0; j < steps; ++j) {
        for (size_t i = 4 * j; i < 4 * j + 4; ++i) {
          EXPECT_EQ(table[i].speed, curve[3 * j].speed) << "element " << i;
          EXPECT_GT(table[i].flow, 0) << "element " << i;
          EXPECT_GT(table[i].pressure, 0) << "element " << i;
          // The last band must be quieter than the first.
          EXPECT_LT(table[i].levels[7], table[i].levels[0]) << "element " << i;
          for (uint8_t level : table[i].levels) {
            EXPECT_GE(level, 10);
            EXPECT_LE(level, 95);
          }
        }
        if (j > 0) {
          // Compares the mean energy of each group of four with the group for the previous step.
          EXPECT_GT(MeanEnergy(table, 4 * j, 4), MeanEnergy(table, 4 * (j - 1), 4))
              << "levels grow with the fan speed, step " << j;
        }
      }
    }
  }
}

TEST_F(DemoSoundDataTest, DescriptionsCoverEveryKindAndDuctSizesMatchTheUnit) {
  std::map<int, int> kinds;
  int corrected = 0;
  for (const std::string& unit : units_) {
    SCOPED_TRACE(unit);
    auto set = pressure_test::SetOf({});
    ASSERT_EQ(qpca_load_flowdata(handle_, Record(unit), set.get()), 0);
    EXPECT_TRUE(FlowDataHasSound(set.get()));
    const std::vector<SoundElement> table = Table(unit, 1683);
    EXPECT_EQ(FlowDataPointCount(set.get()), static_cast<int>(table.size()));
    kinds[FlowDataSoundKind(set.get())]++;
    // Counts units whose duct exponent differs from zero by more than 0.1; at least one unit must
    // have such a correction.
    if (std::fabs(FlowDataDuctExponent(set.get())) > 0.1f) ++corrected;
    // at(0) throws on an empty table instead of reading past it, and gtest reports that as a
    // failure.
    float smallest = table.at(0).flow, largest = table.at(0).flow;
    for (const SoundElement& e : table) {
      smallest = std::min(smallest, e.flow);
      largest = std::max(largest, e.flow);
    }
    EXPECT_EQ(FlowDataSmallestFlow(set.get()), smallest);
    EXPECT_EQ(FlowDataLargestFlow(set.get()), largest);

    QpdfDuctSize size{};
    ASSERT_EQ(qpdf_load_ductsize(handle_, Record(unit), &size), 0);
    // The read is limited to 512 bytes, so the 513th byte stays zero and strstr always finds a
    // terminator.
    char params[513] = {};
    int16_t count = 0;
    pdb_read_attribute(handle_, "AFA", unit.c_str(), 1507, &count, params, 512);
    const char* d = std::strstr(params, "D=");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(size.shape, 0);
    // atoi reads the digits after "D=" and stops at the first non-digit, so "D=125" followed by
    // other parameters gives 125.
    EXPECT_EQ(size.size1, std::atoi(d + 2));
    EXPECT_EQ(size.size2, 0);
  }
  for (int kind : {10, 11, 12, 13, 20, 22, 30, 40}) EXPECT_GT(kinds[kind], 0) << "kind " << kind;
  // Exactly eight distinct kinds, so no kind outside the list may appear.
  EXPECT_EQ(kinds.size(), 8u);
  EXPECT_GT(corrected, 0);
}

// What the sound calculation brackets in, table by table, as it loads them
// into a set: kinds 10 to 12 a lowest pressure at every flow of the limits;
// kinds 13, 20 and 22 at least two distinct system curves in falling order,
// each measured at two fan speeds or more; kinds 30 and 40 two flows per
// fan step, each measured at exactly two pressures.
TEST_F(DemoSoundDataTest, EveryKindHasDataToBracket) {
  for (const std::string& unit : units_) {
    SCOPED_TRACE(unit);
    const Limits limits = UnitLimits(unit);
    const size_t steps = Curve(unit, kSupplyCurve).size() / 3;
    auto set = pressure_test::SetOf({});
    ASSERT_EQ(qpca_load_flowdata(handle_, Record(unit), set.get()), 0);
    const int kind = FlowDataSoundKind(set.get());
    // Each table in turn replaces the set's points and count, so each table must bracket every
    // flow of the limits on its own.
    for (int number : kSoundTables) {
      SCOPED_TRACE(number);
      const std::vector<SoundElement> table = Table(unit, number);
      for (size_t i = 0; i < table.size(); ++i) {
        QpcaPoint point;
        // Copies only sizeof(QpcaPoint) bytes from the start of the element.
        std::memcpy(&point, &table[i], sizeof point);
        SetFlowDataPoint(set.get(), static_cast<int>(i), point);
      }
      SetFlowDataPointCount(set.get(), static_cast<int>(table.size()));
      for (int i = 0; i <= 10; ++i) {
        const float q = limits.minFlow + (limits.maxFlow - limits.minFlow) * i / 10;
        float minimum = 0, maximum = 0;
        qpca_minmaxdptot(set.get(), q, &minimum, &maximum);
        EXPECT_GT(minimum, 1e-7f) << "at " << q;
        EXPECT_LE(minimum, maximum) << "at " << q;
      }
      if (kind == 13 || kind == 20 || kind == 22) {
        std::vector<double> coefficients;
        for (const SoundElement& e : table) {
          // k = p / q² places a point on a system curve p = k·q². Points within 10% of a known k
          // join it. Example: q = 100, p = 50 gives 0.005, and q = 200, p = 190 gives 0.00475, so
          // both share one curve.
          const double k = e.pressure / (static_cast<double>(e.flow) * e.flow);
          bool known = false;
          // Groups are founded in table order by the first point seen, so the falling check below
          // also requires the table to list the curves in that order.
          for (double c : coefficients) known = known || std::fabs(k - c) < 0.1 * c;
          if (!known) coefficients.push_back(k);
        }
        EXPECT_GE(coefficients.size(), 2u);
        // Fewer than 20 groups keeps every point from forming a system curve of its own.
        EXPECT_LT(coefficients.size(), 20u);
        for (size_t c = 0; c < coefficients.size(); ++c) {
          if (c > 0) {
            EXPECT_LT(coefficients[c], coefficients[c - 1]);
          }
          int points = 0;
          for (const SoundElement& e : table) {
            const double k = e.pressure / (static_cast<double>(e.flow) * e.flow);
            // The comparison adds 1 for each point on this system curve and 0 otherwise.
            points += std::fabs(k - coefficients[c]) <= 0.1 * coefficients[c];
          }
          EXPECT_GE(points, 2) << "system curve " << c;
        }
      }
      if (kind == 30 || kind == 40) {
        ASSERT_EQ(table.size(), 4 * steps);
        for (size_t g = 0; g < steps; ++g) {
          // Elements 0 and 2 of each group of four give the step's two flows. Each flow must occur
          // exactly twice within 0.1 across the whole table, so the other two elements repeat
          // those flows at a second pressure.
          const float flows[2] = {table[4 * g].flow, table[4 * g + 2].flow};
          EXPECT_LT(flows[0], flows[1]) << "step " << g;
          for (float flow : flows) {
            int points = 0;
            for (const SoundElement& e : table) points += std::fabs(e.flow - flow) <= 0.1f;
            EXPECT_EQ(points, 2) << "step " << g << " flow " << flow;
          }
        }
        EXPECT_LT(FlowDataSmallestFlow(set.get()), FlowDataLargestFlow(set.get()));
      }
    }
  }
}

}  // namespace
