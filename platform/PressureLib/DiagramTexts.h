// The words of the two diagrams: numbered texts of the text database
// (22001 upward, data/text/*-diagrams.txt) in the language the caller
// selected on its handle, with built-in English ones when no text database
// is given or it lacks a number.
#ifndef KORRIN_PRESSURELIB_DIAGRAMTEXTS_H_
#define KORRIN_PRESSURELIB_DIAGRAMTEXTS_H_

#include <string>

#include "PressureLib/Diagrams.h"

enum DiagramText {
  kTextFanDiagramSubtitle = 22001,
  kTextNoDuctSize,
  kTextAirFlow,
  kTextTotalPressure,
  kTextStaticPressure,
  kTextNoFanCurve,
  kTextOperatingPoint,
  kTextFanStep,
  kTextSystemCurve,
  kTextFlowOnly,
  kTextOutsideCurves,
  kTextNoSoundDataHere,
  kTextSoundPower,
  kTextSupplyConnection,
  kTextExtractConnection,
  kTextOutdoorConnection,
  kTextExhaustConnection,
  kTextFrequency,
  kTextPowerLevel,
  kTextPowerBars,
  kTextWeightedBars,
  kTextTotalLwA,
};

// The text of number in the handle's language; the built-in English text
// when textHandle is 0 or has none.
std::string DiagramWord(int textHandle, DiagramText number);

// What a diagram shows its words and numbers in: the caller's presentation
// (Diagrams.h) kept beyond the call that set it. The defaults are the
// built-in English texts, l/s and Pa without decimals.
struct ShownPresentation {
  int textHandle = 0;
  std::string flowUnit = "l/s";
  double flowPerLitre = 1;
  int flowDecimals = 0;
  std::string pressureUnit = "Pa";
  double pressurePerPascal = 1;
  int pressureDecimals = 0;

  std::string Word(DiagramText number) const { return DiagramWord(textHandle, number); }
  // A flow in l/s and a pressure in Pa as shown: "540.00 m³/h", "246.60 Pa".
  std::string Flow(double litresPerSecond) const;
  std::string Pressure(double pascal) const;
};

// The presentation asked for; fields left 0 or null keep their defaults.
ShownPresentation PresentationFrom(const DiagramPresentation* presentation);

// What a caller who knows the whole operating point adds to either
// diagram, kept from the setting calls to the drawing: how to show it, the
// fan step the selection runs at and the spectrum there.
struct CallerSettings {
  ShownPresentation shown;
  int selectedStep = -1;  // index of the caller's step in the fan curve; -1 none
  bool haveSpectrum = false;
  float spectrum[8] = {};  // dB, 63 Hz ... 8 kHz

  // 0; -1 (step unchanged) for a step below -1.
  int SetStep(int step);
  // Keeps the eight levels; null forgets them.
  void SetSpectrum(const float* levels);
};

#endif  // KORRIN_PRESSURELIB_DIAGRAMTEXTS_H_
