// ModelLib: parametric product models. A model is made from model data (the
// text format of docs/model-format.md, as a product database's model record
// holds it), takes parameter values by name, and regenerates into a triangle
// mesh with connection points (GeometryLib nodes).
//
// A model handle is owned by whoever receives it and released with
// model_free. Handles are not shared between threads.
#ifndef KORRIN_MODELLIB_MODELLIB_H_
#define KORRIN_MODELLIB_MODELLIB_H_

#include <cstdint>
#include <string>

#include "ModelLib/GeometryLib.h"

struct QModel;

// Results (negative = failure).
const int kModelOk = 0;
const int kModelBadArgument = -1;
const int kModelNoSuchParameter = -2;
const int kModelBadValue = -3;       // a value text that is neither a number nor one character
const int kModelCannotCompute = -4;  // a division by zero, a size out of range (model_get_error)
const int kModelNoMemory = -5;
const int kModelDoesNotParse = -6;

// A model from size bytes of model data; reserved is 0. *status (may be
// null) receives kModelOk or the failure; the result is null on failure. The
// geometry is built by the first model_regenerate.
QModel* model_create(int reserved, const void* data, int32_t size, int16_t* status);
void model_free(QModel* model);

// Sets parameter name (exact name, case counts) from a value text: a number
// ("160", "-2.5", "1e3") or a single character, which counts as its
// character code ("L" is 76, so that 'L' in the model text matches it).
// Takes effect at the next regeneration.
int model_set_parameter(QModel* model, const char* name, const char* value);
// The parameter's current value (its default computed when it was not set).
// kModelNoSuchParameter when the model has none of that name.
int model_get_parameter(QModel* model, const char* name, double* value);

// Rebuilds the geometry from the parameters. kModelCannotCompute leaves no
// geometry and the reason in model_get_error.
int model_regenerate(QModel* model);
// Replaces the container's nodes with the model's geometry (regenerating
// first when the model was never regenerated). kModelOk, or negative.
int model_get_geometry(QModel* model, GeomList* list);

// The reason of the last failure of the model, as "line L, column C: ...",
// or "" after a success.
const char* model_get_error(const QModel* model);

// Checks model data without keeping a model: parses it and regenerates it
// with the default parameters. true, or false with the reason in *error.
bool model_check(const void* data, int32_t size, std::string* error);

#endif  // KORRIN_MODELLIB_MODELLIB_H_
