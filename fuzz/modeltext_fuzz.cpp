// libFuzzer target: any bytes as model data, as a product database's model
// record may hold it. The text is parsed; a model that parses takes a few
// parameter values from the input's first bytes, regenerates, hands its
// geometry to a container, is transformed and searched for its connection
// points. Nothing may crash, hang or leak; refusals only set a status.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ModelLib/GeometryLib.h"
#include "ModelLib/ModelLib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  std::string error;
  model_check(data, static_cast<int32_t>(size), &error);
  int16_t status = 0;
  QModel* model = model_create(0, data, static_cast<int32_t>(size), &status);
  if (model == nullptr) return 0;
  // Parameter names a model text is likely to declare, with values from the
  // input, so that regeneration sees other values than the defaults.
  const char* const names[] = {"A", "B", "D", "N", "L", "P2", "CL", "H"};
  for (std::size_t i = 0; i < sizeof(names) / sizeof(names[0]) && i < size; ++i) {
    const std::string value = std::to_string(static_cast<int>(data[i]) - 64);
    model_set_parameter(model, names[i], value.c_str());
  }
  model_regenerate(model);
  GeomList geometry;
  geom_list_init(&geometry);
  if (model_get_geometry(model, &geometry) == 0) {
    const double turn[16] = {0, 1, 0, 5, -1, 0, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1};
    geom_list_transform(&geometry, turn);
    for (int number = 201; number <= 217; ++number) {
      double p[3], d[3], n[3], v1, v2, v3;
      int16_t kind;
      geom_find_connection(&geometry, number, p, d, n, &kind, &v1, &v2, &v3);
    }
  }
  geom_list_free(&geometry);
  model_free(model);
  return 0;
}
