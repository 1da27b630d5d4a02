// The business-logic library's one exported interface.
//
// The front-end creates one object with C_BLDll::Create, calls its virtual
// operations and releases it with C_BLDll::Dispose. The order of the 52
// virtual slots is a binary interface shared with the front-end: never
// reorder, insert or remove a slot. Slot numbers are given beside each
// operation (slot 0 is the destructor).
//
// Records passed to the operations stay owned by the caller. Lists that an
// operation allocates inside a record are released by that record kind's
// free operation.
#ifndef KORRIN_C_BLDLL_H_
#define KORRIN_C_BLDLL_H_

#include <cstddef>
#include <cstdint>

#include "korrin/ComboListData.h"
#include "korrin/SelectionRecords.h"

#if defined(KORRIN_BL_BUILD)
#define KORRIN_BL_API __attribute__((visibility("default")))
#else
#define KORRIN_BL_API
#endif

// A drawing target: a device context of the platform's drawing layer.
typedef void* KorrinDeviceContext;
// A parametric product model; released by its receiver with model_free.
typedef void* KorrinModelHandle;

class KORRIN_BL_API C_BLDll {
 protected:
  // Slot 0. Declared before every operation: the table order is the binary
  // interface, and a virtual's position follows its declaration, whatever
  // its access. Under the Itanium ABI it fills two entries (complete and
  // deleting), so operation k sits at entry k + 1.
  virtual ~C_BLDll();

 public:
  // Builds the library object. Throws the text "Fatal error: Can't
  // initialize TextAPI" (as a char*) when the text database cannot be
  // opened; returns null when memory is not available. The arguments do not
  // change the result.
  static C_BLDll* Create(int unused, char* unusedText);
  // Destroys an object made by Create. Always 0, also for null.
  static int Dispose(C_BLDll* object);

  C_BLDll(const C_BLDll& other);
  C_BLDll& operator=(const C_BLDll& other);

  // Objects live in memory of the tracked allocator; null when none is
  // available (the new-expression then returns null).
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block);

  // 1-5: the library object.
  virtual int Initialize() = 0;
  virtual int GetTextHandle() = 0;
  virtual int16_t GetDatabaseHandle() = 0;
  virtual const char* GetTextFilePath() = 0;
  virtual const char* GetTitle() = 0;
  // 6: parametric model of a product.
  virtual KorrinModelHandle GetQModel(int16_t database, const char* device, const char* family,
                                      const char* recordClass, const char* extraParams,
                                      const char* replaceParams) = 0;
  // 7-10: export of a selection to the CAD host's XML file
  // (docs/export-format.md): 0 written, -1 bad argument, -2 out of memory,
  // -5 no model geometry; nothing is written then. A file that cannot be
  // saved throws a std::runtime_error whose what() names it; an earlier
  // file of that name is left as it was by every failure.
  virtual int ExportToACAD(const char* fileName, AirTerminalDeviceDlgVar* record) = 0;
  virtual int ExportToACAD(const char* fileName, ConnectionPartDlgVar* record) = 0;
  virtual int ExportToACAD(const char* fileName, DistributionBoxDlgVar* record) = 0;
  virtual int ExportToACAD(const char* fileName, DlgVar* record) = 0;
  // 11-12: fan and sound diagrams; hdc null draws off-screen into imageTarget.
  virtual int DrawDiagram(KorrinDeviceContext hdc, void* imageTarget, int left, int top,
                          int width, int height, const char* recordClass,
                          const char* recordKey, double operatingPoint,
                          bool pressureTypeFlag) = 0;
  virtual int DrawL2Diagram(KorrinDeviceContext hdc, void* imageTarget, int left, int top,
                            int width, int height, const char* recordClass,
                            const char* recordKey, double operatingPoint) = 0;
  // 13-16: view transforms; matrix is 16 doubles, row-major.
  virtual int GetViewTransform(double* matrix, bool rotateX180, bool rotateX90,
                               bool rotateY180, bool rotateYMinus90, bool rotateZ180,
                               bool rotateZMinus90) = 0;
  virtual int GetAirTerminalDeviceViewTransform(double* matrix,
                                                AirTerminalDeviceDlgVar* record) = 0;
  virtual int GetConnectionPartViewTransform(double* matrix, ConnectionPartDlgVar* record) = 0;
  virtual int GetDistributionBoxViewTransform(double* matrix,
                                              DistributionBoxDlgVar* record) = 0;
  // 17-18: model parameter readers.
  virtual bool GetQModelCharParam(const char* text, const char* key, char* value) = 0;
  virtual bool GetQModelIntParam(const char* text, const char* key, int* value) = 0;
  // 19-25: identity of the chosen air handling unit.
  virtual bool GetToDlgVarDeviceAttributes(DlgVar* record) = 0;
  virtual bool GetToDlgVarClassID(DlgVar* record) = 0;
  virtual bool GetToDlgVarClassID2(DlgVar* record) = 0;
  virtual bool GetToDlgVarFamilyProductKey(DlgVar* record) = 0;
  virtual bool GetToDlgVarProductKey(DlgVar* record) = 0;
  virtual bool GetToDlgVarFamilyID(DlgVar* record) = 0;
  virtual bool GetToDlgVarID(DlgVar* record) = 0;
  // 26-27: silencer list and results text.
  virtual int GetComboSilencer(ComboListData** list, DlgVar* record) = 0;
  virtual int GetResults(ComboListData** list, DlgVar* record) = 0;
  // 28-33: the air handling unit record.
  virtual int DlgVar_InitVar(DlgVar* record) = 0;
  virtual int DlgVar_UpdateVar(DlgVar* record, bool checkDatabaseA, bool checkDatabaseB,
                               bool unused, bool refresh) = 0;
  virtual int DlgVar_FreeVar(DlgVar* record) = 0;
  virtual int DlgVar_SaveToRegistry(DlgVar* record, const char* sourceName) = 0;
  virtual int DlgVar_LoadFromRegistry(DlgVar* record, const char* sourceName) = 0;
  virtual bool FixQModelParameters(DlgVar* record) = 0;
  // 34-39: the distribution box record.
  virtual int DistributionBoxDlgVar_InitVar(DistributionBoxDlgVar* record) = 0;
  virtual int DistributionBoxDlgVar_UpdateVar(DistributionBoxDlgVar* record,
                                              bool checkDatabaseA, bool checkDatabaseB,
                                              bool refresh, bool ignored) = 0;
  virtual int DistributionBoxDlgVar_FreeVar(DistributionBoxDlgVar* record) = 0;
  virtual int DistributionBoxDlgVar_SaveToRegistry(DistributionBoxDlgVar* record,
                                                   const char* sourceName) = 0;
  virtual int DistributionBoxDlgVar_LoadFromRegistry(DistributionBoxDlgVar* record,
                                                     const char* sourceName) = 0;
  virtual int DistributionBoxDlgVarFixQModelParameters(DistributionBoxDlgVar* record) = 0;
  // 40-45: the connection part record.
  virtual int ConnectionPartDlgVar_InitVar(ConnectionPartDlgVar* record) = 0;
  virtual int ConnectionPartDlgVar_UpdateVar(ConnectionPartDlgVar* record, bool checkDatabaseA,
                                             bool checkDatabaseB, bool refresh,
                                             bool ignored) = 0;
  virtual int ConnectionPartDlgVar_FreeVar(ConnectionPartDlgVar* record) = 0;
  virtual int ConnectionPartDlgVar_SaveToRegistry(ConnectionPartDlgVar* record,
                                                  const char* sourceName) = 0;
  virtual int ConnectionPartDlgVar_LoadFromRegistry(ConnectionPartDlgVar* record,
                                                    const char* sourceName) = 0;
  virtual int ConnectionPartDlgVarFixQModelParameters(ConnectionPartDlgVar* record) = 0;
  // 46-51: the air terminal device record.
  virtual int AirTerminalDeviceDlgVar_InitVar(AirTerminalDeviceDlgVar* record) = 0;
  virtual int AirTerminalDeviceDlgVar_UpdateVar(AirTerminalDeviceDlgVar* record,
                                                bool checkDatabaseA, bool checkDatabaseB,
                                                bool refresh, bool ignored) = 0;
  virtual int AirTerminalDeviceDlgVar_FreeVar(AirTerminalDeviceDlgVar* record) = 0;
  virtual int AirTerminalDeviceDlgVar_SaveToRegistry(AirTerminalDeviceDlgVar* record,
                                                     const char* sourceName) = 0;
  virtual int AirTerminalDeviceDlgVar_LoadFromRegistry(AirTerminalDeviceDlgVar* record,
                                                       const char* sourceName) = 0;
  virtual bool AirTerminalDeviceDlgVarFixQModelParameters(AirTerminalDeviceDlgVar* record) = 0;

 protected:
  C_BLDll();

  // Three words kept for the interface's layout; no meaning in the library.
  int32_t word1_;
  int32_t word2_;
  int32_t word3_;
};

#endif  // KORRIN_C_BLDLL_H_
