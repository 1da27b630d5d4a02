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

bool C_BLDll2::GetQModelCharParam(const char* /*text*/, const char* /*key*/, char* /*value*/) {
  ReportNotAvailable("C_BLDll2::GetQModelCharParam");
  return false;
}

bool C_BLDll2::GetQModelIntParam(const char* /*text*/, const char* /*key*/, int* /*value*/) {
  ReportNotAvailable("C_BLDll2::GetQModelIntParam");
  return false;
}

int C_BLDll2::DlgVar_InitVar(DlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::DlgVar_InitVar");
  return -1;
}

int C_BLDll2::DlgVar_FreeVar(DlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::DlgVar_FreeVar");
  return -1;
}

int C_BLDll2::DlgVar_SaveToRegistry(DlgVar* /*record*/, const char* /*sourceName*/) {
  ReportNotAvailable("C_BLDll2::DlgVar_SaveToRegistry");
  return -1;
}

int C_BLDll2::DlgVar_LoadFromRegistry(DlgVar* /*record*/, const char* /*sourceName*/) {
  ReportNotAvailable("C_BLDll2::DlgVar_LoadFromRegistry");
  return -1;
}

bool C_BLDll2::FixQModelParameters(DlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::FixQModelParameters");
  return false;
}
