// The range of total pressure a flow-data set's points cover at a flow
// (qpca_minmaxdptot, qpca_dptotmin).
//
// Sound data is measured along curves: along a fan curve at one fan speed
// (consecutive points of rising flow), along system curves p = k * q^2 (the
// same throttling at several fan speeds), or at fixed flows (several
// pressures at one flow). The range at flow q collects what each of these
// readings gives there:
//   1. every point measured within 0.1 l/s of q gives its pressure;
//   2. every run of consecutive points with rising flow that spans q gives
//      its pressure interpolated linearly in flow;
//   3. every system curve (points whose k = p / q^2 lies within 10 % of the
//      curve's first k, in flow order) that spans q gives its pressure
//      interpolated linearly in flow.
// When none of these reaches q, the points at the measured flow nearest to
// q (within 0.1 l/s of it; of two equally near flows the smaller) give the
// range. A set of fewer than two usable points covers nothing.
// docs/pressure-library.md works an example through.
#include <cmath>

#include "PressureLib/FlowData.h"

namespace {

const double kSameFlow = 0.1;                  // l/s
const double kSameSystemCurve = 0.1;           // relative tolerance of k
const double kSmallestForCoefficient = 0.001;  // flow and pressure of a system-curve point

struct Sample {
  double flow;
  double pressure;
};

// The set's points that take part: finite, flow and pressure not negative,
// in the set's order.
int UsableSamples(const QpcaFlowData* set, Sample* samples) {
  int n = 0;
  const int count = FlowDataPointCount(set);
  for (int i = 0; i < count; ++i) {
    const QpcaPoint point = FlowDataPoint(set, i);
    if (!std::isfinite(point.flow) || !std::isfinite(point.pressure)) continue;
    if (point.flow < 0 || point.pressure < 0) continue;
    samples[n++] = Sample{point.flow, point.pressure};
  }
  return n;
}

class Range {
 public:
  void Add(double pressure) {
    if (empty_ || pressure < lowest_) lowest_ = pressure;
    if (empty_ || pressure > highest_) highest_ = pressure;
    empty_ = false;
  }
  // The segment from a to b (b.flow > a.flow) when it spans q.
  void AddSegment(const Sample& a, const Sample& b, double q) {
    if (!(b.flow > a.flow) || q < a.flow || q > b.flow) return;
    Add(a.pressure + (b.pressure - a.pressure) * (q - a.flow) / (b.flow - a.flow));
  }
  bool empty() const { return empty_; }
  double lowest() const { return lowest_; }
  double highest() const { return highest_; }

 private:
  bool empty_ = true;
  double lowest_ = 0;
  double highest_ = 0;
};

void AddMeasuredAt(const Sample* samples, int n, double flow, Range* range) {
  for (int i = 0; i < n; ++i) {
    if (std::fabs(samples[i].flow - flow) <= kSameFlow) range->Add(samples[i].pressure);
  }
}

void AddRuns(const Sample* samples, int n, double q, Range* range) {
  for (int i = 0; i + 1 < n; ++i) range->AddSegment(samples[i], samples[i + 1], q);
}

void AddSystemCurves(const Sample* samples, int n, double q, Range* range) {
  // Curve of each sample (-1: none), and each curve's coefficient, fixed by
  // its first sample.
  int curveOf[kFlowDataMaxPoints];
  double coefficients[kFlowDataMaxPoints];
  int curves = 0;
  for (int i = 0; i < n; ++i) {
    curveOf[i] = -1;
    if (samples[i].flow < kSmallestForCoefficient ||
        samples[i].pressure < kSmallestForCoefficient) {
      continue;
    }
    const double k = samples[i].pressure / (samples[i].flow * samples[i].flow);
    for (int c = 0; c < curves && curveOf[i] < 0; ++c) {
      if (std::fabs(k - coefficients[c]) <= kSameSystemCurve * coefficients[c]) curveOf[i] = c;
    }
    if (curveOf[i] < 0) {
      coefficients[curves] = k;
      curveOf[i] = curves++;
    }
  }
  for (int c = 0; c < curves; ++c) {
    // The curve's samples in flow order (insertion sort; ties keep set order).
    Sample members[kFlowDataMaxPoints];
    int m = 0;
    for (int i = 0; i < n; ++i) {
      if (curveOf[i] != c) continue;
      int at = m++;
      while (at > 0 && members[at - 1].flow > samples[i].flow) {
        members[at] = members[at - 1];
        --at;
      }
      members[at] = samples[i];
    }
    for (int i = 0; i + 1 < m; ++i) range->AddSegment(members[i], members[i + 1], q);
  }
}

// The measured flow nearest to q; of two equally near the smaller.
double NearestMeasuredFlow(const Sample* samples, int n, double q) {
  double nearest = samples[0].flow;
  for (int i = 1; i < n; ++i) {
    const double distance = std::fabs(samples[i].flow - q);
    const double best = std::fabs(nearest - q);
    if (distance < best || (distance == best && samples[i].flow < nearest)) {
      nearest = samples[i].flow;
    }
  }
  return nearest;
}

bool PressureRangeAt(const QpcaFlowData* set, float flow, double* lowest, double* highest) {
  if (set == nullptr || !std::isfinite(flow)) return false;
  Sample samples[kFlowDataMaxPoints];
  const int n = UsableSamples(set, samples);
  if (n < 2) return false;
  const double q = flow;
  Range range;
  AddMeasuredAt(samples, n, q, &range);
  AddRuns(samples, n, q, &range);
  AddSystemCurves(samples, n, q, &range);
  if (range.empty()) AddMeasuredAt(samples, n, NearestMeasuredFlow(samples, n, q), &range);
  *lowest = range.lowest();
  *highest = range.highest();
  return true;
}

}  // namespace

float qpca_dptotmin(const QpcaFlowData* set, float flow) {
  double lowest = 0, highest = 0;
  if (!PressureRangeAt(set, flow, &lowest, &highest)) return 0;
  return static_cast<float>(lowest);
}

void qpca_minmaxdptot(const QpcaFlowData* set, float flow, float* minimum, float* maximum) {
  double lowest = 0, highest = 0;
  if (!PressureRangeAt(set, flow, &lowest, &highest)) lowest = highest = 0;
  if (minimum != nullptr) *minimum = static_cast<float>(lowest);
  if (maximum != nullptr) *maximum = static_cast<float>(highest);
}
