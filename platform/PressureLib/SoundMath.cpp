// Level arithmetic of the sound calculation: the log-linear interpolation
// between two measurements and the A-weighted total of an octave spectrum.
// Both work in double precision and never give NaN or infinity for finite
// arguments.
#include <cfloat>
#include <cmath>

#include "PressureLib/FlowData.h"

namespace {

// A-weighting of the octave bands 63 Hz to 8 kHz, dB.
const double kAWeighting[8] = {-26.2, -16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1};

float ToFloat(double value) {
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

// y at position u on the line through (u1, y1) and (u2, y2); the mean of
// y1 and y2 when u1 == u2, since two readings at one abscissa give no slope.
double Interpolate(double u1, double u2, double u, double y1, double y2) {
  if (u1 == u2) return 0.5 * (y1 + y2);
  return y1 + (y2 - y1) * ((u - u1) / (u2 - u1));
}

}  // namespace

float qpca_loglin_interp(float x1, float x2, float x, float y1, float y2) {
  const bool y1Finite = std::isfinite(y1), y2Finite = std::isfinite(y2);
  if (!y1Finite || !y2Finite) return y1Finite ? y1 : (y2Finite ? y2 : 0.0f);
  if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(x)) {
    return ToFloat(0.5 * (static_cast<double>(y1) + y2));
  }
  if (x1 > 0 && x2 > 0 && x > 0) {
    return ToFloat(Interpolate(std::log10(static_cast<double>(x1)),
                               std::log10(static_cast<double>(x2)),
                               std::log10(static_cast<double>(x)), y1, y2));
  }
  // No logarithm of a non-positive value: linear in x.
  return ToFloat(Interpolate(x1, x2, x, y1, y2));
}

float qpca_LpA(const float* levels) {
  if (levels == nullptr) return 0;
  double energy = 0;
  for (int k = 0; k < 8; ++k) {
    const double level = levels[k];
    if (!std::isfinite(level) || level <= 0) continue;  // no sound in this band
    energy += std::pow(10.0, (level + kAWeighting[k]) / 10.0);
  }
  if (energy <= 0) return 0;
  return ToFloat(10.0 * std::log10(energy));
}
