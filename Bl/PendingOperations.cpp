// Operations of subsystems that this build does not contain yet. Each
// answers its operation's failure value and reports that it is not
// available, so a caller never mistakes it for a result.
#include "Bl/C_BLDll2.h"
#include "Bl/Report.h"

namespace {

const char kSource[] = "Bl\\C_BLDll2";

void ReportNotAvailable(const char* function) {
  KORRIN_ERROR(std::string(function) + " is not available in this version", kSource, function);
}

}  // namespace

int C_BLDll2::ExportToACAD(const char* /*fileName*/, AirTerminalDeviceDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::ExportToACAD");
  return -1;
}

int C_BLDll2::ExportToACAD(const char* /*fileName*/, ConnectionPartDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::ExportToACAD");
  return -1;
}

int C_BLDll2::ExportToACAD(const char* /*fileName*/, DistributionBoxDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::ExportToACAD");
  return -1;
}

int C_BLDll2::ExportToACAD(const char* /*fileName*/, DlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::ExportToACAD");
  return -1;
}
