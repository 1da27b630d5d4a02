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

KorrinModelHandle C_BLDll2::GetQModel(int16_t /*database*/, const char* /*device*/,
                                      const char* /*family*/, const char* /*recordClass*/,
                                      const char* /*extraParams*/, const char* /*replaceParams*/) {
  ReportNotAvailable("C_BLDll2::GetQModel");
  return nullptr;
}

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

int C_BLDll2::GetViewTransform(double* /*matrix*/, bool /*rotateX180*/, bool /*rotateX90*/,
                               bool /*rotateY180*/, bool /*rotateYMinus90*/, bool /*rotateZ180*/,
                               bool /*rotateZMinus90*/) {
  ReportNotAvailable("C_BLDll2::GetViewTransform");
  return -1;
}

int C_BLDll2::GetAirTerminalDeviceViewTransform(double* /*matrix*/,
                                                AirTerminalDeviceDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::GetAirTerminalDeviceViewTransform");
  return -1;
}

int C_BLDll2::GetConnectionPartViewTransform(double* /*matrix*/, ConnectionPartDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::GetConnectionPartViewTransform");
  return -1;
}

int C_BLDll2::GetDistributionBoxViewTransform(double* /*matrix*/,
                                              DistributionBoxDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::GetDistributionBoxViewTransform");
  return -1;
}


int C_BLDll2::DistributionBoxDlgVar_InitVar(DistributionBoxDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::DistributionBoxDlgVar_InitVar");
  return -1;
}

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

int C_BLDll2::ConnectionPartDlgVarFixQModelParameters(ConnectionPartDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::ConnectionPartDlgVarFixQModelParameters");
  return -1;
}

int C_BLDll2::AirTerminalDeviceDlgVar_InitVar(AirTerminalDeviceDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::AirTerminalDeviceDlgVar_InitVar");
  return -1;
}

int C_BLDll2::AirTerminalDeviceDlgVar_UpdateVar(AirTerminalDeviceDlgVar* /*record*/,
                                                bool /*checkDatabaseA*/, bool /*checkDatabaseB*/,
                                                bool /*refresh*/, bool /*ignored*/) {
  ReportNotAvailable("C_BLDll2::AirTerminalDeviceDlgVar_UpdateVar");
  return -1;
}

int C_BLDll2::AirTerminalDeviceDlgVar_FreeVar(AirTerminalDeviceDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::AirTerminalDeviceDlgVar_FreeVar");
  return -1;
}

int C_BLDll2::AirTerminalDeviceDlgVar_SaveToRegistry(AirTerminalDeviceDlgVar* /*record*/,
                                                     const char* /*sourceName*/) {
  ReportNotAvailable("C_BLDll2::AirTerminalDeviceDlgVar_SaveToRegistry");
  return -1;
}

int C_BLDll2::AirTerminalDeviceDlgVar_LoadFromRegistry(AirTerminalDeviceDlgVar* /*record*/,
                                                       const char* /*sourceName*/) {
  ReportNotAvailable("C_BLDll2::AirTerminalDeviceDlgVar_LoadFromRegistry");
  return -1;
}

bool C_BLDll2::AirTerminalDeviceDlgVarFixQModelParameters(AirTerminalDeviceDlgVar* /*record*/) {
  ReportNotAvailable("C_BLDll2::AirTerminalDeviceDlgVarFixQModelParameters");
  return false;
}
