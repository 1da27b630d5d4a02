// Drawing the fan and sound diagrams of a demo unit off-screen at 800x600:
// through the library into an in-memory PNG (drawing, replay onto the
// picture and PNG encoding; the fan diagram through slot 11, the sound
// diagram at the whole point as the front-ends draw it, since slot 12 has
// no pressure), and PressureLib's drawing alone into a Cairo image surface.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "BenchSupport.h"
#include "Graphics/SelectedPointDiagrams.h"
#include "PressureLib/Diagrams.h"
#include "UtilityLib/ImageTarget.h"
#include "win32/DeviceContext.h"

namespace {

const char kUnit[] = "KORRIN 415 QV R";
const int kWidth = 800, kHeight = 600;
// The unit's point at 150 l/s on its 70 % step, as its results give it.
const SelectedPoint kPoint = {150, 246.6, 2, {62, 61, 59, 57, 54, 50, 45, 39}};

void BM_DiagramSlotToPng(benchmark::State& state) {
  korrin_bench::BenchLibrary bench(korrin_bench::DemoDatabasePath());
  if (!bench.ready()) {
    state.SkipWithError("no library object");
    return;
  }
  const bool fan = state.range(0) == 0;
  ImageTarget target = ImageTargetForMemory();
  for (auto _ : state) {
    const int result =
        fan ? bench.library()->DrawDiagram(nullptr, &target, 0, 0, kWidth, kHeight, "AFA", kUnit,
                                           150, true)
            : KorrinDrawSoundDiagramAt(bench.library(), nullptr, &target, 0, 0, kWidth, kHeight,
                                       "AFA", kUnit, kPoint, nullptr);
    if (result != 0 || target.result != kImageDelivered) {
      state.SkipWithError("diagram not delivered");
      break;
    }
    benchmark::DoNotOptimize(target.bytes);
  }
  state.counters["png_bytes"] = static_cast<double>(target.size);
  FreeImageTargetBytes(&target);
  state.SetLabel(fan ? "fan diagram" : "sound diagram");
}
BENCHMARK(BM_DiagramSlotToPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PressureLibDrawing(benchmark::State& state) {
  korrin_bench::BenchLibrary bench(korrin_bench::DemoDatabasePath());
  if (!bench.ready()) {
    state.SkipWithError("no library object");
    return;
  }
  const int16_t database = bench.library()->DatabaseHandle;
  PdbRecord* record = pdb_find_record(database, "AFA", kUnit, 0);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  DeviceContext* dc = CreateDeviceContext(cr);
  const bool fan = state.range(0) == 0;
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (fan) {
      qpdg_init_empty(nullptr, database);
      qpdg_set_LpA_label("Lp10A");
      qpdg_set_operation_point(static_cast<float>(kPoint.flow),
                               static_cast<float>(kPoint.pressure));
      qpdg_set_step(kPoint.step);
      qpdg_initdiagramdata(record);
      qpdg_resize(0, 0, kWidth, kHeight);
      qpdg_draw_diagram(dc);
      qpdg_release();
    } else {
      L2dg_reset_parameters();
      L2dg_set_spectrum(kPoint.spectrum);
      L2dg_init(nullptr, database, record, 0, static_cast<float>(kPoint.flow),
                static_cast<float>(kPoint.pressure), 0, 0);
      L2dg_resize(0, 0, kWidth, kHeight);
      L2dg_draw_diagram(dc);
      L2dg_release();
    }
    cairo_surface_flush(surface);
  }
  DeleteDeviceContext(dc);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetLabel(fan ? "fan diagram" : "sound diagram");
}
BENCHMARK(BM_PressureLibDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
