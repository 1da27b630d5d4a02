// The flow-data set and the duct size of a unit: field accessors, the
// loaders that fill them from a unit record of the product database, and
// the warning mode of the pressure library.
//
// A unit describes its sound data in two attributes of its own (see
// docs/pressure-library.md):
//   1687 sound description, struct "i16 f32 f32 f32": sound data kind,
//        duct-size exponent, smallest and largest flow of the data (l/s);
//   1688 duct size, struct "i16 i16 i16": shape, size 1, size 2 (mm).
// The points come from the supply sound table 1683 (20-byte elements, of
// which the first 16 bytes are the point).
#include "PressureLib/FlowData.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

#include "UtilityLib/PDebug.h"

namespace {

constexpr const char* kSource = "PressureLib\\FlowData";

const int kAttributeSoundDescription = 1687;
const int kSoundDescriptionSize = 14;  // i16 kind, f32 exponent, f32 smallest, f32 largest
const int kAttributeDuctSize = 1688;
const int kDuctSizeRecordSize = 6;  // i16 shape, i16 size 1, i16 size 2

// Warning modes by number. Mode 0 non-zero adds warnings for absent input
// (null records, units without sound data or duct size); damaged data is
// reported whatever the mode. The other numbers are only recorded.
const int kWarningModeCount = 8;
std::atomic<int> g_warningModes[kWarningModeCount];

bool ReportsAbsentData() { return g_warningModes[0].load() != 0; }

template <typename T>
T ReadField(const QpcaFlowData* set, int offset) {
  T value{};
  if (set != nullptr) std::memcpy(&value, set->bytes + offset, sizeof(value));
  return value;
}

template <typename T>
void WriteField(QpcaFlowData* set, int offset, T value) {
  std::memcpy(set->bytes + offset, &value, sizeof(value));
}

std::string RecordName(int16_t database, PdbRecord* unit) {
  char recordClass[kPdbMaxClassLength + 1] = {};
  char key[kPdbMaxKeyLength + 1] = {};
  if (pdb_get_record_id(database, unit, recordClass, sizeof(recordClass), key, sizeof(key)) != 0) {
    return "(?)";
  }
  pdb_convert_key(database, key, sizeof(key));
  return PDebug::FormatOutputString("(%s):%s", recordClass, key);
}

// The attribute's bytes when it is a struct of the expected element size,
// with its element count; null (count 0) when it is absent. A value of the
// wrong form is reported as damaged and also gives null, with *damaged set.
const unsigned char* StructAttribute(int16_t database, PdbRecord* unit, int number, int elementSize,
                                     int16_t* count, bool* damaged, const char* function) {
  *count = 0;
  *damaged = false;
  PdbType type = kPdbText;
  int actualSize = 0;
  if (!pdb_get_attribute_type(database, unit, number, &type, &actualSize)) return nullptr;
  int16_t elements = 0;
  const void* value = pdb_get_record_attribute(database, unit, number, &elements, nullptr, 0);
  if (value == nullptr || elements <= 0) return nullptr;
  if (type != kPdbStruct || actualSize != elementSize) {
    *damaged = true;
    PDebug::Warning(PDebug::FormatOutputString(
                        "Record %s: attribute %d has elements of %d bytes, expected a struct "
                        "of %d bytes; ignored",
                        RecordName(database, unit).c_str(), number, actualSize, elementSize),
                    kSource, __LINE__, function);
    return nullptr;
  }
  *count = elements;
  return static_cast<const unsigned char*>(value);
}

}  // namespace

int16_t FlowDataSoundKind(const QpcaFlowData* set) {
  return ReadField<int16_t>(set, kFlowDataSoundKindOffset);
}

float FlowDataDuctExponent(const QpcaFlowData* set) {
  return ReadField<float>(set, kFlowDataDuctExponentOffset);
}

float FlowDataSmallestFlow(const QpcaFlowData* set) {
  return ReadField<float>(set, kFlowDataSmallestFlowOffset);
}

float FlowDataLargestFlow(const QpcaFlowData* set) {
  return ReadField<float>(set, kFlowDataLargestFlowOffset);
}

bool FlowDataHasSound(const QpcaFlowData* set) {
  return ReadField<int16_t>(set, kFlowDataHasSoundOffset) != 0;
}

int FlowDataPointCount(const QpcaFlowData* set) {
  const int count = ReadField<int16_t>(set, kFlowDataPointCountOffset);
  if (count < 0) return 0;
  return count > kFlowDataMaxPoints ? kFlowDataMaxPoints : count;
}

void SetFlowDataPointCount(QpcaFlowData* set, int count) {
  if (set == nullptr) return;
  if (count < 0) count = 0;
  if (count > kFlowDataMaxPoints) count = kFlowDataMaxPoints;
  WriteField<int16_t>(set, kFlowDataPointCountOffset, static_cast<int16_t>(count));
}

QpcaPoint FlowDataPoint(const QpcaFlowData* set, int i) {
  QpcaPoint point{};
  if (set == nullptr || i < 0 || i >= kFlowDataMaxPoints) return point;
  std::memcpy(&point, set->bytes + kFlowDataPointsOffset + i * kFlowDataPointSize, sizeof(point));
  return point;
}

void SetFlowDataPoint(QpcaFlowData* set, int i, const QpcaPoint& point) {
  if (set == nullptr || i < 0 || i >= kFlowDataMaxPoints) return;
  std::memcpy(set->bytes + kFlowDataPointsOffset + i * kFlowDataPointSize, &point, sizeof(point));
}

void qpca_setwarningmode(int mode, int value) {
  if (mode >= 0 && mode < kWarningModeCount) g_warningModes[mode].store(value);
}

int qpca_load_flowdata(int16_t database, PdbRecord* unit, QpcaFlowData* set) {
  static const char* const kFunction = "qpca_load_flowdata";
  if (set == nullptr) return -1;
  std::memset(set->bytes, 0, sizeof(set->bytes));
  if (unit == nullptr) {
    if (ReportsAbsentData()) PDebug::Warning("unit == NULL", kSource, __LINE__, kFunction);
    return -1;
  }

  int16_t count = 0;
  bool damaged = false;
  const unsigned char* description =
      StructAttribute(database, unit, kAttributeSoundDescription, kSoundDescriptionSize, &count,
                      &damaged, kFunction);
  if (description == nullptr) {
    if (!damaged && ReportsAbsentData()) {
      PDebug::Warning(PDebug::FormatOutputString("Record %s has no sound description",
                                                 RecordName(database, unit).c_str()),
                      kSource, __LINE__, kFunction);
    }
    return -2;
  }
  int16_t kind = 0;
  float exponent = 0, smallest = 0, largest = 0;
  std::memcpy(&kind, description, 2);
  std::memcpy(&exponent, description + 2, 4);
  std::memcpy(&smallest, description + 6, 4);
  std::memcpy(&largest, description + 10, 4);
  if (!std::isfinite(exponent)) exponent = 0;

  int16_t elements = 0;
  const unsigned char* table =
      StructAttribute(database, unit, kAttributeSupplySound, kSoundElementSize, &elements,
                      &damaged, kFunction);
  int points = table == nullptr ? 0 : elements;
  if (points > kFlowDataMaxPoints) points = kFlowDataMaxPoints;
  float lowestFlow = 0, highestFlow = 0;
  for (int i = 0; i < points; ++i) {
    QpcaPoint point;
    std::memcpy(&point, table + i * kSoundElementSize, sizeof(point));
    SetFlowDataPoint(set, i, point);
    if (i == 0 || point.flow < lowestFlow) lowestFlow = point.flow;
    if (i == 0 || point.flow > highestFlow) highestFlow = point.flow;
  }
  SetFlowDataPointCount(set, points);

  // The description's flow range, unless it is none: then the table's.
  if (!(std::isfinite(smallest) && std::isfinite(largest) && smallest > 0 && largest > smallest)) {
    smallest = std::isfinite(lowestFlow) ? lowestFlow : 0;
    largest = std::isfinite(highestFlow) ? highestFlow : 0;
  }
  WriteField<int16_t>(set, kFlowDataSoundKindOffset, kind);
  WriteField<float>(set, kFlowDataDuctExponentOffset, exponent);
  WriteField<float>(set, kFlowDataSmallestFlowOffset, smallest);
  WriteField<float>(set, kFlowDataLargestFlowOffset, largest);
  WriteField<int16_t>(set, kFlowDataHasSoundOffset, static_cast<int16_t>(points > 0 ? 1 : 0));
  if (points == 0) {
    if (!damaged && ReportsAbsentData()) {
      PDebug::Warning(PDebug::FormatOutputString("Record %s has no supply sound table",
                                                 RecordName(database, unit).c_str()),
                      kSource, __LINE__, kFunction);
    }
    return -3;
  }
  return 0;
}

int qpdf_load_ductsize(int16_t database, PdbRecord* unit, QpdfDuctSize* size) {
  static const char* const kFunction = "qpdf_load_ductsize";
  if (size == nullptr) return -1;
  *size = QpdfDuctSize{0, 0, 0};
  if (unit == nullptr) {
    if (ReportsAbsentData()) PDebug::Warning("unit == NULL", kSource, __LINE__, kFunction);
    return -1;
  }
  int16_t count = 0;
  bool damaged = false;
  const unsigned char* value = StructAttribute(database, unit, kAttributeDuctSize,
                                               kDuctSizeRecordSize, &count, &damaged, kFunction);
  if (value == nullptr) {
    if (!damaged && ReportsAbsentData()) {
      PDebug::Warning(PDebug::FormatOutputString("Record %s has no duct size",
                                                 RecordName(database, unit).c_str()),
                      kSource, __LINE__, kFunction);
    }
    return -2;
  }
  QpdfDuctSize read{};
  std::memcpy(&read.shape, value, 2);
  std::memcpy(&read.size1, value + 2, 2);
  std::memcpy(&read.size2, value + 4, 2);
  if (read.size1 < 0 || read.size2 < 0) {
    PDebug::Warning(PDebug::FormatOutputString("Record %s: attribute %d has a negative size "
                                               "(%d x %d mm); ignored",
                                               RecordName(database, unit).c_str(),
                                               kAttributeDuctSize, read.size1, read.size2),
                    kSource, __LINE__, kFunction);
    return -3;
  }
  *size = read;
  return 0;
}
