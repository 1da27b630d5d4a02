// The collar length of a connection part: the product's own length from
// its parameter text, and the range its model allows.
#include <cstring>

#include "Bl/C_BLDll2.h"
#include "Bl/Report.h"
#include "Dialogs/ConnectionPartRecord.h"
#include "ModelLib/ModelLib.h"
#include "ProductDbLib/ProductDb.h"

namespace {

const char kFunction[] = "C_BLDll2::GetCollarLengthLimits";
const int kAttributeModelParameters = 1507;
// Width of the parameter text read here.
const int kParameterTextWidth = 1024;

// The model's value of the parameter, or fallback when the model has none.
double ModelParameterOr(QModel* model, const char* name, double fallback) {
  double value = 0.0;
  return model_get_parameter(model, name, &value) < 0 ? fallback : value;
}

}  // namespace

bool C_BLDll2::GetCollarLengthLimits(const char* productKey, const char* familyProductKey,
                                     const char* classID, double* length, double* minimum,
                                     double* maximum) {
  const struct {
    const char* text;
    const char* message;
  } required[] = {{productKey, "ProductKey==NULL"},
                  {familyProductKey, "FamilyProductKey==NULL"},
                  {classID, "ClassID==NULL"}};
  for (const auto& argument : required) {
    if (argument.text == nullptr) {
      KORRIN_ERROR(argument.message, kConnectionPartSource, kFunction);
      return false;
    }
  }
  // One byte beyond the width keeps a text that fills it terminated.
  char params[kParameterTextWidth + 1];
  std::memset(params, 0, sizeof(params));
  int16_t count = 0;
  pdb_read_attribute(DatabaseHandle, classID, productKey, kAttributeModelParameters, &count, params,
                     kParameterTextWidth);
  if (count <= 0) {
    pdb_read_attribute(DatabaseHandle, classID, familyProductKey, kAttributeModelParameters, &count,
                       params, kParameterTextWidth);
  }
  if (!HasQModelParam(params, "CL")) return false;

  QModel* model = static_cast<QModel*>(
      GetQModel(DatabaseHandle, productKey, familyProductKey, classID, nullptr, nullptr));
  if (model == nullptr) return false;
  double collar = 0.0;
  if (!GetQModelDoubleParam(params, "CL", &collar)) {
    model_free(model);
    return false;
  }
  const double shortest = ModelParameterOr(model, "CL1", 0.0);
  const double longest = ModelParameterOr(model, "CL2", collar);
  model_free(model);
  if (length != nullptr) *length = collar;
  if (minimum != nullptr) *minimum = shortest;
  if (maximum != nullptr) *maximum = longest;
  return true;
}
