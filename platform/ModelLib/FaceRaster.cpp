#include "ModelLib/FaceRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

const int kSamples = 3;
const int kPixelSamples = kSamples * kSamples;
const uint32_t kWhite = 0xFFFFFFFFu;
const double kNoDepth = -1e300;

// The depth of a sample no face reached: below every face's depth, and
// every byte of it is kBackgroundByte, so that a row of depths is set back
// with memset instead of a store per sample.
const unsigned char kBackgroundByte = 0xFE;  // the double -2.7e303

double BackgroundDepth() {
  double depth;
  std::memset(&depth, kBackgroundByte, sizeof(depth));
  return depth;
}

// The opaque pixel of a colour (channels 0 to 1).
uint32_t OpaquePixel(const double* colour) {
  uint32_t argb = 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    const double v = std::min(1.0, std::max(0.0, colour[c]));
    argb |= static_cast<uint32_t>(v * 255.0 + 0.5) << (16 - 8 * c);
  }
  return argb;
}

// A face in sample coordinates (kSamples to a pixel), with the sample rows
// and columns of its bounding box inside the picture.
struct FaceOnPage {
  double x[3], y[3];
  int left, right, top, bottom;
  // On the sample row through sy, the samples inside lie from the largest
  // of the lows' bound[k].at(sy) to the smallest of the highs', the bounds
  // being sample centres, provided no bound[k].at(sy) of the rest (the
  // levels) is below -1e-9. The lows come first, then the highs. Each
  // bound is where one barycentric weight falls to -1e-9 (a sample on an
  // edge counts as inside); a weight that does not change along a row
  // bounds the rows instead. The depth of the sample (sx, sy) is
  // depth.at(sy) + depthStep * sx.
  struct Linear {
    double a, b;
    double at(double sy) const { return a + b * sy; }
  };
  Linear bound[3], depth;
  int lows, highs;
  double depthStep;
  float colour[3];
  uint32_t argb;  // the colour as a whole pixel of it
  // Whether edge k (from corner k to the next) may part this face's colour
  // from another's: false for an edge it shares with one face of its colour.
  bool outline[3];
  // Along edge k, x changes by slope[k] per unit of y (0 when level).
  double slope[3];
};

// The samples of a face on one sample row: columns from to to, the depth
// at column c being depth + depthStep * (c + 0.5).
struct Span {
  int from, to;
  double depth;
};

// Edge k of a face (from corner k to the next), its ends ordered, the
// lesser first: equal keys are an edge two faces share.
struct FaceEdge {
  double key[4];
  int face, k;
};

}  // namespace

// What a picture needs beside its pixels, kept from one picture to the
// next of a thread so that drawing allocates only when it meets a larger
// picture or more faces.
struct FaceRasterBuffers {
  std::vector<FaceOnPage> faces;
  std::vector<int> byTop;   // faces by their first sample row, then by order
  std::vector<int> active;  // the faces crossing the rows at work, in order
  std::vector<int> merged;
  std::vector<FaceEdge> edges;  // for FindInnerEdges
  // The colour of the face at each pixel's centre sample, for three pixel
  // rows in turn (row r in slot r % 3), with the columns each slot's faces
  // reached, first and last; outside them the slot is white.
  std::vector<uint32_t> centre;
  int centreFirst[3], centreLast[3];
  // One row's centre samples' depths while they are taken; the background
  // between rows.
  std::vector<double> centreDepth;
  std::vector<unsigned char> sampled;  // 1 for a pixel of the row to sample in full
  std::vector<int> sampledColumns;     // those pixels, left to right
  // The pixels from sampledLow to sampledHigh hold every sampled one; for
  // each of them, the index in sampledColumns of the first sampled pixel at
  // or right of it (see FirstSampledFrom).
  int sampledLow, sampledHigh;
  std::vector<int> nextSampled;
  std::vector<double> depth;  // their samples, kPixelSamples each
  std::vector<int> owner;     // the face at each of them, -1 for none
};

namespace {

// Not inlined: the caller then holds the buffers' address, where inlined
// code would look the thread's copy up again at each use.
__attribute__((noinline)) FaceRasterBuffers* Buffers() {
  static thread_local FaceRasterBuffers buffers;
  return &buffers;
}

// Clears the outline flag of each edge that exactly two faces of one
// colour share, corner for corner: on either side of it the same colour
// shows, so it needs no antialiasing. A face of another colour over it has
// edges of its own.
void FindInnerEdges(FaceRasterBuffers* buffers) {
  std::vector<FaceEdge>& edges = buffers->edges;
  edges.clear();
  edges.reserve(3 * buffers->faces.size());
  for (std::size_t i = 0; i < buffers->faces.size(); ++i) {
    FaceOnPage& f = buffers->faces[i];
    for (int k = 0; k < 3; ++k) {
      f.outline[k] = true;
      const int next = (k + 1) % 3;
      FaceEdge edge{{f.x[k], f.y[k], f.x[next], f.y[next]}, static_cast<int>(i), k};
      if (std::make_pair(edge.key[2], edge.key[3]) < std::make_pair(edge.key[0], edge.key[1])) {
        std::swap(edge.key[0], edge.key[2]);
        std::swap(edge.key[1], edge.key[3]);
      }
      edges.push_back(edge);
    }
  }
  const auto less = [](const FaceEdge& a, const FaceEdge& b) {
    return std::lexicographical_compare(a.key, a.key + 4, b.key, b.key + 4);
  };
  std::sort(edges.begin(), edges.end(), less);
  for (std::size_t i = 0; i < edges.size();) {
    std::size_t end = i + 1;
    while (end < edges.size() && !less(edges[i], edges[end])) ++end;
    FaceOnPage& a = buffers->faces[edges[i].face];
    if (end - i == 2) {
      FaceOnPage& b = buffers->faces[edges[i + 1].face];
      if (a.argb == b.argb) a.outline[edges[i].k] = b.outline[edges[i + 1].k] = false;
    }
    i = end;
  }
}

void PrepareFaces(const std::vector<RasterFace>& faces, int width, int height,
                  FaceRasterBuffers* buffers) {
  const int w = width * kSamples;
  const int h = height * kSamples;
  buffers->faces.clear();
  buffers->faces.reserve(faces.size());
  for (const RasterFace& face : faces) {
    FaceOnPage f;
    for (int k = 0; k < 3; ++k) {
      f.x[k] = face.x[k] * kSamples;
      f.y[k] = face.y[k] * kSamples;
    }
    const double* x = f.x;
    const double* y = f.y;
    const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (std::fabs(area) < 1e-12) continue;
    f.left = std::max(0, static_cast<int>(std::floor(std::min({x[0], x[1], x[2]}))));
    f.right = std::min(w - 1, static_cast<int>(std::ceil(std::max({x[0], x[1], x[2]}))));
    f.top = std::max(0, static_cast<int>(std::floor(std::min({y[0], y[1], y[2]}))));
    f.bottom = std::min(h - 1, static_cast<int>(std::ceil(std::max({y[0], y[1], y[2]}))));
    if (f.left > f.right || f.top > f.bottom) continue;
    // Set once per face: a sample row then finds its span with a few
    // products, however many rows the face crosses. Weight k of the sample
    // (sx, sy) is offset[k] + rowStep[k] * sy + step[k] * sx.
    double offset[3], rowStep[3], step[3];
    offset[0] = (x[1] * y[2] - x[2] * y[1]) / area;
    rowStep[0] = (x[2] - x[1]) / area;
    step[0] = (y[1] - y[2]) / area;
    offset[1] = (x[2] * y[0] - x[0] * y[2]) / area;
    rowStep[1] = (x[0] - x[2]) / area;
    step[1] = (y[2] - y[0]) / area;
    offset[2] = 1.0 - offset[0] - offset[1];
    rowStep[2] = -rowStep[0] - rowStep[1];
    step[2] = -step[0] - step[1];
    // Each weight in turn: the lows, then the highs, then the levels.
    int next = 0;
    for (int kind = 0; kind < 3; ++kind) {
      for (int k = 0; k < 3; ++k) {
        const int stepKind = step[k] > 0.0 ? 0 : step[k] < 0.0 ? 1 : 2;
        if (stepKind != kind) continue;
        if (kind == 2) {
          f.bound[next++] = {offset[k], rowStep[k]};
        } else {
          const double inverse = 1.0 / step[k];
          f.bound[next++] = {(-1e-9 - offset[k]) * inverse, -rowStep[k] * inverse};
        }
      }
      if (kind == 0) f.lows = next;
      if (kind == 1) f.highs = next - f.lows;
    }
    const double* depth = face.z;
    f.depth = {offset[0] * depth[0] + offset[1] * depth[1] + offset[2] * depth[2],
               rowStep[0] * depth[0] + rowStep[1] * depth[1] + rowStep[2] * depth[2]};
    f.depthStep = step[0] * depth[0] + step[1] * depth[1] + step[2] * depth[2];
    for (int k = 0; k < 3; ++k) {
      const int next = (k + 1) % 3;
      f.slope[k] = y[next] != y[k] ? (x[next] - x[k]) / (y[next] - y[k]) : 0.0;
    }
    std::copy(face.colour, face.colour + 3, f.colour);
    const double colour[3] = {face.colour[0], face.colour[1], face.colour[2]};
    f.argb = OpaquePixel(colour);
    buffers->faces.push_back(f);
  }
  FindInnerEdges(buffers);
  buffers->byTop.resize(buffers->faces.size());
  for (std::size_t i = 0; i < buffers->faces.size(); ++i) buffers->byTop[i] = static_cast<int>(i);
  std::stable_sort(buffers->byTop.begin(), buffers->byTop.end(), [buffers](int a, int b) {
    return buffers->faces[a].top < buffers->faces[b].top;
  });
}

// The face's samples on a sample row; false when it has none there.
bool SpanOnRow(const FaceOnPage& f, int row, Span* span) {
  if (row < f.top || row > f.bottom) return false;
  const double sy = row + 0.5;
  const int levelsFrom = f.lows + f.highs;
  for (int k = levelsFrom; k < 3; ++k) {
    if (f.bound[k].at(sy) < -1e-9) return false;  // no sample of the row is inside
  }
  double low = f.left + 0.5, high = f.right + 0.5;  // sample centres
  for (int k = 0; k < f.lows; ++k) low = std::max(low, f.bound[k].at(sy));
  for (int k = f.lows; k < levelsFrom; ++k) high = std::min(high, f.bound[k].at(sy));
  if (low > high) return false;
  // The columns whose centres lie from low to high. Both are at least 0.5
  // (a face's columns start at 0), where truncation is the floor, and the
  // floor plus a step where it falls short is the ceiling.
  const double first = low - 0.5, last = high - 0.5;
  const int truncated = static_cast<int>(first);
  span->from = std::max(f.left, truncated + (truncated < first));
  span->to = std::min(f.right, static_cast<int>(last));
  span->depth = f.depth.at(sy);
  return span->from <= span->to;
}

// Brings the active faces to those crossing the sample rows from first to
// last: adds the faces that begin by last (next indexes byTop) and drops
// those that ended above first. The list stays in the faces' order.
void AdvanceActiveFaces(int first, int last, std::size_t* next, FaceRasterBuffers* buffers) {
  const std::size_t begin = *next;
  while (*next < buffers->byTop.size() && buffers->faces[buffers->byTop[*next]].top <= last) {
    ++*next;
  }
  if (*next > begin) {
    std::sort(buffers->byTop.begin() + begin, buffers->byTop.begin() + *next);
    buffers->merged.clear();
    std::merge(buffers->active.begin(), buffers->active.end(), buffers->byTop.begin() + begin,
               buffers->byTop.begin() + *next, std::back_inserter(buffers->merged));
    buffers->active.swap(buffers->merged);
  }
  buffers->active.erase(
      std::remove_if(buffers->active.begin(), buffers->active.end(),
                     [first, buffers](int index) { return buffers->faces[index].bottom < first; }),
      buffers->active.end());
}

// Sets the centre colours of the slot of pixel row py back to white and
// returns them.
uint32_t* ClearCentres(int py, int width, FaceRasterBuffers* buffers) {
  const int slot = py % 3;
  uint32_t* colour = buffers->centre.data() + static_cast<std::size_t>(slot) * width;
  if (buffers->centreFirst[slot] <= buffers->centreLast[slot]) {
    std::fill(colour + buffers->centreFirst[slot], colour + buffers->centreLast[slot] + 1, kWhite);
  }
  buffers->centreFirst[slot] = width;
  buffers->centreLast[slot] = -1;
  return colour;
}

// The colour at the centre sample of each pixel of pixel row py (the
// middle sample row and column of its samples).
void RenderCentres(int py, int width, FaceRasterBuffers* buffers) {
  const int slot = py % 3;
  uint32_t* colour = ClearCentres(py, width, buffers);
  double* depth = buffers->centreDepth.data();
  int first = width, last = -1;
  const int row = py * kSamples + kSamples / 2;
  for (int index : buffers->active) {
    const FaceOnPage& f = buffers->faces[index];
    Span span;
    if (!SpanOnRow(f, row, &span)) continue;
    // The pixels whose centre column (kSamples * px + 1) lies in the span.
    const int from = (span.from + 1) / kSamples;
    const int to = (span.to + 2) / kSamples - 1;
    if (from > to) continue;
    first = std::min(first, from);
    last = std::max(last, to);
    const double step = f.depthStep * kSamples;
    const uint32_t argb = f.argb;
    double sampleDepth = span.depth + f.depthStep * (from * kSamples + 1.5);
    for (int px = from; px <= to; ++px, sampleDepth += step) {
      // Without a branch: whether a face is nearer changes from pixel to
      // pixel along its edges with others, which a branch mispredicts.
      const bool nearer = !(sampleDepth <= depth[px]);
      depth[px] = nearer ? sampleDepth : depth[px];
      colour[px] = nearer ? argb : colour[px];
    }
  }
  if (first <= last) {
    std::memset(depth + first, kBackgroundByte, sizeof(double) * (last + 1 - first));
  }
  buffers->centreFirst[slot] = first;
  buffers->centreLast[slot] = last;
}

void MarkSampled(int from, int to, int width, FaceRasterBuffers* buffers) {
  from = std::max(from, 0);
  to = std::min(to, width - 1);
  if (from > to) return;
  std::memset(buffers->sampled.data() + from, 1, to + 1 - from);
  buffers->sampledLow = std::min(buffers->sampledLow, from);
  buffers->sampledHigh = std::max(buffers->sampledHigh, to);
}

// The index in sampledColumns of the first sampled pixel at or right of
// pixel px (the list's size when there is none).
std::size_t FirstSampledFrom(int px, const FaceRasterBuffers& buffers) {
  if (px < buffers.sampledLow) return 0;
  if (px > buffers.sampledHigh) return buffers.sampledColumns.size();
  return buffers.nextSampled[px];
}

// Marks the pixels of row py to be sampled in full: those an edge of an
// active face crosses, and those whose centre colour differs from a
// neighbour's. Lists them in sampledColumns.
void MarkRow(int py, int width, int height, FaceRasterBuffers* buffers) {
  buffers->sampledLow = width;
  buffers->sampledHigh = -1;
  const double bandTop = py * kSamples, bandBottom = bandTop + kSamples;
  for (int index : buffers->active) {
    const FaceOnPage& f = buffers->faces[index];
    if (f.bottom < bandTop || f.top > bandBottom) continue;
    for (int k = 0; k < 3; ++k) {
      if (!f.outline[k]) continue;
      const double xa = f.x[k], ya = f.y[k];
      const double xb = f.x[(k + 1) % 3], yb = f.y[(k + 1) % 3];
      if (std::max(ya, yb) < bandTop || std::min(ya, yb) > bandBottom) continue;
      double low = std::min(xa, xb), high = std::max(xa, xb);
      if (ya != yb) {
        // The edge's ends within the band.
        const double y0 = std::max(std::min(ya, yb), bandTop);
        const double y1 = std::min(std::max(ya, yb), bandBottom);
        const double x0 = xa + (y0 - ya) * f.slope[k], x1 = xa + (y1 - ya) * f.slope[k];
        low = std::min(x0, x1);
        high = std::max(x0, x1);
      }
      if (high < 0.0 || low >= width * kSamples) continue;
      MarkSampled(
          static_cast<int>(std::floor(std::max(low, 0.0) / kSamples - 1e-6)),
          static_cast<int>(std::floor(std::min(high, width * kSamples - 1.0) / kSamples + 1e-6)),
          width, buffers);
    }
  }
  // Where the faces' colours at the centres of neighbours differ. The rows
  // above the first and below the last are white.
  const uint32_t* above = buffers->centre.data() + static_cast<std::size_t>((py + 2) % 3) * width;
  const uint32_t* here = buffers->centre.data() + static_cast<std::size_t>(py % 3) * width;
  const uint32_t* below = buffers->centre.data() + static_cast<std::size_t>((py + 1) % 3) * width;
  int first = width, last = -1;
  for (int r = py - 1; r <= py + 1; ++r) {
    if (r < 0 || r >= height) continue;
    first = std::min(first, buffers->centreFirst[r % 3]);
    last = std::max(last, buffers->centreLast[r % 3]);
  }
  first = std::max(0, first - 1);
  last = std::min(width - 1, last + 1);
  unsigned char* sampled = buffers->sampled.data();
  // The picture's first and last pixels have one neighbour in the row; the
  // loop over the others has no test but the comparisons, so the compiler
  // takes several pixels at a time.
  const auto differs = [&](int px, uint32_t left, uint32_t right) {
    const uint32_t colour = here[px];
    return static_cast<unsigned char>(
        ((left ^ colour) | (right ^ colour) | (above[px] ^ colour) | (below[px] ^ colour)) != 0);
  };
  if (first <= last && first == 0) sampled[0] |= differs(0, here[0], width > 1 ? here[1] : here[0]);
  if (first <= last && last == width - 1 && width > 1) {
    sampled[width - 1] |= differs(width - 1, here[width - 2], here[width - 1]);
  }
  for (int px = std::max(first, 1); px <= std::min(last, width - 2); ++px) {
    sampled[px] |= differs(px, here[px - 1], here[px + 1]);
  }
  if (first <= last) {
    buffers->sampledLow = std::min(buffers->sampledLow, first);
    buffers->sampledHigh = std::max(buffers->sampledHigh, last);
  }
  // The sampled pixels in order, and for each pixel the next of them;
  // eight pixels at a time where none is.
  buffers->sampledColumns.clear();
  for (int px = buffers->sampledLow; px <= buffers->sampledHigh; ++px) {
    uint64_t eight;
    if (px + 8 <= buffers->sampledHigh + 1 && (std::memcpy(&eight, sampled + px, 8), eight == 0)) {
      px += 7;
      continue;
    }
    if (sampled[px]) buffers->sampledColumns.push_back(px);
  }
  std::size_t index = 0;
  for (int px = buffers->sampledLow; px <= buffers->sampledHigh; ++px) {
    buffers->nextSampled[px] = static_cast<int>(index);
    index += sampled[px];
  }
}

// Takes every sample of the marked pixels of row py.
void RenderSampledPixels(int py, FaceRasterBuffers* buffers) {
  const std::vector<int>& columns = buffers->sampledColumns;
  buffers->depth.assign(columns.size() * kPixelSamples, BackgroundDepth());
  buffers->owner.assign(columns.size() * kPixelSamples, -1);
  if (columns.empty()) return;
  const int top = py * kSamples, bottom = top + kSamples - 1;
  for (int index : buffers->active) {
    const FaceOnPage& f = buffers->faces[index];
    // Most faces cross the row where no pixel is sampled.
    if (f.bottom < top || f.top > bottom) continue;
    const std::size_t firstSampled = FirstSampledFrom(f.left / kSamples, *buffers);
    if (firstSampled >= columns.size() || columns[firstSampled] > f.right / kSamples) continue;
    for (int sy = 0; sy < kSamples; ++sy) {
      Span span;
      if (!SpanOnRow(f, py * kSamples + sy, &span)) continue;
      const int last = span.to / kSamples;
      for (std::size_t m = FirstSampledFrom(span.from / kSamples, *buffers);
           m < columns.size() && columns[m] <= last; ++m) {
        // The pixel's samples on this row that lie in the span.
        const int first = columns[m] * kSamples;
        const int from = std::max(first, span.from);
        const int to = std::min(first + kSamples - 1, span.to);
        double* depth = buffers->depth.data() + m * kPixelSamples + sy * kSamples - first;
        int* owner = buffers->owner.data() + m * kPixelSamples + sy * kSamples - first;
        for (int column = from; column <= to; ++column) {
          const double sampleDepth = span.depth + f.depthStep * (column + 0.5);
          if (!(sampleDepth <= depth[column])) {
            depth[column] = sampleDepth;
            owner[column] = index;
          }
        }
      }
    }
  }
}

// Writes pixel row py: the centre's face where a pixel was not sampled,
// the average of its samples where it was.
void ResolveRow(int py, int width, const FaceRasterBuffers& buffers, uint32_t* out) {
  std::memcpy(out, buffers.centre.data() + static_cast<std::size_t>(py % 3) * width,
              sizeof(uint32_t) * width);
  for (std::size_t m = 0; m < buffers.sampledColumns.size(); ++m) {
    const int* owners = buffers.owner.data() + m * kPixelSamples;
    const int only = owners[0];
    if (std::all_of(owners, owners + kPixelSamples, [only](int o) { return o == only; })) {
      out[buffers.sampledColumns[m]] = only < 0 ? kWhite : buffers.faces[only].argb;
      continue;
    }
    double sum[3] = {0, 0, 0};
    for (int s = 0; s < kPixelSamples; ++s) {
      for (int c = 0; c < 3; ++c) {
        sum[c] += owners[s] < 0 ? 1.0f : buffers.faces[owners[s]].colour[c];
      }
    }
    for (double& c : sum) c /= kPixelSamples;
    out[buffers.sampledColumns[m]] = OpaquePixel(sum);
  }
}

}  // namespace

FaceRaster::FaceRaster(const std::vector<RasterFace>& faces, int width, int height)
    : width_(width), height_(height), buffers_(Buffers()) {
  FaceRasterBuffers& buffers = *buffers_;
  PrepareFaces(faces, width, height, &buffers);
  buffers.active.clear();
  buffers.centre.assign(static_cast<std::size_t>(width) * 3, kWhite);
  for (int slot = 0; slot < 3; ++slot) {
    buffers.centreFirst[slot] = width;
    buffers.centreLast[slot] = -1;
  }
  buffers.centreDepth.assign(width, BackgroundDepth());
  buffers.sampled.assign(width, 0);
  buffers.nextSampled.resize(width);
  // The centres run a row ahead of the rest, which compares each pixel's
  // centre with the one below it.
  AdvanceActiveFaces(0, std::min(kSamples - 1, height * kSamples - 1), &nextFace_, &buffers);
  RenderCentres(0, width, &buffers);
}

std::vector<double> FaceRaster::ProbeDepths(const std::vector<DepthProbe>& probes) const {
  std::vector<double> depths(probes.size(), kNoDepth);
  for (std::size_t p = 0; p < probes.size(); ++p) {
    const DepthProbe& probe = probes[p];
    if (probe.x < 0 || probe.y < 0 || probe.x >= width_ || probe.y >= height_) continue;
    const int left = probe.x * kSamples, top = probe.y * kSamples;
    for (const FaceOnPage& f : buffers_->faces) {
      if (f.right < left || f.left >= left + kSamples) continue;
      for (int row = top; row < top + kSamples; ++row) {
        Span span;
        if (!SpanOnRow(f, row, &span)) continue;
        for (int column = std::max(left, span.from);
             column <= std::min(left + kSamples - 1, span.to); ++column) {
          depths[p] = std::max(depths[p], span.depth + f.depthStep * (column + 0.5));
        }
      }
    }
  }
  return depths;
}

void FaceRaster::DrawRows(int count, unsigned char* pixels, int stride) {
  FaceRasterBuffers& buffers = *buffers_;
  const int lastRow = height_ * kSamples - 1;
  for (int row = 0; row < count && nextRow_ < height_; ++row, ++nextRow_) {
    const int py = nextRow_;
    AdvanceActiveFaces(py * kSamples, std::min(py * kSamples + 2 * kSamples - 1, lastRow),
                       &nextFace_, &buffers);
    if (py + 1 < height_) {
      RenderCentres(py + 1, width_, &buffers);
    } else {
      ClearCentres(py + 1, width_, &buffers);  // below the picture: white
    }
    MarkRow(py, width_, height_, &buffers);
    RenderSampledPixels(py, &buffers);
    ResolveRow(py, width_, buffers,
               reinterpret_cast<uint32_t*>(pixels + static_cast<std::size_t>(row) * stride));
    for (int px : buffers.sampledColumns) buffers.sampled[px] = 0;
  }
}
