// The library's implementation object. It owns the text database handle,
// the product database handle, the program directory, the open database
// path and the number converter; the operations of every subsystem are its
// members.
#ifndef KORRIN_BL_C_BLDLL2_H_
#define KORRIN_BL_C_BLDLL2_H_

#include <cstdint>

#include "Bl/Converter.h"
#include "ProductDbLib/ProductDb.h"
#include "korrin/C_BLDll.h"

// Width of the object's path and title texts, terminator included.
const int kPathWidth = 260;
// The library's version text, which ends the title.
#define KORRIN_BL_VERSION "2020.6.1"

class C_Matrix;
struct GeomList;

class C_BLDll2 : public C_BLDll {
 public:
  // Throws "Fatal error: Can't initialize TextAPI" (char*) when the text
  // database in the program directory cannot be opened.
  C_BLDll2();
  ~C_BLDll2() override;

  // Slots 1-5.
  int Initialize() override;
  int GetTextHandle() override;
  int16_t GetDatabaseHandle() override;
  const char* GetTextFilePath() override;
  const char* GetTitle() override;
  // Slot 6.
  KorrinModelHandle GetQModel(int16_t database, const char* device, const char* family,
                              const char* recordClass, const char* extraParams,
                              const char* replaceParams) override;
  // Slots 7-10.
  int ExportToACAD(const char* fileName, AirTerminalDeviceDlgVar* record) override;
  int ExportToACAD(const char* fileName, ConnectionPartDlgVar* record) override;
  int ExportToACAD(const char* fileName, DistributionBoxDlgVar* record) override;
  int ExportToACAD(const char* fileName, DlgVar* record) override;
  // Slots 11-12.
  int DrawDiagram(KorrinDeviceContext hdc, void* imageTarget, int left, int top, int width,
                  int height, const char* recordClass, const char* recordKey,
                  double operatingPoint, bool pressureTypeFlag) override;
  int DrawL2Diagram(KorrinDeviceContext hdc, void* imageTarget, int left, int top, int width,
                    int height, const char* recordClass, const char* recordKey,
                    double operatingPoint) override;
  // Slots 13-16.
  int GetViewTransform(double* matrix, bool rotateX180, bool rotateX90, bool rotateY180,
                       bool rotateYMinus90, bool rotateZ180, bool rotateZMinus90) override;
  int GetAirTerminalDeviceViewTransform(double* matrix, AirTerminalDeviceDlgVar* record) override;
  int GetConnectionPartViewTransform(double* matrix, ConnectionPartDlgVar* record) override;
  int GetDistributionBoxViewTransform(double* matrix, DistributionBoxDlgVar* record) override;
  // Slots 17-18.
  bool GetQModelCharParam(const char* text, const char* key, char* value) override;
  bool GetQModelIntParam(const char* text, const char* key, int* value) override;
  // Slots 19-25.
  bool GetToDlgVarDeviceAttributes(DlgVar* record) override;
  bool GetToDlgVarClassID(DlgVar* record) override;
  bool GetToDlgVarClassID2(DlgVar* record) override;
  bool GetToDlgVarFamilyProductKey(DlgVar* record) override;
  bool GetToDlgVarProductKey(DlgVar* record) override;
  bool GetToDlgVarFamilyID(DlgVar* record) override;
  bool GetToDlgVarID(DlgVar* record) override;
  // Slots 26-27.
  int GetComboSilencer(ComboListData** list, DlgVar* record) override;
  int GetResults(ComboListData** list, DlgVar* record) override;
  // Slots 28-33.
  int DlgVar_InitVar(DlgVar* record) override;
  int DlgVar_UpdateVar(DlgVar* record, bool checkDatabaseA, bool checkDatabaseB, bool unused,
                       bool refresh) override;
  int DlgVar_FreeVar(DlgVar* record) override;
  int DlgVar_SaveToRegistry(DlgVar* record, const char* sourceName) override;
  int DlgVar_LoadFromRegistry(DlgVar* record, const char* sourceName) override;
  bool FixQModelParameters(DlgVar* record) override;
  // Slots 34-39.
  int DistributionBoxDlgVar_InitVar(DistributionBoxDlgVar* record) override;
  int DistributionBoxDlgVar_UpdateVar(DistributionBoxDlgVar* record, bool checkDatabaseA,
                                      bool checkDatabaseB, bool refresh, bool ignored) override;
  int DistributionBoxDlgVar_FreeVar(DistributionBoxDlgVar* record) override;
  int DistributionBoxDlgVar_SaveToRegistry(DistributionBoxDlgVar* record,
                                           const char* sourceName) override;
  int DistributionBoxDlgVar_LoadFromRegistry(DistributionBoxDlgVar* record,
                                             const char* sourceName) override;
  int DistributionBoxDlgVarFixQModelParameters(DistributionBoxDlgVar* record) override;
  // Slots 40-45.
  int ConnectionPartDlgVar_InitVar(ConnectionPartDlgVar* record) override;
  int ConnectionPartDlgVar_UpdateVar(ConnectionPartDlgVar* record, bool checkDatabaseA,
                                     bool checkDatabaseB, bool refresh, bool ignored) override;
  int ConnectionPartDlgVar_FreeVar(ConnectionPartDlgVar* record) override;
  int ConnectionPartDlgVar_SaveToRegistry(ConnectionPartDlgVar* record,
                                          const char* sourceName) override;
  int ConnectionPartDlgVar_LoadFromRegistry(ConnectionPartDlgVar* record,
                                            const char* sourceName) override;
  int ConnectionPartDlgVarFixQModelParameters(ConnectionPartDlgVar* record) override;
  // Slots 46-51.
  int AirTerminalDeviceDlgVar_InitVar(AirTerminalDeviceDlgVar* record) override;
  int AirTerminalDeviceDlgVar_UpdateVar(AirTerminalDeviceDlgVar* record, bool checkDatabaseA,
                                        bool checkDatabaseB, bool refresh, bool ignored) override;
  int AirTerminalDeviceDlgVar_FreeVar(AirTerminalDeviceDlgVar* record) override;
  int AirTerminalDeviceDlgVar_SaveToRegistry(AirTerminalDeviceDlgVar* record,
                                             const char* sourceName) override;
  int AirTerminalDeviceDlgVar_LoadFromRegistry(AirTerminalDeviceDlgVar* record,
                                               const char* sourceName) override;
  bool AirTerminalDeviceDlgVarFixQModelParameters(AirTerminalDeviceDlgVar* record) override;

  // Combo lists (Bl/ComboListData.cpp). Every operation takes the address
  // of the list pointer, because insertion may move the block.
  int InsertComboListDataItem(ComboListData** list, double value, int textNumber,
                              const char* text);
  int InsertComboListDataItem(ComboListData** list, double value, int textNumber,
                              const char* text, const char* familyID, const char* productKey,
                              const char* qmdParams);
  int GetComboListDataCount(ComboListData** list);
  ComboListData* GetComboListDataItem(ComboListData** list, int position);
  ComboListData* FindComboListDataItem(ComboListData** list, double value);
  int FreeComboListData(ComboListData** list);
  int FreeItemArray(AccessoryItem** array);
  // Clears trailing blanks, line ends and zeros of a fixed-width field.
  static char* TrimRight(char* text, int size);

  // Model parameter strings (Bl/QModelParameters.cpp): fields name=value
  // separated by ';', matched by name prefix, the first match winning.
  static bool HasQModelParamSep(const char* text, const char* key, char separator);
  static bool HasQModelParam(const char* text, const char* key);
  bool GetQModelDoubleParam(const char* text, const char* key, double* value);
  bool GetQModelShortParam(const char* text, const char* key, int16_t* value);
  // Rewrite text (a field of size bytes) in its normal form with the value
  // of every field whose name begins with key replaced. A result that would
  // not fit the field leaves the text unchanged and gives false.
  bool SetQModelCharParam(char* text, int size, const char* key, char value);
  bool SetQModelIntParam(char* text, int size, const char* key, int value);

  // Air handling unit accessories and product codes (Bl/Accessories.cpp).
  int GetAccessories(AccessoryItem** array, DlgVar* record);
  int GetProductCode(uint16_t database, PdbRecord* record, int16_t* count, char* buffer,
                     int16_t length);

  // The air terminal device's accessory array: a device has none, so the
  // array is its end marker alone. 0; -1 for a null argument or when no
  // memory is available.
  int AirTerminalDeviceGetAccessories(AccessoryItem** array, AirTerminalDeviceDlgVar* record);
  // The connection part's: none either.
  int ConnectionPartGetAccessories(AccessoryItem** array, ConnectionPartDlgVar* record);
  // The distribution box's: the reduction box (text 10068, checked when
  // chosen) when the product's model parameters have VRS, then the end
  // marker.
  int DistributionBoxGetAccessories(AccessoryItem** array, DistributionBoxDlgVar* record);

  // The collar length of a connection part (Dialogs/CollarLength.cpp): the
  // CL of the product's parameter text (attribute 1507 of the product, else
  // of the family) as *length, and the shortest and longest length its model
  // allows (model parameters CL1, else 0, and CL2, else the length), all in
  // mm. False, outputs untouched, when the text has no CL or the model
  // cannot be built.
  bool GetCollarLengthLimits(const char* productKey, const char* familyProductKey,
                             const char* classID, double* length, double* minimum,
                             double* maximum);

  // Air handling unit unit type list (Bl/UnitTypeList.cpp).
  int GetComboUnitType(ComboListData** list, DlgVar* record);
  // Limits of a unit record: flows in l/s, pressures in Pa; every output may
  // be null. False when the unit has no limits.
  bool GetUnitOperatingLimits(int16_t database, PdbRecord* unit, double* minFlow,
                              double* maxFlow, double* minPressure, double* maxPressure);
  // True when text is empty or does not contain the brand word in any case.
  static bool ContainsNoBrandWord(const char* text);

  // Air handling unit option and ductwork system lists (Bl/OptionLists.cpp,
  // Bl/DuctworkSystems.cpp).
  int GetComboPreHeater(ComboListData** list, DlgVar* record);
  int GetComboAfterHeater(ComboListData** list, DlgVar* record);
  int GetComboInspectionSide(ComboListData** list, DlgVar* record);
  int GetComboSystemForAHU(ComboListData** list, DlgVar* record);
  int GetComboSupplyDuct(ComboListData** list, DlgVar* record);
  int GetComboOutdoorDuct(ComboListData** list, DlgVar* record);
  int GetComboExtractDuct(ComboListData** list, DlgVar* record);
  int GetComboExhaustDuct(ComboListData** list, DlgVar* record);
  // Replaces the entries of systems with those of the ductwork system file
  // at path; an unreadable file ends the reading quietly. Always true.
  bool ReadDuctworkSystems(DuctworkSystemList* systems, const char* path);
  // TypeID of the first entry with the ID; -1 when none.
  static int FindSystemType(const DuctworkSystemList& systems, int id);

  // The model geometry of a product (Graphics/DrawModel.cpp): the model of
  // slot 6 with extraParams, regenerated, transformed by transform and
  // copied into geometryOut (when not null). Arguments 1 to 3 and 11 to 18
  // concern rendering, which no caller asks for; callers pass null, null,
  // null, then 0, 0, 7, 1, 7, 1.0, 0.0, 0.0. family and recordClass2 default
  // to device and recordClass when null or empty. -1 for a negative
  // database, a missing text or a model that cannot be had (geometryOut
  // untouched); otherwise 0, or negative when the geometry did not reach
  // geometryOut.
  int DrawModel(void* window, KorrinDeviceContext hdc, const char* fileName, GeomList* geometryOut,
                int16_t database, const char* device, const char* recordClass, const char* family,
                const char* recordClass2, const char* extraParams, int width, int height,
                int mode, int unused, int viewCode, double zoom, double offsetX, double offsetY,
                const C_Matrix& transform);

  // --- Product database location and update (Dialogs/ProductDatabase.cpp) ---
  // Turns a record's database choice into the library's current product
  // database. The arguments are the record's database fields: source is an
  // aligned working copy of the packed float VRadioGroupDatabase (1 local
  // file, 2 update portal; set back to 1 when the portal route fails),
  // localPath, databaseName and downloadPath are its char[260] fields and
  // message its char[512] DatabaseMessage. Returns 0 when a database was
  // opened and made current, -1 when the local file was not usable or source
  // names no route, -2 when the portal route failed; the current database
  // stays open and unchanged through every failure.
  int OpenProductDatabase(float* source, char* localPath, char* databaseName,
                          char* downloadPath, char* message);
  // True when the header text of the open database equals expected exactly.
  bool CheckDatabaseHeader(int16_t database, const char* expected);
  // --- end of product database location and update ---

  // The object's state, read and written by the subsystems.
  char TextFilePath[kPathWidth];      // program directory / text 3
  char Title[kPathWidth];             // "text 1 - text 2 2020.6.1"
  char ProgramDirectory[kPathWidth];  // directory of the running program
  char DatabasePath[kPathWidth];      // the open product database file, or ""
  int16_t DatabaseHandle;             // -1: no product database open
  int TextHandle;                     // 0: not opened
  BL_Converter Converter;

 private:
  void CheckDatabaseLocation();
};

#endif  // KORRIN_BL_C_BLDLL2_H_
