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

bool C_BLDll2::GetToDlgVarDeviceAttributes(DlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::GetToDlgVarDeviceAttributes");
  return false;
}

bool C_BLDll2::GetToDlgVarClassID(DlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::GetToDlgVarClassID");
  return false;
}

bool C_BLDll2::GetToDlgVarClassID2(DlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::GetToDlgVarClassID2");
  return false;
}

bool C_BLDll2::GetToDlgVarFamilyProductKey(DlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::GetToDlgVarFamilyProductKey");
  return false;
}

bool C_BLDll2::GetToDlgVarProductKey(DlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::GetToDlgVarProductKey");
  return false;
}

bool C_BLDll2::GetToDlgVarFamilyID(DlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::GetToDlgVarFamilyID");
  return false;
}

bool C_BLDll2::GetToDlgVarID(DlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::GetToDlgVarID");
  return false;
}
