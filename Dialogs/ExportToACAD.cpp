// Slots 7 to 10: the export of a selection record to the XML file that the
// CAD host inserts as a block. The four kinds share one flow: check the
// arguments, build the product's geometry in its orientation, write the
// ductwork systems and one Block (properties, connections, Base64 geometry)
// and save the file.
//
// The file is written only at the end, through a temporary file beside it
// that then takes its place: every failure before or during the save leaves
// an existing file of that name as it was. Failures of the XML layer
// (xml::Exception, saving included) reach the caller.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "Bl/Report.h"
#include "Dialogs/ExportToACAD.h"
#include "Graphics/Matrix.h"
#include "ModelLib/GeometryLib.h"
#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/PDebug.h"

namespace {

const char kFunction[] = "C_BLDll2::ExportToACAD";
// The model's geometry in the form the export asks DrawModel for it.
const int kDrawModeGeometry = 7;
const int kViewCodeOwnDirection = 7;
// A node of the geometry library is 28 bytes; the text buffer has room for
// twice the node bytes plus two.
const std::size_t kNodeBytes = sizeof(GeomNode);
static_assert(sizeof(GeomNode) == 28, "the export copies 28-byte nodes");

// A geometry container owned for one call: zeroed and initialised, released
// at the end whatever happens.
class OwnedGeometry {
 public:
  OwnedGeometry() {
    std::memset(&list_, 0, sizeof(list_));
    geom_list_init(&list_);
  }
  ~OwnedGeometry() { geom_list_free(&list_); }
  OwnedGeometry(const OwnedGeometry&) = delete;
  OwnedGeometry& operator=(const OwnedGeometry&) = delete;
  GeomList* get() { return &list_; }

 private:
  GeomList list_;
};

// A block from MT_Alloc, released with MT_Free.
class TrackedBuffer {
 public:
  explicit TrackedBuffer(std::size_t size)
      : data_(static_cast<char*>(MT_Alloc(size, __FILE__, __LINE__))) {
    if (data_ != nullptr) std::memset(data_, 0, size);
  }
  ~TrackedBuffer() { MT_Free(data_, __FILE__, __LINE__); }
  TrackedBuffer(const TrackedBuffer&) = delete;
  TrackedBuffer& operator=(const TrackedBuffer&) = delete;
  char* get() const { return data_; }

 private:
  char* data_;
};

void ReportArgument(const char* condition) {
  KORRIN_ERROR(PDebug::FormatOutputString("(%s) %s", condition, condition), kExportSource,
               kFunction);
}

// The orientation of a product kind's model: the identity for the air
// handling unit, the record's view transform (slots 14 to 16, taken through
// the interface so that a replaced slot is honoured) for the others.
void ApplyViewTransform(C_BLDll&, double*, DlgVar*) {}
void ApplyViewTransform(C_BLDll& slots, double* matrix, AirTerminalDeviceDlgVar* record) {
  slots.GetAirTerminalDeviceViewTransform(matrix, record);
}
void ApplyViewTransform(C_BLDll& slots, double* matrix, ConnectionPartDlgVar* record) {
  slots.GetConnectionPartViewTransform(matrix, record);
}
void ApplyViewTransform(C_BLDll& slots, double* matrix, DistributionBoxDlgVar* record) {
  slots.GetDistributionBoxViewTransform(matrix, record);
}

// One geometry to write as a Block and the origin its positions are taken
// from.
struct WorkItem {
  GeomList* geometry;
  double origin[3];
};

template <class Record>
int ExportRecord(C_BLDll2& library, const char* fileName, Record* record) {
  if (fileName == nullptr) {
    ReportArgument("FileName == NULL");
    return -1;
  }
  if (*fileName == 0) {
    ReportArgument("FileName != NULL && *FileName == 0");
    return -1;
  }
  if (record == nullptr) {
    ReportArgument("DlgVar == NULL");
    return -1;
  }

  OwnedGeometry geometry;
  C_Matrix transform;
  C_BLDll& slots = library;
  ApplyViewTransform(slots, transform.data(), record);

  const std::string device = FixedFieldText(record->ID);
  const std::string recordClass = FixedFieldText(record->ClassID);
  const std::string family = FixedFieldText(record->FamilyProductKey);
  const std::string parameters = FixedFieldText(record->qmdParams);
  if (library.DrawModel(nullptr, nullptr, nullptr, geometry.get(), slots.GetDatabaseHandle(),
                        device.c_str(), recordClass.c_str(), family.c_str(), recordClass.c_str(),
                        parameters.c_str(), 0, 0, kDrawModeGeometry, 1, kViewCodeOwnDirection,
                        1.0, 0.0, 0.0, transform) < 0) {
    return -5;
  }
  const std::vector<WorkItem> work = {{geometry.get(), {0.0, 0.0, 0.0}}};

  xml::Document document;
  const ExportContext context{library, document};
  xml::Element root = document.CreateElement("Korrin");
  for (std::size_t i = 0; i < record->DuctworkSystems.size(); ++i) {
    const DuctworkSystem entry = record->DuctworkSystems.at(i);
    xml::Element system = document.CreateElement("DuctworkSystem");
    system.SetAttribute("ID", static_cast<int>(entry.ID));
    system.SetAttribute("Name", FixedFieldText(entry.Name));
    system.SetAttribute("TypeID", static_cast<int>(entry.TypeID));
    root.LinkEndChild(system);
  }

  int n = 0;
  for (const WorkItem& item : work) {
    ++n;
    const int32_t count = item.geometry->count;
    if (count <= 0) continue;
    const std::size_t nodeBytes = static_cast<std::size_t>(count) * kNodeBytes;
    const std::size_t bufferBytes = 2 * nodeBytes + 2;
    TrackedBuffer text(bufferBytes);
    if (text.get() == nullptr) {
      KORRIN_ERROR(std::string(kFunction) + " can not allocate " + std::to_string(bufferBytes) +
                       " bytes",
                   kExportSource, kFunction);
      return -2;
    }
    xml::Element block = document.CreateElement("Block");
    SetXData(context, block, record, n);
    SetXData_Connections(context, block, *item.geometry, item.origin,
                         ExportConnectionInputs(*record));
    const std::size_t written = Base64Encode(text.get(), item.geometry->nodes, nodeBytes);
    xml::Element model = document.CreateElement("gm_model");
    model.SetText(std::string(text.get(), written));
    model.SetAttribute("nNodes", static_cast<int>(count));
    block.LinkEndChild(model);
    root.LinkEndChild(block);
  }

  document.LinkEndChild(root);
  document.SaveFile(fileName);
  return 0;
}

}  // namespace

int C_BLDll2::ExportToACAD(const char* fileName, AirTerminalDeviceDlgVar* record) {
  return ExportRecord(*this, fileName, record);
}

int C_BLDll2::ExportToACAD(const char* fileName, ConnectionPartDlgVar* record) {
  return ExportRecord(*this, fileName, record);
}

int C_BLDll2::ExportToACAD(const char* fileName, DistributionBoxDlgVar* record) {
  return ExportRecord(*this, fileName, record);
}

int C_BLDll2::ExportToACAD(const char* fileName, DlgVar* record) {
  return ExportRecord(*this, fileName, record);
}
