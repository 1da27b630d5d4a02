// The results list of the air handling unit dialog (slot 27): the chosen
// unit with its fan settings, warnings about operation points outside the
// fan curves, and per duct connection the air flow, pressure demand, size
// and generated sound. Building it stores the operation point and the sound
// spectra in the record, where the export and the settings take them from.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Bl/AhuCalculation.h"
#include "Bl/C_BLDll2.h"
#include "Bl/ListArguments.h"
#include "Bl/FixedText.h"
#include "Bl/Report.h"
#include "Bl/UnitFilter.h"
#include "UtilityLib/TextAPI.h"

namespace {

// Function name passed to ListArgumentsGiven, so a missing list or record is reported under
// GetResults.
const char kFunction[] = "C_BLDll2::GetResults";
const int kTextTitle = 10069;
const int kLineSize = 1024;
const int kSpectrumSize = 10;

// How the description line shows the fan settings of a unit.
enum class FanDisplay { kVolts, kPercent, kSpeedAndVoltage };

// Chooses the fan text by exact, case-sensitive comparison of the whole unit ID against the two
// lists. Any ID not listed, the empty ID included, falls through to the speed-and-voltage form.
FanDisplay FanDisplayOf(const std::string& id) {
  static const char* const kVoltageControlled[] = {"KORRIN 410 QC R", "KORRIN 410 QC L",
                                                   "KORRIN 415 QC R", "KORRIN 415 QC L"};
  static const char* const kPercentControlled[] = {
      "KORRIN 410 QV R", "KORRIN 410 QV L", "KORRIN 420 QV R", "KORRIN 420 QV L",
      "KORRIN 455 QV R", "KORRIN 455 QV L", "KORRIN 415 QV R", "KORRIN 415 QV L"};
  for (const char* unit : kVoltageControlled) {
    if (id == unit) return FanDisplay::kVolts;
  }
  for (const char* unit : kPercentControlled) {
    if (id == unit) return FanDisplay::kPercent;
  }
  return FanDisplay::kSpeedAndVoltage;
}

// A line of the list, formatted into a buffer of kLineSize characters.
std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Output longer than 1023 characters is cut by vsnprintf, which always terminates the buffer. The
// returned line is never longer than that.
std::string Line(const char* format, ...) {
  char buffer[kLineSize];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof(buffer), format, arguments);
  va_end(arguments);
  return buffer;
}

// A demand of zero or below shows as "N/A". For example, 45.5 becomes "45.50".
std::string PressureText(double demand) { return demand > 0 ? Line("%3.2f", demand) : "N/A"; }

// A negative speed shows as "N/A". A whole speed prints without decimals, so 7.0 gives "7", while
// 6.5 gives "6.5".
std::string FanSpeedText(double speed) {
  if (speed < 0) return "N/A";
  return Line(std::floor(speed) == speed ? "%.0f" : "%.1f", speed);
}

// The two trailing spaces in "N/A  " belong to the text, so the "V" that the caller appends is set
// apart from it.
std::string VoltageText(double voltage) { return voltage < 0 ? "N/A  " : Line("%.0f", voltage); }

// Appends the lines to the list with the values 1, 2, 3 ...
class ResultsWriter {
 public:
  ResultsWriter(C_BLDll2& library, ComboListData** list) : library_(library), list_(list) {}

  void Add(const std::string& line) {
    // The list item holds what fits of the line.
    library_.InsertComboListDataItem(list_, ++lines_, 0, line.c_str());
  }

 private:
  C_BLDll2& library_;
  ComboListData** list_;
  int lines_ = 0;
};

// The block of one duct connection.
void AddConnectionBlock(ResultsWriter& out, const char* title, const std::string& flow,
                        const std::string& pressure, double size, const float* levels) {
  out.Add(" ");
  // Each block begins with a blank line and then a tab-indented title line.
  out.Add(Line("\t%s connection", title));
  out.Add(Line("\tAir flow (l/s) \t\t\t%s", flow.c_str()));
  out.Add(Line("\tPressure demand (Pa) \t\t%s", pressure.c_str()));
  out.Add(Line("\tSize (mm) \t\t\t%3.0f", size));
  out.Add(Line("\tSound (Hz) \t\t\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s", "63", "125", "250", "500", "1k",
               "2k", "4k", "8k"));
  // Only the first eight of the ten spectrum levels are printed, one under each band heading from
  // 63 Hz to 8 kHz.
  out.Add(Line("\tGeneration (dB) \t\t\t%3.0f\t%3.0f\t%3.0f\t%3.0f\t%3.0f\t%3.0f\t%3.0f\t%3.0f ",
               levels[0], levels[1], levels[2], levels[3], levels[4], levels[5], levels[6],
               levels[7]));
}

// A spectrum field of the packed record, copied out.
struct Spectrum {
  float levels[kSpectrumSize];
  // The spectrum member of the byte-packed record may sit at any offset, so memcpy copies it into
  // aligned floats instead of reading it in place.
  explicit Spectrum(const void* field) { std::memcpy(levels, field, sizeof(levels)); }
};

}  // namespace

int C_BLDll2::GetResults(ComboListData** list, DlgVar* record) {
  if (!ListArgumentsGiven(list, record, kFunction)) return -1;
  // The old list is freed first, so an early return of 0 for an empty FamilyID leaves an empty
  // list.
  FreeComboListData(list);
  GetToDlgVarDeviceAttributes(record);
  if (FixedFieldText(record->FamilyID).empty()) return 0;

  // Stays -1 when the parameters have no field matching "D", and then prints as " -1" in every
  // size line.
  double size = -1;
  GetQModelDoubleParam(FixedFieldText(record->qmdParams).c_str(), "D", &size);

  const EnteredValues entered = ReadEnteredValues(record);
  const double supplyFlow = entered.supplyFlow;
  const double extractFlow = entered.extractFlow;
  record->SupplyAirflowLs = supplyFlow;
  record->ExtractAirflowLs = extractFlow;
  const std::string supplyFlowText = entered.supplyFlowGiven ? Line("%3.2f", supplyFlow) : "N/A";
  const std::string extractFlowText = entered.extractFlowGiven ? Line("%3.2f", extractFlow) : "N/A";

  // The four generation spectra are zeroed before any sound is calculated. Values from an earlier
  // call cannot survive into this one's list or export.
  const float zeros[kSpectrumSize] = {};
  std::memcpy(&record->RSoundGenerationSupply_dB, zeros, sizeof(zeros));
  std::memcpy(&record->RSoundGenerationOutdoor_dB, zeros, sizeof(zeros));
  std::memcpy(&record->RSoundGenerationExtract_dB, zeros, sizeof(zeros));
  std::memcpy(&record->RSoundGenerationExhaust_dB, zeros, sizeof(zeros));

  const RecordOperationPoint point = OperationPointOfRecord(*this, record);
  const double supplyDemand = point.supplyDemand, outdoorDemand = point.outdoorDemand;
  const double extractDemand = point.extractDemand, exhaustDemand = point.exhaustDemand;
  const double supplyFanSpeed = point.supplyFanSpeed, extractFanSpeed = point.extractFanSpeed;
  const double supplyVoltage = point.supplyVoltage, extractVoltage = point.extractVoltage;
  const bool supplyOutOfRange = point.supplyOutOfRange;
  const bool extractOutOfRange = point.extractOutOfRange;
  // The operation point is stored before CalculateSounds runs, because that call is handed the
  // supply fan speed read back from the record.
  record->RPressureDemandSupply_Pa = supplyDemand;
  record->RPressureDemandOutdoor_Pa = outdoorDemand;
  record->RPressureDemandExtract_Pa = extractDemand;
  record->RPressureDemandExhaust_Pa = exhaustDemand;
  record->RFanspeedSupply = supplyFanSpeed;
  record->RFanspeedExtract = extractFanSpeed;
  record->RVoltageSupply = supplyVoltage;
  record->RVoltageExtract = extractVoltage;

  ResultsWriter out(*this, list);
  const char* title = TextAPI_Str(TextHandle, kTextTitle);
  out.Add(Line("   %s \t\t\t\t\t", title != nullptr ? title : ""));

  const std::string id = FixedFieldText(record->ID);
  const std::string supplySpeedText = FanSpeedText(supplyFanSpeed);
  const std::string extractSpeedText = FanSpeedText(extractFanSpeed);
  // Holds the line still being built. A note may continue it, so it is written only once the next
  // part is known.
  std::string pending = "\tDescription \t\t\t" + id;
  switch (FanDisplayOf(id)) {
    case FanDisplay::kVolts:
      pending += ", fan speed " + supplySpeedText + "V / " + extractSpeedText + "V";
      break;
    case FanDisplay::kPercent:
      pending += ", fan speed " + supplySpeedText + "% / " + extractSpeedText + "%";
      break;
    case FanDisplay::kSpeedAndVoltage:
      pending += ", fan speed " + supplySpeedText + " / " + extractSpeedText + ", voltage " +
                 VoltageText(supplyVoltage) + "V / " + VoltageText(extractVoltage) + "V";
      break;
  }
  // Each note continues the line before it on a line of its own.
  for (const char* note : {record->familyNote, record->deviceNote}) {
    const std::string text = FixedFieldText(note, sizeof(record->familyNote));
    if (text.empty()) continue;
    pending += ", ";
    out.Add(Line("%s", pending.c_str()));
    pending = "\t\t\t\t\t" + text;
  }
  out.Add(Line("%s", pending.c_str()));

  // The warning block appears only when at least one direction lies outside its fan curve. A
  // direction within range gets no line.
  if (supplyOutOfRange || extractOutOfRange) {
    out.Add(" ");
    out.Add("\tN.B.!");
    if (supplyOutOfRange) out.Add("\t\tSupply operation point out of range!");
    if (extractOutOfRange) out.Add("\t\tExtract operation point out of range!");
  }

  CalculateSounds(*this, record, static_cast<float>(record->RFanspeedSupply));

  AddConnectionBlock(out, "Supply", supplyFlowText, PressureText(supplyDemand), size,
                     Spectrum(&record->RSoundGenerationSupply_dB).levels);
  // The outdoor connection shows the supply flow, and the exhaust connection shows the extract
  // flow. Each pair of connections moves the same air.
  AddConnectionBlock(out, "Outdoor", supplyFlowText, PressureText(outdoorDemand), size,
                     Spectrum(&record->RSoundGenerationOutdoor_dB).levels);
  AddConnectionBlock(out, "Extract", extractFlowText, PressureText(extractDemand), size,
                     Spectrum(&record->RSoundGenerationExtract_dB).levels);
  AddConnectionBlock(out, "Exhaust", extractFlowText, PressureText(exhaustDemand), size,
                     Spectrum(&record->RSoundGenerationExhaust_dB).levels);
  out.Add(" ");
  // Returns 0 even when the size or demands are unknown; those values appear in the list as "N/A"
  // or -1.
  return 0;
}
