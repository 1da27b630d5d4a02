// Number-to-text conversion for the export. Values are rounded half up to the
// wanted number of decimals before formatting, so the text shows the rounded
// value whatever the formatter's own rounding would do.
#include "Bl/Converter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Bl/FixedText.h"
#include "Bl/Report.h"
#include "UtilityLib/PDebug.h"
#include "UtilityLib/Strings.h"

namespace {

const char kSource[] = "Bl\\Converter";

// The old marks of a missing number; both convert to an empty text.
const double kMissingValue = -32768.0;

// Size of the formatting buffer. Longer results are cut to it, and no
// precision above it can change the visible text.
const int kWorkSize = 1024;

// Size of NumberToText's buffer: at most 31 characters and a terminator.
const int kTextSize = 32;

// The formatter's precision when none (a negative one) is given.
const int kDefaultPrecision = 6;

}  // namespace

BL_Converter::BL_Converter() : owner_(nullptr) {}

BL_Converter::~BL_Converter() { owner_ = nullptr; }

void BL_Converter::Initialize(C_BLDll2* owner) { owner_ = owner; }

int BL_Converter::NumberToString(double value, char* out, int size, int numberOfDecimals) {
  if (out == nullptr || size < 1) return -1;
  std::memset(out, 0, static_cast<std::size_t>(size));
  if (value == NULLDOUBLE || value == kMissingValue) return 0;

  if (numberOfDecimals < 0 || numberOfDecimals >= 50) {
    KORRIN_WARNING_AND_BREAK(PDebug::FormatOutputString("ASSERT(%s) %s",
                                              "NumberOfDecimals >= 0 && NumberOfDecimals < 50",
                                              "strange"),
                   kSource, "BL_Converter::NumberToString");
  }
  // 10^n: for n >= 0 by repeated multiplication, exact for every n up to 22;
  // for a negative n the power is 10^n proper (0.1 for -1), so the value is
  // rounded to tens, hundreds and so on. The loop stops once the power has
  // overflowed, however large n is.
  double power = 1.0;
  for (int i = 0; i < numberOfDecimals && std::isfinite(power); ++i) power *= 10.0;
  if (numberOfDecimals < 0) power = std::pow(10.0, numberOfDecimals);
  // Guard: when the scaling overflows (a huge value or power) or the power
  // underflows to zero, rounding could only give infinity or NaN; the value
  // is then kept as it is, since it has no digits at that position to round.
  const double scaled = value * power;
  if (std::isfinite(scaled) && power != 0.0) value = std::floor(scaled + 0.5) / power;

  const int precision = numberOfDecimals < 0 ? kDefaultPrecision
                                             : std::min(numberOfDecimals, kWorkSize);
  char work[kWorkSize] = {};
  std::snprintf(work, sizeof(work), "%.*f", precision, value);
  CopyTerminatedText(out, static_cast<std::size_t>(size), work);
  return 0;
}

std::string BL_Converter::NumberToText(double value, int unit) {
  char text[kTextSize];
  NumberToString(value, text, sizeof(text), DecimalsForUnit(unit));
  return std::string(text);
}

int BL_Converter::DecimalsForUnit(int unit) {
  switch (unit) {
    case -3:
      return 0;
    case -2:
      return 3;
    case 8000:
    case 8001:
    case 8002:
      return 2;
    case 8003:
    case 8004:
      return 0;
    case 8005:
      return 3;
    case 8006:
      return 0;
    case 8007:
    case 8009:
    case 8013:
    case 8015:
    case 8018:
      return 1;
    case 8008:
    case 8010:
    case 8011:
    case 8012:
    case 8014:
    case 8017:
    case 8019:
    case 8027:
    case 8028:
    case 8029:
      return 0;
    case 8016:
    case 8020:
    case 8021:
    case 8022:
    case 8023:
    case 8024:
    case 8025:
    case 8026:
      return 2;
    default:
      return 2;
  }
}
