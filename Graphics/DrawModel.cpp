// The product's parametric model (slot 6) and its geometry in the
// orientation the caller asks for (DrawModel, used by the export).
//
// A product's model is found in two steps: the family record names the model
// (attribute 1525), a record of class "QMD" with that key holds the model
// data. The product record's parameter text (attribute 1507) sets the model's
// parameters, followed by the caller's own.
#include <cstring>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "Bl/Report.h"
#include "Graphics/Matrix.h"
#include "ModelLib/DrawLib.h"
#include "ModelLib/GeometryLib.h"
#include "ModelLib/ModelLib.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/PDebug.h"

namespace {

const char kSource[] = "Graphics\\DrawModel";
const char kGetQModel[] = "C_BLDll2::GetQModel";
// Model parameter text of a product record.
const int kAttributeModelParameters = 1507;
// Widths of the two texts read from the database.
const int kModelNameWidth = 128;
const int kParameterTextWidth = 1024;

bool IsEmpty(const char* text) { return text == nullptr || text[0] == 0; }

// Sets the model parameters of a text of pieces "name=value" separated by
// semicolons, in order, so that a later piece wins over an earlier one for
// the same name. Empty pieces, pieces without an equals sign and pieces with
// an empty value set nothing.
void SetModelParameters(QModel* model, const char* text) {
  char piece[kParameterTextWidth];
  while (*text != 0) {
    const char* end = std::strchr(text, ';');
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - text)
                                              : std::strlen(text);
    if (length > 0 && length < sizeof(piece)) {
      std::memcpy(piece, text, length);
      piece[length] = 0;
      char* equals = std::strchr(piece, '=');
      if (equals != nullptr && equals[1] != 0) {
        *equals = 0;
        model_set_parameter(model, piece, equals + 1);
      }
    }
    text += length;
    if (*text == ';') ++text;
  }
}

}  // namespace

KorrinModelHandle C_BLDll2::GetQModel(int16_t database, const char* device, const char* family,
                                      const char* recordClass, const char* extraParams,
                                      const char* replaceParams) {
  if (IsEmpty(device) || IsEmpty(family) || IsEmpty(recordClass)) return nullptr;

  // One byte beyond each width keeps a text that fills it terminated.
  char modelName[kModelNameWidth + 1];
  std::memset(modelName, 0, sizeof(modelName));
  int16_t count = 0;
  pdb_read_attribute(database, recordClass, family, AID_QMODELID, &count, modelName,
                     kModelNameWidth);
  if (count <= 0 || modelName[0] == 0) {
    KORRIN_WARNING(PDebug::FormatOutputString(
                       "Can not find model name (AID_QMODELID) for device %s, family %s", device,
                       family),
                   kSource, kGetQModel);
    return nullptr;
  }

  char parameters[kParameterTextWidth];
  std::memset(parameters, 0, sizeof(parameters));
  pdb_read_attribute(database, recordClass, device, kAttributeModelParameters, &count, parameters,
                     kParameterTextWidth - 1);

  PdbRecord* record = pdb_find_record(database, CID_XQMODEL, modelName, 0);
  if (record == nullptr) {
    KORRIN_WARNING(
        PDebug::FormatOutputString("Can not model record (CID_XQMODEL) for device %s", device),
        kSource, kGetQModel);
    return nullptr;
  }
  int32_t size = pdb_get_model_size(database, record);
  void* data = qbgetahm(database, record, &size);
  if (data == nullptr) {
    pdb_free_record(record);
    KORRIN_WARNING(
        PDebug::FormatOutputString("Can not get model (qbgetahm()) for device %s", device),
        kSource, kGetQModel);
    return nullptr;
  }
  int16_t status = 0;
  QModel* model = model_create(0, data, size, &status);
  if (model == nullptr) {
    pdb_free_model(data);
    pdb_free_record(record);
    return nullptr;
  }

  // The database's parameters, then the caller's: extra ones after them (so
  // they win), or replacing ones instead of them. At most 1023 bytes.
  if (extraParams != nullptr) {
    std::size_t used = std::strlen(parameters);
    used += CopyTerminatedText(parameters + used, sizeof(parameters) - used, ";");
    CopyTerminatedText(parameters + used, sizeof(parameters) - used, extraParams);
  }
  if (replaceParams != nullptr) CopyTerminatedText(parameters, sizeof(parameters), replaceParams);
  SetModelParameters(model, parameters);

  pdb_free_record(record);
  pdb_free_model(data);
  model_regenerate(model);
  return model;
}

int C_BLDll2::DrawModel(void* window, KorrinDeviceContext hdc, const char* fileName,
                        GeomList* geometryOut, int16_t database, const char* device,
                        const char* recordClass, const char* family, const char* recordClass2,
                        const char* extraParams, int width, int height, int /*mode*/,
                        int /*unused*/, int /*viewCode*/, double /*zoom*/, double /*offsetX*/,
                        double /*offsetY*/, const C_Matrix& transform) {
  // Rendering into a window, a device context or a file is not offered:
  // every caller passes null for all three and takes the geometry.
  (void)window;
  (void)hdc;
  (void)fileName;
  if (database < 0 || device == nullptr || recordClass == nullptr) return -1;
  if (IsEmpty(family)) family = device;
  if (IsEmpty(recordClass2)) recordClass2 = recordClass;
  if (IsEmpty(device) || IsEmpty(recordClass) || IsEmpty(family) || IsEmpty(recordClass2)) {
    return -1;
  }

  geom_set_mode(0);
  C_BLDll* self = this;  // through the interface, so that a replaced slot 6 is honoured
  QModel* model = static_cast<QModel*>(
      self->GetQModel(database, device, family, recordClass, extraParams, nullptr));
  if (model == nullptr) return -1;
  DrawLibDrawing* drawing = draw_create(0, 0, width, height);
  if (drawing == nullptr) {
    model_free(model);
    return -1;
  }
  model_regenerate(model);

  GeomList geometry;
  std::memset(&geometry, 0, sizeof(geometry));
  geom_list_init(&geometry);
  int status = model_get_geometry(model, &geometry);
  geom_list_transform(&geometry, transform.data());
  // A model that could not be built delivers nothing: its failure is the
  // result, not the success of copying an empty container.
  if (geometryOut != nullptr && status >= 0) {
    status = geom_list_copy(&geometry, geometryOut, kGeomCopyReplace);
  }

  geom_list_free(&geometry);
  model_free(model);
  draw_free(drawing);
  return status;
}
