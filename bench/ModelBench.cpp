// Speed of a product's model: GetQModel (slot 6: the model record found
// through the family, parsed, the parameters set, regenerated) and DrawModel
// (the same model's geometry transformed and copied into the caller's
// container, as the export asks for it). The largest demo model is the
// distribution box with fifteen outlets (about 2400 nodes), compiled from
// the demo models and the room-side products of docs/previews; the air
// handling unit comes from the demo database.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Bl/C_BLDll2.h"
#include "Graphics/Matrix.h"
#include "ModelLib/DrawLib.h"
#include "ModelLib/GeometryLib.h"
#include "ModelLib/ModelLib.h"
#include "qpdc/ProductCompiler.h"

namespace {

using korrin_bench::BenchLibrary;

struct ModelCase {
  const char* recordClass;
  const char* product;
  const char* family;
  bool roomSide;  // from the room-side database, else the demo database
};

const ModelCase kCases[] = {
    {"AFA", "KORRIN 455 QV R", "KORRIN 455 QV", false},
    {"AXW", "RDK 18075/15", "RDK 18075/15", true},
    {"ASD", "LUMA-D", "LUMA-D", false},  // the air terminal device the previews start with
};

// The demo models with the room-side products, compiled once per run.
const std::string& RoomSideDatabasePath() {
  static const std::string path = [] {
    const std::string source = KORRIN_SOURCE_DIR;
    std::vector<std::string> files = {source + "/data/products/000-header.json"};
    for (const char* name :
         {"qmd-korrin-compact", "qmd-luma-d", "qmd-lumai-d", "qmd-rda75", "qmd-rdk"}) {
      files.push_back(source + "/data/products/" + name + ".json");
    }
    files.push_back(source + "/docs/previews/room-side-products.json");
    const std::string out = korrin_bench::BenchDirectory() + "/room-side.qpd";
    std::string error;
    if (!qpdc::CompileProductSources(files, out, &error)) {
      std::fprintf(stderr, "room-side database: %s\n", error.c_str());
      return std::string();
    }
    return out;
  }();
  return path;
}

// A library object on the database of the benchmark's case; null (the
// benchmark skipped) when it cannot be had.
std::unique_ptr<BenchLibrary> LibraryFor(benchmark::State& state, const ModelCase& c) {
  auto bench = std::make_unique<BenchLibrary>(c.roomSide ? RoomSideDatabasePath()
                                                         : korrin_bench::DemoDatabasePath());
  if (bench->ready()) return bench;
  state.SkipWithError("no database");
  return nullptr;
}

void BM_GetQModel(benchmark::State& state) {
  const ModelCase& c = kCases[state.range(0)];
  const std::unique_ptr<BenchLibrary> bench = LibraryFor(state, c);
  if (bench == nullptr) return;
  C_BLDll2* library = bench->library();
  for (auto _ : state) {
    void* model = library->GetQModel(library->DatabaseHandle, c.product, c.family, c.recordClass,
                                     nullptr, nullptr);
    if (model == nullptr) {
      state.SkipWithError("no model");
      break;
    }
    model_free(static_cast<QModel*>(model));
  }
  state.SetLabel(c.product);
}

// The case's model in the export's view, transformed and copied into
// *geometry (initialised by the caller); false when there is none.
bool DrawCaseModel(C_BLDll2* library, const ModelCase& c, GeomList* geometry) {
  double matrix[16];
  library->GetViewTransform(matrix, true, false, false, false, true, false);
  return library->DrawModel(nullptr, nullptr, nullptr, geometry, library->DatabaseHandle, c.product,
                            c.recordClass, c.family, c.recordClass, nullptr, 0, 0, 7, 1, 7, 1.0,
                            0.0, 0.0, C_Matrix(matrix)) >= 0;
}

void BM_DrawModel(benchmark::State& state) {
  const ModelCase& c = kCases[state.range(0)];
  const std::unique_ptr<BenchLibrary> bench = LibraryFor(state, c);
  if (bench == nullptr) return;
  int64_t nodes = 0;
  for (auto _ : state) {
    GeomList geometry;
    geom_list_init(&geometry);
    if (!DrawCaseModel(bench->library(), c, &geometry)) {
      state.SkipWithError("no geometry");
      break;
    }
    nodes = geometry.count;
    geom_list_free(&geometry);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.SetLabel(c.product);
}

// The model preview of the case's product at the pages' size (900 x 640)
// in a running process: the picture (faces, markers, caption) drawn band by
// band into its PNG, and the PNG handed out.
void BM_PreviewPicture(benchmark::State& state) {
  const ModelCase& c = kCases[state.range(0)];
  const std::unique_ptr<BenchLibrary> bench = LibraryFor(state, c);
  if (bench == nullptr) return;
  GeomList geometry;
  geom_list_init(&geometry);
  if (!DrawCaseModel(bench->library(), c, &geometry)) {
    state.SkipWithError("no geometry");
    return;
  }
  std::string png;
  for (auto _ : state) {
    DrawLibDrawing* drawing = draw_create(0, 0, 900, 640);
    if (draw_geometry(drawing, &geometry, c.product) != 0 || draw_get_png(drawing, &png) != 0) {
      state.SkipWithError(draw_error(drawing));
      draw_free(drawing);
      break;
    }
    draw_free(drawing);
  }
  geom_list_free(&geometry);
  draw_release_fonts();
  state.counters["png_bytes"] = static_cast<double>(png.size());
  state.SetLabel(c.product);
}

BENCHMARK(BM_GetQModel)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawModel)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewPicture)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
