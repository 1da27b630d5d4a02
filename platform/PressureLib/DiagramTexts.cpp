/*
 * Supplies the diagrams' words, units and number formats. DiagramWord asks the caller's text
 * database first and falls back to a built-in English table. PresentationFrom checks a caller's
 * presentation into a ShownPresentation, whose Flow and Pressure convert and format values.
 * CallerSettings keeps the step and spectrum between the setting calls and the drawing.
 */
#include "PressureLib/DiagramTexts.h"

#include <cstdio>
#include <cstring>

#include "UtilityLib/TextAPI.h"

namespace {

// The English texts, in the order of DiagramText; data/text keeps the same
// texts for the text database.
const char* const kEnglish[] = {
    "Fan diagram, supply fan",
    "no duct size: total pressure",
    "Air flow q",
    "Total pressure \xCE\x94pt",
    "Static pressure \xCE\x94ps",
    "No fan curve data",
    "Operating point",
    "Selected fan step",
    "System curve",
    "flow only, no pressure given",
    "lies outside the fan curves",
    "no sound data at this point",
    "Sound power",
    "supply connection",
    "extract connection",
    "outdoor connection",
    "exhaust connection",
    "Octave band centre frequency (Hz)",
    "Sound power level Lw (dB)",
    "Lw",
    "Lw,A (A-weighted)",
    "Total LwA",
};
// kEnglish must keep one entry per DiagramText, in enum order.
const int kCount = sizeof(kEnglish) / sizeof(kEnglish[0]);

}  // namespace

std::string DiagramWord(int textHandle, DiagramText number) {
  if (textHandle != 0) {
    const char* text = TextAPI_Str(textHandle, number);
    if (text != nullptr && *text != '\0') return text;
  }
  // kTextAirFlow, 22003, gives index 2, "Air flow q"; a number outside the table gives "".
  const int index = number - kTextFanDiagramSubtitle;
  return index >= 0 && index < kCount ? kEnglish[index] : "";
}

namespace {

std::string Quantity(double value, int decimals, const std::string& unit) {
  char text[64];
  // With 2 decimals, 246.6 becomes "246.60 ", and the unit follows the space.
  std::snprintf(text, sizeof(text), "%.*f ", decimals, value);
  return text + unit;
}

}  // namespace

std::string ShownPresentation::Flow(double litresPerSecond) const {
  return Quantity(litresPerSecond * flowPerLitre, flowDecimals, flowUnit);
}

std::string ShownPresentation::Pressure(double pascal) const {
  return Quantity(pascal * pressurePerPascal, pressureDecimals, pressureUnit);
}

ShownPresentation PresentationFrom(const DiagramPresentation* presentation) {
  ShownPresentation shown;
  if (presentation == nullptr) return shown;
  const DiagramPresentation& p = *presentation;
  shown.textHandle = p.textHandle;
  // A unit is taken only together with a usable factor, so a caller's unit is never paired with
  // the default factor.
  if (p.flowUnit != nullptr && *p.flowUnit != '\0' && p.flowPerLitre > 0) {
    shown.flowUnit = p.flowUnit;
    shown.flowPerLitre = p.flowPerLitre;
  }
  if (p.pressureUnit != nullptr && *p.pressureUnit != '\0' && p.pressurePerPascal > 0) {
    shown.pressureUnit = p.pressureUnit;
    shown.pressurePerPascal = p.pressurePerPascal;
  }
  // Decimals outside 0 to 6 fall back to 0.
  shown.flowDecimals = p.flowDecimals >= 0 && p.flowDecimals <= 6 ? p.flowDecimals : 0;
  shown.pressureDecimals =
      p.pressureDecimals >= 0 && p.pressureDecimals <= 6 ? p.pressureDecimals : 0;
  return shown;
}

int CallerSettings::SetStep(int step) {
  // A rejected step leaves the earlier selection in place.
  if (step < -1) return -1;
  selectedStep = step;
  return 0;
}

void CallerSettings::SetSpectrum(const float* levels) {
  haveSpectrum = levels != nullptr;
  // Eight floats are copied, so a non-null levels must hold eight values.
  if (levels != nullptr) std::memcpy(spectrum, levels, sizeof(spectrum));
}
