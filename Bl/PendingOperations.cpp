// Operations of subsystems that this build does not contain yet. Each
// answers its operation's failure value and reports that it is not
// available, so a caller never mistakes it for a result.
#include "Bl/C_BLDll2.h"
#include "Bl/Report.h"

namespace {

// Every report from this file carries this source name, the same one the other pending operation
// files use, so their reports group together.
const char kSource[] = "Bl\\C_BLDll2";

// The message is built from the caller's qualified name, so each report names the operation that
// was asked for, e.g. "C_BLDll2::GetConnectionPartViewTransform is not available in this version".
void ReportNotAvailable(const char* function) {
  KORRIN_ERROR(std::string(function) + " is not available in this version", kSource, function);
}

}  // namespace

// The matrix is never written. A caller that reads it after this -1 finds whatever it held before,
// so the return value must be checked first.
int C_BLDll2::GetAirTerminalDeviceViewTransform(double* /*matrix*/,
                                                AirTerminalDeviceDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::GetAirTerminalDeviceViewTransform");
  return -1;
}

int C_BLDll2::GetConnectionPartViewTransform(double* /*matrix*/, ConnectionPartDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::GetConnectionPartViewTransform");
  return -1;
}

// Like the two transforms above, this returns -1 and leaves the matrix as it was.
int C_BLDll2::GetDistributionBoxViewTransform(double* /*matrix*/,
                                              DistributionBoxDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::GetDistributionBoxViewTransform");
  return -1;
}


// The record operations below read none of their arguments, so the record keeps its prior
// contents. Init, update and free each answer -1 on every call.
int C_BLDll2::DistributionBoxDlgVar_InitVar(DistributionBoxDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::DistributionBoxDlgVar_InitVar");
  return -1;
}

// The four flags are ignored, so no combination of them changes the outcome: always -1 and one
// report per call.
int C_BLDll2::DistributionBoxDlgVar_UpdateVar(DistributionBoxDlgVar* /*record*/,
                                              bool /*checkDatabaseA*/, bool /*checkDatabaseB*/,
                                              bool /*refresh*/, bool /*ignored*/) {
  ReportNotAvailable("C_BLDll2::DistributionBoxDlgVar_UpdateVar");
  return -1;
}

int C_BLDll2::DistributionBoxDlgVar_FreeVar(DistributionBoxDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::DistributionBoxDlgVar_FreeVar");
  return -1;
}

// sourceName is never read. Nothing is saved here, so a later LoadFromRegistry has nothing to
// restore and still answers -1.
int C_BLDll2::DistributionBoxDlgVar_SaveToRegistry(DistributionBoxDlgVar* /*record*/,
                                                   const char* /*sourceName*/) {
  ReportNotAvailable("C_BLDll2::DistributionBoxDlgVar_SaveToRegistry");
  return -1;
}

int C_BLDll2::DistributionBoxDlgVar_LoadFromRegistry(DistributionBoxDlgVar* /*record*/,
                                                     const char* /*sourceName*/) {
  ReportNotAvailable("C_BLDll2::DistributionBoxDlgVar_LoadFromRegistry");
  return -1;
}

int C_BLDll2::DistributionBoxDlgVarFixQModelParameters(DistributionBoxDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::DistributionBoxDlgVarFixQModelParameters");
  return -1;
}

// The connection part operations match the distribution box ones above one for one, each with -1
// and one report.
int C_BLDll2::ConnectionPartDlgVar_InitVar(ConnectionPartDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::ConnectionPartDlgVar_InitVar");
  return -1;
}

int C_BLDll2::ConnectionPartDlgVar_UpdateVar(ConnectionPartDlgVar* /*record*/,
                                             bool /*checkDatabaseA*/, bool /*checkDatabaseB*/,
                                             bool /*refresh*/, bool /*ignored*/) {
  ReportNotAvailable("C_BLDll2::ConnectionPartDlgVar_UpdateVar");
  return -1;
}

int C_BLDll2::ConnectionPartDlgVar_FreeVar(ConnectionPartDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::ConnectionPartDlgVar_FreeVar");
  return -1;
}

int C_BLDll2::ConnectionPartDlgVar_SaveToRegistry(ConnectionPartDlgVar* /*record*/,
                                                  const char* /*sourceName*/) {
  ReportNotAvailable("C_BLDll2::ConnectionPartDlgVar_SaveToRegistry");
  return -1;
}

int C_BLDll2::ConnectionPartDlgVar_LoadFromRegistry(ConnectionPartDlgVar* /*record*/,
                                                    const char* /*sourceName*/) {
  ReportNotAvailable("C_BLDll2::ConnectionPartDlgVar_LoadFromRegistry");
  return -1;
}

// As with the distribution box version, the record's model parameters stay exactly as they were.
int C_BLDll2::ConnectionPartDlgVarFixQModelParameters(ConnectionPartDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::ConnectionPartDlgVarFixQModelParameters");
  return -1;
}
