// ModelLib's operations over a parsed model program.
#include "ModelLib/ModelLib.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "ModelLib/ModelBuild.h"
#include "ModelLib/ModelProgram.h"
#include "UtilityLib/MemoryTracking.h"

// Holds one model's state: the parsed program, the values set by name, and the nodes of the last
// regeneration. given and isSet are sized to the parameter count at creation and indexed by
// FindParameter's result.
struct QModel {
  modellib::ModelProgram program;
  std::vector<double> given;  // per parameter: the value set by name
  std::vector<char> isSet;    // per parameter: whether it was set
  std::vector<GeomNode> nodes;
  // True only after a successful model_regenerate. model_set_parameter leaves it as it is, so
  // model_get_geometry keeps returning the earlier nodes until model_regenerate runs again.
  bool regenerated = false;
  std::string error;
};

namespace {

// Passed with __LINE__ to MT_Alloc and MT_Free, so the memory tracker records where each block
// came from.
const char kSource[] = "ModelLib";

// A value text as a parameter value: a whole number text, or one printable
// character taken as its code.
bool ParseValue(const char* text, double* value) {
  while (*text == ' ') ++text;
  // Spaces are trimmed at both ends first, so " 160 " is read as "160" and gives 160.
  std::size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') --length;
  if (length == 0) return false;
  const std::string trimmed(text, length);
  char* end = nullptr;
  errno = 0;
  const double number = std::strtod(trimmed.c_str(), &end);
  // The whole trimmed text must be consumed and the result finite, so "12ab" and "1e999" fail
  // here. A single digit such as "7" becomes the number 7 here, never its character code.
  if (end == trimmed.c_str() + trimmed.size() && errno != ERANGE && std::isfinite(number)) {
    *value = number;
    return true;
  }
  const unsigned char c = static_cast<unsigned char>(trimmed[0]);
  // Only a lone printable, non-space character reaches this branch: "L" gives 76.
  if (length == 1 && c > 0x20 && c < 0x7f) {
    *value = c;
    return true;
  }
  return false;
}

// Records the reason for model_get_error and passes the result code through, so callers can return
// it in one statement.
int Fail(QModel* model, int result, const std::string& reason) {
  model->error = reason;
  return result;
}

}  // namespace

QModel* model_create(int /*reserved*/, const void* data, int32_t size, int16_t* status) {
  auto answer = [status](int16_t value) {
    if (status != nullptr) *status = value;
  };
  if (data == nullptr || size <= 0) {
    answer(kModelBadArgument);
    return nullptr;
  }
  // The block comes from the memory tracker and is constructed in place. It must be released with
  // model_free, which runs the destructor before MT_Free.
  void* block = MT_Alloc(sizeof(QModel), kSource, __LINE__);
  if (block == nullptr) {
    answer(kModelNoMemory);
    return nullptr;
  }
  QModel* model = new (block) QModel();
  std::string error;
  try {
    // The parser's message is dropped here, so a caller learns only kModelDoesNotParse through
    // status.
    if (!modellib::ParseModelText(static_cast<const char*>(data), static_cast<std::size_t>(size),
                                  &model->program, &error)) {
      model_free(model);
      answer(kModelDoesNotParse);
      return nullptr;
    }
    // Every parameter starts unset at 0.0, so its default applies until model_set_parameter names
    // it.
    model->given.assign(model->program.parameters.size(), 0.0);
    model->isSet.assign(model->program.parameters.size(), 0);
  } catch (const std::bad_alloc&) {
    model_free(model);
    answer(kModelNoMemory);
    return nullptr;
  }
  answer(kModelOk);
  return model;
}

void model_free(QModel* model) {
  if (model == nullptr) return;
  // The destructor runs before the block goes back to MT_Free, which matches the placement new in
  // model_create.
  model->~QModel();
  MT_Free(model, kSource, __LINE__);
}

int model_set_parameter(QModel* model, const char* name, const char* value) {
  if (model == nullptr || name == nullptr || value == nullptr) return kModelBadArgument;
  const int index = model->program.FindParameter(name);
  if (index < 0) return Fail(model, kModelNoSuchParameter, std::string("no parameter \"") + name + "\"");
  double number = 0.0;
  if (!ParseValue(value, &number)) {
    return Fail(model, kModelBadValue,
                std::string("parameter ") + name + ": \"" + value +
                    "\" is neither a number nor a single character");
  }
  // index is in range because given and isSet have one entry per declared parameter.
  model->given[index] = number;
  model->isSet[index] = 1;
  return kModelOk;
}

int model_get_parameter(QModel* model, const char* name, double* value) {
  if (model == nullptr || name == nullptr || value == nullptr) return kModelBadArgument;
  const int index = model->program.FindParameter(name);
  // An unknown name returns without recording a reason in model->error.
  if (index < 0) return kModelNoSuchParameter;
  std::vector<double> values;
  std::string error;
  // All parameters are evaluated on each call, because an unset parameter's default can depend on
  // earlier ones.
  if (!modellib::EvaluateParameters(model->program, model->given, model->isSet, &values, &error)) {
    return Fail(model, kModelCannotCompute, error);
  }
  *value = values[index];
  return kModelOk;
}

int model_regenerate(QModel* model) {
  if (model == nullptr) return kModelBadArgument;
  // Cleared before building, so any failure leaves no nodes and regenerated false.
  model->regenerated = false;
  model->nodes.clear();
  std::vector<double> values;
  std::string error;
  try {
    if (!modellib::EvaluateParameters(model->program, model->given, model->isSet, &values,
                                      &error) ||
        !modellib::BuildModelNodes(model->program, values, &model->nodes, &error)) {
      model->nodes.clear();
      return Fail(model, kModelCannotCompute, error);
    }
  } catch (const std::bad_alloc&) {
    model->nodes.clear();
    return Fail(model, kModelNoMemory, "not enough memory for the model's geometry");
  }
  model->regenerated = true;
  // The error is cleared only on success; a failure keeps the latest reason.
  model->error.clear();
  return kModelOk;
}

int model_get_geometry(QModel* model, GeomList* list) {
  if (model == nullptr || list == nullptr) return kModelBadArgument;
  if (!model->regenerated) {
    const int rebuilt = model_regenerate(model);
    if (rebuilt != kModelOk) return rebuilt;
  }
  // The nodes are copied into a fresh list first, so the caller's list stays untouched on failure.
  // Only after the append succeeds are its old contents freed and replaced.
  GeomList fresh;
  geom_list_init(&fresh);
  const int32_t count = static_cast<int32_t>(model->nodes.size());
  if (geom_list_append(&fresh, model->nodes.data(), count) < 0) {
    geom_list_free(&fresh);
    return Fail(model, kModelNoMemory, "not enough memory for the model's geometry");
  }
  geom_list_free(list);
  *list = fresh;
  return kModelOk;
}

const char* model_get_error(const QModel* model) {
  return model == nullptr ? "no model" : model->error.c_str();
}

// Uses a throwaway program and passes empty given and isSet vectors, so every parameter takes its
// default.
bool model_check(const void* data, int32_t size, std::string* error) {
  if (data == nullptr || size <= 0) {
    *error = modellib::PositionedMessage({1, 1}, "the model text is empty");
    return false;
  }
  modellib::ModelProgram program;
  std::vector<double> values;
  std::vector<GeomNode> nodes;
  return modellib::ParseModelText(static_cast<const char*>(data), static_cast<std::size_t>(size),
                                  &program, error) &&
         modellib::EvaluateParameters(program, {}, {}, &values, error) &&
         modellib::BuildModelNodes(program, values, &nodes, error);
}
