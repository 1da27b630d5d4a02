/*
 * Builds an in-memory product set for load tests without reading any source. The set starts with a
 * header record. Each family then gets a family record that lists its member keys, followed by one
 * record per member unit. Every varying value comes from Dice, a fixed-seed mt19937 that is
 * created once per MakeSyntheticProducts call and shared by all families.
 */
#include "qpdc/SyntheticProducts.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <random>

#include "qpdc/AttributeEncoder.h"

namespace qpdc {
namespace {

constexpr uint32_t kSeed = 19;
const char* const kSuffixes[kSyntheticMembersPerFamily] = {"R", "L", "R EH", "L EH"};
const int kDuctSizes[] = {125, 160, 200, 250, 315};
const char* const kSeries[] = {"QC", "QV", "EC", "HX"};

// Text attributes have one-byte elements, so count is the byte length of text; an empty text gives
// count 0 and no bytes.
ProductAttribute Text(int number, const std::string& text) {
  ProductAttribute a;
  a.number = number;
  a.type = kPdbText;
  a.elementSize = 1;
  a.count = static_cast<int>(text.size());
  a.bytes = text;
  return a;
}

ProductAttribute Int32(int number, long value) {
  ProductAttribute a;
  a.number = number;
  a.type = kPdbInt32;
  a.elementSize = 4;
  a.count = 1;
  AppendInt32(&a.bytes, value);
  return a;
}

// count is the number of values in the list, e.g. 4 for the operating limits below.
ProductAttribute Float32s(int number, std::initializer_list<double> values) {
  ProductAttribute a;
  a.number = number;
  a.type = kPdbFloat32;
  a.elementSize = 4;
  for (double v : values) AppendFloat32(&a.bytes, v);
  a.count = static_cast<int>(values.size());
  return a;
}

// Deterministic choices: raw mt19937 output (fixed by the standard), reduced
// by modulo; the slight bias does not matter for test data.
class Dice {
 public:
  Dice() : engine_(kSeed) {}
  // Below(n) gives 0..n-1 and needs n > 0; Between(low, high) includes both ends, e.g. Between(2,
  // 12) is 2 + Below(11), so 2..12.
  int Below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }

 private:
  std::mt19937 engine_;
};

}  // namespace

// The family number in the key is 1-based and zero-padded, and the series cycles every four
// families: family 0 gives "SYNTH 000001 QC", family 5 gives "SYNTH 000006 QV".
std::string SyntheticFamilyKey(int family) {
  char key[32];
  std::snprintf(key, sizeof(key), "SYNTH %06d %s", family + 1, kSeries[family % 4]);
  return key;
}

// Member m appends kSuffixes[m], e.g. family 0, member 3 gives "SYNTH 000001 QC L EH"; m must be
// below kSyntheticMembersPerFamily.
std::string SyntheticMemberKey(int family, int member) {
  return SyntheticFamilyKey(family) + " " + kSuffixes[member];
}

ProductSet MakeSyntheticProducts(int families) {
  ProductSet records;
  // One header plus, per family, one family record and its members: 3 families reserve 1 + 3 * 5 =
  // 16 records.
  records.reserve(1 + static_cast<std::size_t>(families) * (1 + kSyntheticMembersPerFamily));
  ProductRecord header;
  header.recordClass = PDB_HEADER_CLASS;
  header.key = PDB_HEADER_KEY;
  header.attributes.push_back(Text(1503, "Korrin"));
  header.attributes.push_back(Text(1502, "Synthetic product database"));
  records.push_back(header);

  // Every draw advances the one engine, so adding, removing or reordering a dice call changes all
  // values drawn after it.
  Dice dice;
  for (int f = 0; f < families; ++f) {
    const std::string familyKey = SyntheticFamilyKey(f);
    const int duct = kDuctSizes[dice.Below(5)];
    // Flows are multiples of 5 and pressure of 25: minFlow 10..60, maxFlow 100..1150 above it
    // (draws 4 and 30 give 20 and 170), maxPressure 200..450.
    const double minFlow = dice.Between(2, 12) * 5;
    const double maxFlow = minFlow + dice.Between(20, 230) * 5;
    const double maxPressure = dice.Between(8, 18) * 25;
    const int silencer = dice.Below(3);
    const int plate = dice.Below(3);

    ProductRecord family;
    family.recordClass = "AFA";
    family.key = familyKey;
    family.attributes.push_back(Int32(1150, 2));
    family.attributes.push_back(
        Text(1502, "Compact heat-recovery unit, duct size " + std::to_string(duct) + " mm"));
    family.attributes.push_back(Text(1505, familyKey));
    for (int m = 0; m < kSyntheticMembersPerFamily; ++m) {
      family.members.push_back(SyntheticMemberKey(f, m));
    }
    records.push_back(family);

    // Even members are right-hand and members 2 and 3 carry the heater, matching the suffixes R,
    // L, R EH, L EH.
    for (int m = 0; m < kSyntheticMembersPerFamily; ++m) {
      const bool right = m % 2 == 0;
      const bool heater = m >= 2;
      std::string params = std::string("TYP=") + (right ? "R" : "L") +
                           ";SIL=" + std::to_string(silencer) + ";EPH=" + (heater ? "1" : "0") +
                           ";WPH=" + (heater ? "0" : "2") +
                           ";EAH=" + std::to_string(dice.Below(2) * 2) +
                           ";WAH=" + std::to_string(dice.Below(2) * 2) +
                           ";KAT=" + std::to_string(plate) + ";D=" + std::to_string(duct) +
                           (right ? ";P1=1;P2=4;P3=2;P4=3;" : ";P1=4;P2=1;P3=3;P4=2;");
      ProductRecord unit;
      unit.recordClass = "AFA";
      unit.key = SyntheticMemberKey(f, m);
      unit.attributes.push_back(Int32(1150, 1));
      unit.attributes.push_back(
          Text(1502, heater ? "With built-in electric pre-heater" : std::string()));
      unit.attributes.push_back(Text(1505, unit.key));
      unit.attributes.push_back(Text(1507, params));
      unit.attributes.push_back(Text(
          1550, std::string("Heat-recovery unit, inspection side ") + (right ? "right" : "left")));
      unit.attributes.push_back(Float32s(1658, {minFlow, maxFlow, 0, maxPressure}));
      records.push_back(unit);
    }
  }
  return records;
}

}  // namespace qpdc
