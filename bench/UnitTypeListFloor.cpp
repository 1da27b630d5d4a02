/*
 * Preloads every record of an open product database in scan order, then runs the unit type list
 * search over those copies. Each record remembers whether it is a family: attribute 1150 equal to
 * 2 and class "AFA". A family keeps its product code and trimmed member names. Every "AFA" record
 * also becomes a unit, keyed by trimmed key, holding its parameter text, description and two sets
 * of four limits. Search walks the records and writes family and member fields into the dialog
 * record. It adds at most one item per family to a realloc'd list ended by a NULLFLOAT item, which
 * FreeList releases.
 */
#include "UnitTypeListFloor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Bl/UnitFilter.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/Strings.h"

namespace korrin_bench {
namespace {

const int kRecordLimit = 1000;   // the search stops after visiting one more
const int kMemberNameSize = 30;  // member names as the family reader gives them

// Strips only trailing spaces, newlines and carriage returns; leading whitespace stays.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

// The returned count bounds the copy, and strnlen cuts at the first zero byte inside it; present
// reports count > 0 even when no value comes back.
std::string TextAttribute(int16_t database, PdbRecord* record, int number, bool* present) {
  int16_t count = 0;
  const void* value = pdb_get_record_attribute(database, record, number, &count, nullptr, 0);
  if (present != nullptr) *present = count > 0;
  if (value == nullptr || count <= 0) return std::string();
  const char* text = static_cast<const char*>(value);
  return std::string(text, strnlen(text, static_cast<std::size_t>(count)));
}

// A bounded copy into a fixed field, the rest zeros.
void CopyField(char* field, std::size_t width, const std::string& text) {
  // Longer text is cut to width with no terminator; shorter text is zero-padded, so width 4 and
  // "AFA" give 'A','F','A',0.
  const std::size_t n = std::min(width, text.size());
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, width - n);
}

// Case-insensitive search for "korrin" within the first 256 characters; only ASCII capitals are
// folded, so "New KORRIN unit" matches at position 4.
bool NamesBrand(const std::string& text) {
  static const char kWord[] = "korrin";
  const std::size_t n = std::min<std::size_t>(text.size(), 256);
  // Texts shorter than six characters never match, and no read passes position n.
  for (std::size_t i = 0; i + 6 <= n; ++i) {
    std::size_t j = 0;
    while (j < 6) {
      char c = text[i + j];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != kWord[j]) break;
      ++j;
    }
    if (j == 6) return true;
  }
  return false;
}

bool Within(double low, double value, double high) { return low <= value && value <= high; }

// Grows to count + 2 items, the new one plus the terminator; if realloc fails, the old list stays
// and the item is dropped.
void Append(ComboListData** list, int count, float value, const std::string& text,
            const std::string& familyId, const char* productKey, const char* params) {
  auto* items = static_cast<ComboListData*>(
      std::realloc(*list, sizeof(ComboListData) * static_cast<std::size_t>(count + 2)));
  if (items == nullptr) return;
  *list = items;
  ComboListData& item = items[count];
  std::memset(&item, 0, sizeof(item));
  item.Value = value;
  CopyField(item.Text, sizeof(item.Text), text);
  CopyField(item.FamilyID, sizeof(item.FamilyID), familyId);
  CopyField(item.ProductKey, sizeof(item.ProductKey),
            std::string(productKey, strnlen(productKey, sizeof(item.ProductKey))));
  CopyField(item.qmdParams, sizeof(item.qmdParams),
            std::string(params, strnlen(params, sizeof(item.qmdParams))));
  std::memset(&items[count + 1], 0, sizeof(ComboListData));
  items[count + 1].Value = NULLFLOAT;
}

}  // namespace

UnitTypeListFloor::UnitTypeListFloor(int16_t database) {
  const int total = pdb_record_count(database);
  records_.reserve(static_cast<std::size_t>(total));
  PdbRecord* current = pdb_first_record(database);
  for (int i = 0; i < total && current != nullptr; ++i) {
    char recordClass[8] = {}, key[40] = {};
    pdb_get_record_id(database, current, recordClass, sizeof(recordClass), key, sizeof(key));
    Record record;
    int32_t kind = 0;
    int16_t count = 0;
    pdb_get_record_attribute(database, current, 1150, &count, &kind, sizeof(kind));
    // Only "AFA" records whose 1150 attribute is present and equal to 2 count as families.
    record.ahuFamily = count > 0 && kind == 2 && std::strcmp(recordClass, "AFA") == 0;
    if (record.ahuFamily) {
      // The key is used only when attribute 1505 is missing or empty; either way the code ends at
      // most 32 characters long.
      std::string code = TextAttribute(database, current, 1505, nullptr).substr(0, 32);
      record.productCode = Trimmed(code.empty() ? std::string(key) : code).substr(0, 32);
      std::vector<std::string> members;
      pdb_get_family_members(database, recordClass, key, &members);
      for (const std::string& m : members) {
        record.members.push_back(Trimmed(m.substr(0, kMemberNameSize)));
      }
    }
    // Units are built for every "AFA" record, family or not, because members are looked up among
    // them.
    if (std::strcmp(recordClass, "AFA") == 0) {
      Unit unit;
      unit.params = Trimmed(TextAttribute(database, current, 1507, &unit.hasParams).substr(0, 512));
      unit.description = TextAttribute(database, current, 1550, nullptr);
      const void* limits = pdb_get_record_attribute(database, current, 1658, &count, nullptr, 0);
      unit.hasLimits = limits != nullptr && count > 0;
      if (unit.hasLimits) std::memcpy(unit.limits, limits, sizeof(unit.limits));
      const void* flowData = pdb_get_record_attribute(database, current, 1650, &count, nullptr, 0);
      unit.hasFlowDataLimits = flowData != nullptr && count > 0;
      if (unit.hasFlowDataLimits) {
        std::memcpy(unit.flowDataLimits, static_cast<const char*>(flowData) + 6,
                    sizeof(unit.flowDataLimits));
      }
      // Keyed by the trimmed key so it matches the trimmed member names.
      units_.emplace(Trimmed(key), std::move(unit));
    }
    records_.push_back(std::move(record));
    current = pdb_next_record(database, current);
  }
}

void UnitTypeListFloor::FreeList(ComboListData** list) {
  std::free(*list);
  *list = nullptr;
}

void UnitTypeListFloor::Search(DlgVar* record, ComboListData** list) const {
  FreeList(list);
  const EnteredValues values = ReadEnteredValues(record);
  int items = 0;
  int visited = 0;
  for (const Record& family : records_) {
    if (family.ahuFamily) {
      // These fields are written for every family, even one that lists nothing, so the record ends
      // holding the last family visited.
      CopyField(record->FamilyID, sizeof(record->FamilyID), family.productCode);
      CopyField(record->FamilyProductKey, sizeof(record->FamilyProductKey), family.productCode);
      CopyField(record->ClassID, sizeof(record->ClassID), "AFA");
      bool listed = false;
      for (const std::string& member : family.members) {
        CopyField(record->ID, sizeof(record->ID), member);
        auto found = units_.find(member);
        if (found == units_.end()) continue;
        const Unit& unit = found->second;
        // Set before the brand test; Append later copies record->qmdParams, so an item carries the
        // params of the member that first qualifies.
        if (unit.hasParams) {
          CopyField(record->qmdParams, sizeof(record->qmdParams), unit.params);
          CopyField(record->qmdParamsOriginal, sizeof(record->qmdParamsOriginal), unit.params);
        }
        if (NamesBrand(unit.description)) continue;

        double limits[4] = {0, 0, 0, 0};
        bool found1658 = unit.hasLimits;
        // 1658 wins, and 1650 fills in everything when 1658 is missing, or only the totals when
        // those in 1658 are both zero. 1658 {100, 900, 0, 0} and 1650 {50, 800, 200, 3000} give
        // {100, 900, 200, 3000}.
        if (found1658) std::copy(unit.limits, unit.limits + 4, limits);
        bool limitsFound = found1658 || unit.hasFlowDataLimits;
        if (unit.hasFlowDataLimits) {
          if (!found1658) {
            std::copy(unit.flowDataLimits, unit.flowDataLimits + 4, limits);
          } else if (unit.limits[2] == 0 && unit.limits[3] == 0) {
            limits[2] = unit.flowDataLimits[2];
            limits[3] = unit.flowDataLimits[3];
          }
        }
        // A unit without limits qualifies only when no value was entered.
        if (!limitsFound) {
          if (values.AnyGiven()) continue;
        } else {
          // Totals are checked against limits 2 and 3 and flows against limits 0 and 1, inclusive
          // at both ends.
          if (values.supplySideGiven && !Within(limits[2], values.supplyTotal, limits[3])) continue;
          if (values.extractSideGiven && !Within(limits[2], values.extractTotal, limits[3])) {
            continue;
          }
          if (values.supplyFlowGiven && !Within(limits[0], values.supplyFlow, limits[1])) continue;
          if (values.extractFlowGiven && !Within(limits[0], values.extractFlow, limits[1])) {
            continue;
          }
        }
        // Only the family's first qualifying member adds an item, whose Value is its 1-based
        // position; the third family listed gets 3.
        if (!listed) {
          Append(list, items, static_cast<float>(items + 1), family.productCode,
                 family.productCode, record->ProductKey, record->qmdParams);
          ++items;
        }
        listed = true;
      }
    }
    // Every record counts, families or not.
    if (++visited > kRecordLimit) break;
  }
  // An empty result still yields one placeholder item, "-" with Value 1.
  if (items == 0) Append(list, 0, 1, "-", "", "", "");
}

}  // namespace korrin_bench
