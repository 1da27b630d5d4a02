/*
 * Builds the JSON text of hand-made AFA product records for fixture databases. Numbers are printed
 * with nine significant digits, and each attribute becomes a "number": {…} entry with a struct
 * description and an element array. StepPoints and RisingSteps generate fan curve points, Levels
 * generates sound bands, and the attribute builders turn these into entry texts. UnitRecord and
 * FamilyRecord wrap the entries into records, and JoinRecords joins the records into one list.
 */
#include "bl/AhuProductJson.h"

#include <cstdio>

namespace korrin_test {
namespace {

// A number as JSON, exact for the floats of the tests.
std::string Number(double value) {
  char text[40];
  // Nine significant digits are enough to print any float so that it reads back unchanged, for
  // example 137.5 as "137.5". Text longer than 40 characters would be cut by snprintf.
  std::snprintf(text, sizeof(text), "%.9g", value);
  return text;
}

// The separator goes only between parts, so an empty vector gives an empty string and a single
// part is returned as it is.
std::string Join(const std::vector<std::string>& parts, const char* separator) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += separator;
    joined += parts[i];
  }
  return joined;
}

// Wraps text in double quotes without escaping any character inside.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// Each step yields three points in order, at flows 50, the midpoint and endFlow, with pressure
// startPressure - flow. For example {300, 150} gives (50, 250), (100, 200) and (150, 150).
std::vector<FanPoint> StepPoints(const std::vector<FanStep>& steps) {
  std::vector<FanPoint> points;
  for (const FanStep& step : steps) {
    const double flows[3] = {50, (50 + step.endFlow) / 2, step.endFlow};
    for (double flow : flows) {
      points.push_back({flow, step.startPressure - flow, step.fanSpeed, step.voltage});
    }
  }
  return points;
}

// With count 2 and base 200: step 0 is {200, 150}, step 1 is {300, 200}. At 100 l/s they deliver
// 100 and 200 Pa.
std::vector<FanStep> RisingSteps(int count, double base, double speedBase, double voltageBase) {
  std::vector<FanStep> steps;
  for (int j = 0; j < count; ++j) {
    steps.push_back(
        {base + 100.0 * j, 150.0 + 50.0 * j, speedBase + 10.0 * j, voltageBase + 2.0 * j});
  }
  return steps;
}

// Levels(40, 2) gives 40, 42, …, 54, and Levels(40) gives eight 40s.
std::vector<int> Levels(int level, int step) {
  std::vector<int> levels;
  for (int k = 0; k < 8; ++k) levels.push_back(level + step * k);
  return levels;
}

std::string FanCurveAttribute(int number, const std::vector<FanPoint>& points) {
  std::vector<std::string> elements;
  for (const FanPoint& point : points) {
    elements.push_back("[" + Number(point.flow) + ", " + Number(point.pressure) + ", " +
                       Number(point.fanSpeed) + ", " + Number(point.voltage) + "]");
  }
  return Quoted(std::to_string(number)) + R"(: {"struct": "f32 f32 f32 f32", "elements": [)" +
         Join(elements, ", ") + "]}";
}

// The struct names eight u8 bands per element. The levels vector is written as given, so it needs
// eight values, as Levels returns.
std::string SoundTableAttribute(int number, const std::vector<SoundPoint>& points) {
  std::vector<std::string> elements;
  for (const SoundPoint& point : points) {
    std::vector<std::string> levels;
    for (int level : point.levels) levels.push_back(std::to_string(level));
    elements.push_back("[" + Number(point.flow) + ", " + Number(point.pressure) + ", [" +
                       Join(levels, ", ") + "], " + Number(point.fanSpeed) + "]");
  }
  return Quoted(std::to_string(number)) + R"(: {"struct": "f32 f32 u8x8 f32", "elements": [)" +
         Join(elements, ", ") + "]}";
}

// Always a single element under attribute 1687.
std::string SoundDescriptionAttribute(int kind, double exponent, double smallestFlow,
                                      double largestFlow) {
  return R"("1687": {"struct": "i16 f32 f32 f32", "elements": [[)" + std::to_string(kind) + ", " +
         Number(exponent) + ", " + Number(smallestFlow) + ", " + Number(largestFlow) + "]]}";
}

std::string DuctSizeAttribute(int shape, int size1, int size2) {
  return R"("1688": {"struct": "i16 i16 i16", "elements": [[)" + std::to_string(shape) + ", " +
         std::to_string(size1) + ", " + std::to_string(size2) + "]]}";
}

std::string TextAttribute(int number, const std::string& text) {
  return Quoted(std::to_string(number)) + R"(: {"text": )" + Quoted(text) + "}";
}

// Attribute 1150 with int32 [1] always comes first, before the caller's attributes.
std::string UnitRecord(const std::string& key, const std::vector<std::string>& attributes) {
  std::vector<std::string> all = {R"("1150": {"int32": [1]})"};
  all.insert(all.end(), attributes.begin(), attributes.end());
  return R"({"class": "AFA", "key": )" + Quoted(key) + R"(, "attributes": {)" + Join(all, ", ") +
         "}}";
}

// A family record gets 1150 = [2] and product code 1505 = key, then the caller's attributes, then
// the quoted member keys.
std::string FamilyRecord(const std::string& key, const std::vector<std::string>& members,
                         const std::vector<std::string>& attributes) {
  std::vector<std::string> all = {R"("1150": {"int32": [2]})", TextAttribute(1505, key)};
  all.insert(all.end(), attributes.begin(), attributes.end());
  std::vector<std::string> quoted;
  for (const std::string& member : members) quoted.push_back(Quoted(member));
  return R"({"class": "AFA", "key": )" + Quoted(key) + R"(, "attributes": {)" + Join(all, ", ") +
         R"(}, "members": [)" + Join(quoted, ", ") + "]}";
}

// No surrounding brackets are added, matching the record list UseProducts takes in
// ProductCodeTest.
std::string JoinRecords(const std::vector<std::string>& records) { return Join(records, ",\n"); }

}  // namespace korrin_test
