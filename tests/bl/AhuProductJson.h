// JSON of hand-made air handling unit records for the fixture databases of
// the operation point, sound and results tests: fan curves, sound tables,
// the sound description and duct size of a unit, units and families.
#ifndef KORRIN_TESTS_BL_AHUPRODUCTJSON_H_
#define KORRIN_TESTS_BL_AHUPRODUCTJSON_H_

#include <cstdint>
#include <string>
#include <vector>

namespace korrin_test {

// One point of a fan curve attribute.
struct FanPoint {
  double flow;      // l/s
  double pressure;  // Pa
  double fanSpeed;
  double voltage;  // V
};

// A fan step on the straight line p = startPressure - q through the flows
// 50, the middle and endFlow (l/s).
struct FanStep {
  double startPressure;
  double endFlow;
  double fanSpeed;
  double voltage;
};

std::vector<FanPoint> StepPoints(const std::vector<FanStep>& steps);

// Steps j = 0 … count-1 with startPressure = base + 100 j, endFlow = 150 +
// 50 j, fan speed speedBase + 10 j and voltage voltageBase + 2 j. At the flow
// 100 l/s step j delivers base - 100 + 100 j Pa.
std::vector<FanStep> RisingSteps(int count, double base, double speedBase, double voltageBase);

// One element of a sound table.
struct SoundPoint {
  double flow;              // l/s
  double pressure;          // Pa
  std::vector<int> levels;  // eight bands, dB
  double fanSpeed;
};

// The eight bands all at level, or rising by step per band.
std::vector<int> Levels(int level, int step = 0);

// "number": {…} attribute texts.
std::string FanCurveAttribute(int number, const std::vector<FanPoint>& points);
std::string SoundTableAttribute(int number, const std::vector<SoundPoint>& points);
// Sound description (1687): kind, duct-size exponent, flow range.
std::string SoundDescriptionAttribute(int kind, double exponent, double smallestFlow,
                                      double largestFlow);
// Duct size (1688): shape 0 round, else rectangular; sizes in mm.
std::string DuctSizeAttribute(int shape, int size1, int size2);
std::string TextAttribute(int number, const std::string& text);

// A unit record of class AFA with the attribute texts, and a family record
// (product code 1505 = key) listing the members.
std::string UnitRecord(const std::string& key, const std::vector<std::string>& attributes);
std::string FamilyRecord(const std::string& key, const std::vector<std::string>& members,
                         const std::vector<std::string>& attributes = {});
std::string JoinRecords(const std::vector<std::string>& records);

}  // namespace korrin_test

#endif  // KORRIN_TESTS_BL_AHUPRODUCTJSON_H_
