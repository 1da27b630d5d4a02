// The four selection records that the front-end allocates, owns and passes to
// the library: the air handling unit (DlgVar), the air terminal device, the
// connection part and the distribution box. Their layouts are binary
// interfaces: byte-packed, fields in this order and of these widths. Lists and
// arrays inside a record are allocated by the library and released only by the
// record kind's free operation.
//
// Units: air flow l/s, pressure Pa, lengths mm, sound level dB. Control states
// are 1 (enabled), -2 (disabled) or -3 (third state). Sound arrays hold ten
// floats: octave bands 63 Hz to 8 kHz in elements 0 to 7, elements 8 and 9 0.
//
// Packed members sit at unaligned offsets: read and write them by name, never
// through a pointer to the member.
#ifndef KORRIN_SELECTIONRECORDS_H_
#define KORRIN_SELECTIONRECORDS_H_

#include <cstdint>

#include "korrin/ComboListData.h"
#include "korrin/DuctworkSystem.h"

// The first fields, identical in all four kinds (offsets 0 to 807): the
// product database choice.
#define KORRIN_DATABASE_CHOICE_FIELDS                                    \
  int32_t Reserved;              /* 0: not used */                       \
  char ZK_DB_Local_Name[260];    /* 4: local product database file */    \
  char ZK_DB_Internet_Name[260]; /* 264: file fetched from the portal */ \
  char ZK_DB_Name[260];          /* 524: database file name */           \
  int32_t StateDatabaseGroup;    /* 784 */                               \
  int32_t StateDatabaseButton1;  /* 788 */                               \
  int32_t StateDatabaseButton2;  /* 792 */                               \
  float VRadioGroupDatabase;     /* 796: 1 local file, 2 portal file */  \
  float DatabaseButton1Value;    /* 800 */                               \
  float DatabaseButton2Value;    /* 804 */

// The fields that end every room-side record, from the picture buttons to
// the database message.
#define KORRIN_ROOM_SIDE_SELECTION_FIELDS \
  int32_t StatePictureButton1;            \
  int32_t StatePictureButton2;            \
  float VRadioGroupPicture;               \
  float PictureButton1Value;              \
  float PictureButton2Value;              \
  int32_t StateSystem;                    \
  ComboListData* SystemList;              \
  float VSelectedSystem;                  \
  int32_t VSelectedSystemType;            \
  int32_t StateCommand1;                  \
  int32_t StateCommand2;                  \
  int32_t StateCommand3;                  \
  int32_t MarketAreaID;                   \
  char FamilyID[32];                      \
  char ID[32];                            \
  char ClassID[5];                        \
  char FamilyProductKey[32];              \
  char ProductKey[32];                    \
  char qmdParams[512];                    \
  char qmdParamsOriginal[512];            \
  char familyNote[512];                   \
  char deviceNote[512];                   \
  char familyDescription[512];            \
  char deviceDescription[512];            \
  float RSoundAttenuation_dB[10];         \
  int32_t LanguageID;                     \
  int32_t PictureMode;                    \
  double ScaleFactor;                     \
  int32_t ViewDirection;                  \
  char DuctworkSystemFile[520];           \
  DuctworkSystemList DuctworkSystems;     \
  char DatabaseMessage[512];

#pragma pack(push, 1)

// Air handling unit selection record.
struct DlgVar {
  KORRIN_DATABASE_CHOICE_FIELDS
  int32_t StateEditOutdoorAir_PA;
  int32_t StateEditSupplyAir_PA;
  int32_t StateEditTotal_PA;
  char IEditOutdoorAir_PA[8];
  char IEditSupplyAir_PA[8];
  char IEditTotal_PA[8];
  int32_t StateEditExtractAir_PA;
  int32_t StateEditExhaustAir_PA;
  int32_t StateEditTotal2_PA;
  char IEditExtractAir_PA[8];
  char IEditExhaustAir_PA[8];
  char IEditTotal2_PA[8];
  int32_t StateEditSupply_LS;
  int32_t StateEditExtract_LS;
  int32_t StateEditHeightFromBottom_MM;
  char IEditSupply_LS[8];
  char IEditExtract_LS[8];
  char IEditHeightFromBottom_MM[8];
  int32_t StateUnitType;
  int32_t StatePreHeater;
  int32_t StateAfterHeater;
  int32_t StateInspectionSide;
  int32_t StateSilencer;
  ComboListData* UnitTypeList;
  ComboListData* PreHeaterList;
  ComboListData* AfterHeaterList;
  ComboListData* InspectionSideList;
  ComboListData* SilencerList;
  float VSelectedUnitType;
  float VSelectedPreHeater;
  float VSelectedAfterHeater;
  float VSelectedInspectionSide;
  float VSelectedSilencer;
  int32_t StateAccessories;
  AccessoryItem* Accessories;
  int32_t StateResults;
  ComboListData* ResultsList;
  float VSelectedListResults;
  int32_t StatePictureButton1;
  int32_t StatePictureButton2;
  float VRadioGroupPicture;
  float PictureButton1Value;
  float PictureButton2Value;
  int32_t StateSystemForAHU;
  int32_t StateSupplyDuct;
  int32_t StateOutdoorDuct;
  int32_t StateExtractDuct;
  int32_t StateExhaustDuct;
  ComboListData* SystemForAHUList;
  ComboListData* SupplyDuctList;
  ComboListData* OutdoorDuctList;
  ComboListData* ExtractDuctList;
  ComboListData* ExhaustDuctList;
  float VSelectedSystemForAHU;
  float VSelectedSupplyDuct;
  float VSelectedOutdoorDuct;
  float VSelectedExtractDuct;
  float VSelectedExhaustDuct;
  int32_t VSelectedSystemTypeForAHU;
  int32_t VSelectedSystemTypeSupplyDuct;
  int32_t VSelectedSystemTypeOutdoorDuct;
  int32_t VSelectedSystemTypeExtractDuct;
  int32_t VSelectedSystemTypeExhaustDuct;
  int32_t StateCommand1;
  int32_t StateCommand2;
  int32_t StateCommand3;
  int32_t MarketAreaID;
  char FamilyID[32];
  char ID[32];
  char ClassID[5];
  char FamilyProductKey[32];
  char ProductKey[32];
  char qmdParams[512];
  char qmdParamsOriginal[512];
  char familyNote[512];
  char deviceNote[512];
  bool lastCeilingWithoutMountingPlateSelection;
  double SupplyAirflowLs;
  double ExtractAirflowLs;
  double RPressureDemandOutdoor_Pa;
  double RPressureDemandSupply_Pa;
  double RPressureDemandExtract_Pa;
  double RPressureDemandExhaust_Pa;
  double RFanspeedSupply;
  double RFanspeedExtract;
  double RVoltageSupply;
  double RVoltageExtract;
  float RSoundGenerationOutdoor_dB[10];
  float RSoundGenerationSupply_dB[10];
  float RSoundGenerationExtract_dB[10];
  float RSoundGenerationExhaust_dB[10];
  float RSoundGenerationSurround_dB[10];
  double RSoundGenerationTotal_dB;
  float RSoundAttenuationOutdoor_dB[10];
  float RSoundAttenuationSupply_dB[10];
  float RSoundAttenuationExtract_dB[10];
  float RSoundAttenuationExhaust_dB[10];
  float RSoundAttenuationSurround_dB[10];
  double RSoundAttenuationTotal_dB;
  int32_t LanguageID;
  int32_t PictureMode;
  double ScaleFactor;
  int32_t ViewDirection;
  char DuctworkSystemFile[520];
  DuctworkSystemList SystemsForAHU;
  DuctworkSystemList DuctworkSystems;
  char DatabaseMessage[512];
};

// Air terminal device selection record.
struct AirTerminalDeviceDlgVar {
  KORRIN_DATABASE_CHOICE_FIELDS
  int32_t StateDeviceType;
  ComboListData* DeviceTypeList;
  float DeviceTypeValue;
  int32_t StateOrientationLeft;
  float OrientationLeftValue;
  int32_t StateOrientationRight;
  float OrientationRightValue;
  int32_t StateOrientationUp;
  float OrientationUpValue;
  int32_t StateOrientationDown;
  float OrientationDownValue;
  float ConnectionOrientationLRUDValue;
  int32_t StateAccessories;
  AccessoryItem* Accessories;
  int32_t StateResults;
  ComboListData* ResultsList;
  float VSelectedListResults;
  char IHeightTop_mm[8];
  char IHeightConnection_mm[8];
  char IHeightBottom_mm[8];
  char IEditSupply_l_s[8];
  char IEditExtract_l_s[8];
  char IEditUserCode[16];
  char IEditHeightAdjustment_MM[8];
  KORRIN_ROOM_SIDE_SELECTION_FIELDS
};

// Connection part selection record.
struct ConnectionPartDlgVar {
  KORRIN_DATABASE_CHOICE_FIELDS
  int32_t StateDeviceType;
  ComboListData* DeviceTypeList;
  float DeviceTypeValue;  // 1.0 "RDA75101", 2.0 "RDA75125"
  int32_t StateOrientationLeft;
  float OrientationLeftValue;
  int32_t StateOrientationRight;
  float OrientationRightValue;
  int32_t StateOrientationUp;
  float OrientationUpValue;
  int32_t StateOrientationDown;
  float OrientationDownValue;
  float ConnectionOrientationLRUDValue;
  int32_t StateConnectionP2;
  int32_t StateConnectionP3;
  bool PluggedConnections[2];
  int32_t StateAccessories;
  AccessoryItem* Accessories;
  int32_t StateResults;
  ComboListData* ResultsList;
  float VSelectedListResults;
  char IHeightTop_mm[8];
  char IHeightConnection_mm[8];
  char IHeightBottom_mm[8];
  char IEditHeightAdjustment_MM[8];
  char ICollarLength_mm[8];
  KORRIN_ROOM_SIDE_SELECTION_FIELDS
};

// Distribution box selection record.
struct DistributionBoxDlgVar {
  KORRIN_DATABASE_CHOICE_FIELDS
  int32_t StateDeviceType;
  ComboListData* DeviceTypeList;
  float DeviceTypeValue;  // 1.0 to 4.0: the four box types
  int32_t StateConnectionOrientationF;
  bool ConnectionOrientationFValue;
  int32_t StateConnectionOrientationFl;
  bool ConnectionOrientationFlValue;
  int32_t StateOrientationLeft;
  float OrientationLeftValue;
  int32_t StateOrientationRight;
  float OrientationRightValue;
  int32_t StateOrientationUp;
  float OrientationUpValue;
  int32_t StateOrientationDown;
  float OrientationDownValue;
  float ConnectionOrientationLRValue;
  float OrientationValue2;
  int32_t StateConnections[15];  // P2 to P16
  bool PluggedConnections[15];   // P2 to P16
  int32_t StateAccessories;
  AccessoryItem* Accessories;
  bool ReductionBoxSelected;
  int32_t StateResults;
  ComboListData* ResultsList;
  float VSelectedListResults;
  char IHeightTop_mm[8];
  char IHeightConnection_mm[8];
  char IHeightBottom_mm[8];
  char IEditHeightAdjustment_MM[8];
  KORRIN_ROOM_SIDE_SELECTION_FIELDS
};

#pragma pack(pop)

#undef KORRIN_DATABASE_CHOICE_FIELDS
#undef KORRIN_ROOM_SIDE_SELECTION_FIELDS

#endif  // KORRIN_SELECTIONRECORDS_H_
