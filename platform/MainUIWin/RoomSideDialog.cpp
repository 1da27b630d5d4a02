/*
 * Parses the room-side command-line values that depend on the product's connection states, and
 * asks the library for the product's model to read its collar limits or draw its preview.
 * Connection indexes map to names from P2 upward, and a connection counts as one the product has
 * only when its state is 1. Both preview functions share one builder that gets the model,
 * transforms its geometry and hands it with a caption to a sink that writes a file or fills a PNG
 * in memory.
 */
#include "MainUIWin/RoomSideDialog.h"

#include <strings.h>

#include "MainUIWin/ModelFiles.h"
#include "ModelLib/GeometryLib.h"
#include "ModelLib/ModelLib.h"

namespace {

const int kFirstOptionalConnection = 2;

// The connections the product has, as "P2, P3"; "none" when it has none.
std::string AvailableConnections(const int32_t* states, int count) {
  std::string names;
  for (int i = 0; i < count; ++i) {
    // Only state 1 counts as a connection the product has; any other state is left out of the
    // list.
    if (states[i] != 1) continue;
    names += (names.empty() ? "" : ", ") + ConnectionName(i);
  }
  return names.empty() ? "none" : names;
}

// The model of the product as the library builds it, or null.
QModel* ProductModel(C_BLDll* library, const char* recordClass, const char* id, const char* family,
                     const char* params) {
  return static_cast<QModel*>(
      library->GetQModel(library->GetDatabaseHandle(), id, family, recordClass, params, nullptr));
}

}  // namespace

std::string ConnectionName(int index) {
  return "P" + std::to_string(kFirstOptionalConnection + index);
}

bool ParsePluggedConnections(const std::string& list, const int32_t* states, int count,
                             bool* plugged, std::string* error) {
  // Starts with every connection open, so 'none' (in any case) leaves every flag false and only
  // names listed below turn one on.
  std::vector<bool> chosen(static_cast<std::size_t>(count), false);
  if (strcasecmp(list.c_str(), "none") != 0) {
    std::size_t start = 0;
    // Splits on commas without trimming: 'P2,P5' gives P2 and P5, but 'P2, P5' gives ' P5', which
    // matches nothing and is refused. An empty list or a trailing comma gives an empty name, which
    // is also refused.
    while (start <= list.size()) {
      std::size_t end = list.find(',', start);
      if (end == std::string::npos) end = list.size();
      const std::string name = list.substr(start, end - start);
      int found = -1;
      for (int i = 0; i < count; ++i) {
        if (strcasecmp(name.c_str(), ConnectionName(i).c_str()) == 0) found = i;
      }
      // A name the product does not have (its state is not 1) is refused like an unknown name. A
      // name given twice is accepted.
      if (found < 0 || states[found] != 1) {
        *error = "--plug: '" + name + "' is not a connection of this product; it has " +
                 AvailableConnections(states, count);
        return false;
      }
      chosen[static_cast<std::size_t>(found)] = true;
      start = end + 1;
    }
  }
  // plugged is written only on success, so a refused list leaves the caller's flags untouched.
  for (int i = 0; i < count; ++i) plugged[i] = chosen[static_cast<std::size_t>(i)];
  return true;
}

bool ParseSide(const std::string& text, int sides, float* value, std::string* error) {
  const char* const kSides[] = {"left", "right", "up", "down"};
  std::string expected;
  // Only the first sides names are accepted, and the comparison is case-sensitive. With sides 2,
  // 'up' is refused with "expected left or right"; with 4 the message lists "left, right, up or
  // down".
  for (int i = 0; i < sides; ++i) {
    if (text == kSides[i]) {
      *value = 4.0f + static_cast<float>(i);
      return true;
    }
    expected += std::string(i == 0 ? "" : i + 1 == sides ? " or " : ", ") + kSides[i];
  }
  *error = "--orientation: expected " + expected + ", not '" + text + "'";
  return false;
}

bool ParseSwitch(const std::string& option, const std::string& text, bool* value,
                 std::string* error) {
  const char* const kOn[] = {"on", "yes", "1"};
  const char* const kOff[] = {"off", "no", "0"};
  // Matching ignores case, so 'ON' and 'Yes' switch on; anything else, empty text included, is
  // refused.
  for (int i = 0; i < 3; ++i) {
    if (strcasecmp(text.c_str(), kOn[i]) == 0) return *value = true, true;
    if (strcasecmp(text.c_str(), kOff[i]) == 0) return *value = false, true;
  }
  *error = "--" + option + ": expected on or off, not '" + text + "'";
  return false;
}

CollarRange ModelCollarRange(C_BLDll* library, const char* recordClass, const char* id,
                             const char* family) {
  CollarRange range;
  QModel* model = ProductModel(library, recordClass, id, family, nullptr);
  // Without a model, range keeps its defaults: known false and all three values 0.
  if (model == nullptr) return range;
  // known depends on CL alone. The limits below are read even when CL is missing, and then a
  // missing CL2 falls back to length's 0.
  range.known = model_get_parameter(model, "CL", &range.length) >= 0;
  if (model_get_parameter(model, "CL1", &range.minimum) < 0) range.minimum = 0;
  // For CL 120 with only CL1 30 present, the range is 30 to 120.
  if (model_get_parameter(model, "CL2", &range.maximum) < 0) range.maximum = range.length;
  model_free(model);
  return range;
}

namespace {

// Builds the product's model with the record's model parameters, turns it
// by matrix and hands its geometry and caption to draw; false with the
// reason in *error when the model cannot be had or draw fails.
template <class Draw>
bool DrawProductModel(C_BLDll* library, const char* recordClass, const char* id,
                      const char* family, const char* params, const double matrix[16],
                      std::string* error, Draw draw) {
  QModel* model = ProductModel(library, recordClass, id, family, params);
  if (model == nullptr) {
    *error = std::string("the product ") + id + " has no model in the database";
    return false;
  }
  GeomList geometry;
  // The list is initialised before any read, so the free below is valid on both the failure path
  // and the success path.
  geom_list_init(&geometry);
  bool drawn = false;
  if (model_get_geometry(model, &geometry) < 0) {
    *error = std::string("the model of ") + id + " cannot be built: " + model_get_error(model);
  } else {
    geom_list_transform(&geometry, matrix);
    // The caption is the record class in brackets, a colon, then the ID: class X and ID 7 give
    // "(X):7".
    drawn = draw(geometry, std::string("(") + recordClass + "):" + id);
  }
  geom_list_free(&geometry);
  model_free(model);
  return drawn;
}

}  // namespace

bool WriteProductPreview(C_BLDll* library, const char* recordClass, const char* id,
                         const char* family, const char* params, const double matrix[16],
                         const std::string& path, std::string* error) {
  return DrawProductModel(library, recordClass, id, family, params, matrix, error,
                          [&](const GeomList& geometry, const std::string& caption) {
                            return WritePreview(geometry, caption, path, error);
                          });
}

bool DrawProductPreview(C_BLDll* library, const char* recordClass, const char* id,
                        const char* family, const char* params, const double matrix[16],
                        std::string* png, std::string* error) {
  return DrawProductModel(library, recordClass, id, family, params, matrix, error,
                          [&](const GeomList& geometry, const std::string& caption) {
                            return DrawPreview(geometry, caption, png, error);
                          });
}
