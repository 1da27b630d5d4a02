// Compile-time check of the binary layout of every record that crosses the
// interface. Compiled with -m32 (pointers of 4 bytes, the layout the tables
// fix byte by byte) as part of the test command; in a 64-bit build it checks
// the parts whose size does not depend on the pointer width.
#include <cstddef>

#include "ModelLib/GeometryLib.h"
#include "korrin/C_BLDll.h"

// Wraps offsetof in a static_assert whose message is built by stringizing the arguments and
// joining adjacent literals, so KORRIN_AT(GeomNode, tag, 2) fails to compile with "GeomNode::tag
// is not at 2"; the offset must match exactly, so any added padding or reordered member stops the
// build.
#define KORRIN_AT(type, field, offset) \
  static_assert(offsetof(type, field) == (offset), #type "::" #field " is not at " #offset)

// In ComboListData, Text runs from 4 to 132 (128 bytes), FamilyID and ProductKey take 32 bytes
// each (132 to 164, 164 to 196), and qmdParams plus anything after it fills the last 512 bytes
// (196 to 708); these sit outside the pointer-width block, so both builds check them.
static_assert(sizeof(ComboListData) == 708, "ComboListData is 708 bytes");
static_assert(offsetof(ComboListData, Value) == 0, "Value");
static_assert(offsetof(ComboListData, Text) == 4, "Text");
static_assert(offsetof(ComboListData, FamilyID) == 132, "FamilyID");
static_assert(offsetof(ComboListData, ProductKey) == 164, "ProductKey");
static_assert(offsetof(ComboListData, qmdParams) == 196, "qmdParams");
// In AccessoryItem, 128 bytes come before Checked, Checked and Spare take one byte each, and the
// total of 130 leaves no tail padding after Spare.
static_assert(sizeof(AccessoryItem) == 130, "AccessoryItem is 130 bytes");
static_assert(offsetof(AccessoryItem, Checked) == 128, "Checked");
static_assert(offsetof(AccessoryItem, Spare) == 129, "Spare");
// Name spans 4 to 132 (128 bytes) and TypeID takes the last 4 bytes, again with no tail padding.
static_assert(sizeof(DuctworkSystem) == 136, "DuctworkSystem is 136 bytes");
static_assert(offsetof(DuctworkSystem, Name) == 4, "Name");
static_assert(offsetof(DuctworkSystem, TypeID) == 132, "TypeID");
// Size and alignment are checked together: with alignment 1 a sequence can start at any offset, as
// in DlgVar, where SystemsForAHU sits at 4330 (not a multiple of 4) and DuctworkSystems follows 16
// bytes later at 4346.
static_assert(sizeof(DuctworkSystemList) == 16, "a ductwork system sequence occupies 16 bytes");
static_assert(alignof(DuctworkSystemList) == 1, "a sequence may sit at any offset");
// Several records hold one-byte fields, such as Checked at 128 and Spare at 129 in AccessoryItem;
// any wider field there would shift every later offset.
static_assert(sizeof(bool) == 1, "bool is one byte");

// Geometry nodes: the export copies them byte for byte, so they are 28
// bytes in both builds, with the doubles right after the two words.
static_assert(sizeof(GeomNode) == 28, "a geometry node is 28 bytes");
// kind takes bytes 0 to 2 and tag 2 to 4, so data begins at 4, which is not a multiple of 8; with
// data 24 bytes wide the node ends at exactly 28, so no padding may appear before data or after
// it.
KORRIN_AT(GeomNode, kind, 0);
KORRIN_AT(GeomNode, tag, 2);
KORRIN_AT(GeomNode, data, 4);
// sizeof does not evaluate its operand, so GeomNode{} here only names the member's type and builds
// no node at run time.
static_assert(sizeof(GeomNode{}.data) == 24, "a node's data is 24 bytes");
// The offset of nodes is 0 whatever the pointer width, so both builds check it; count and capacity
// are checked only in the 4-byte block below, where nodes fills bytes 0 to 4.
static_assert(offsetof(GeomList, nodes) == 0, "node array first");

#if __SIZEOF_POINTER__ == 4

// The geometry container: three 32-bit words.
static_assert(sizeof(GeomList) == 12, "GeomList is three 32-bit words");
// count fills bytes 4 to 8 and capacity 8 to 12, which with nodes makes up the 12 bytes asserted
// above.
KORRIN_AT(GeomList, count, 4);
KORRIN_AT(GeomList, capacity, 8);

// DlgVar
KORRIN_AT(DlgVar, Reserved, 0);
// Reserved takes 4 bytes, and the three name fields are 260 bytes each: 4 to 264, 264 to 524 and
// 524 to 784.
KORRIN_AT(DlgVar, ZK_DB_Local_Name, 4);
KORRIN_AT(DlgVar, ZK_DB_Internet_Name, 264);
KORRIN_AT(DlgVar, ZK_DB_Name, 524);
// From 784 the state and value fields advance in 4-byte steps up to IEditOutdoorAir_PA at 820.
KORRIN_AT(DlgVar, StateDatabaseGroup, 784);
KORRIN_AT(DlgVar, StateDatabaseButton1, 788);
KORRIN_AT(DlgVar, StateDatabaseButton2, 792);
KORRIN_AT(DlgVar, VRadioGroupDatabase, 796);
KORRIN_AT(DlgVar, DatabaseButton1Value, 800);
KORRIN_AT(DlgVar, DatabaseButton2Value, 804);
KORRIN_AT(DlgVar, StateEditOutdoorAir_PA, 808);
KORRIN_AT(DlgVar, StateEditSupplyAir_PA, 812);
KORRIN_AT(DlgVar, StateEditTotal_PA, 816);
// The IEdit fields are 8 bytes wide (820, 828, 836) while their State fields take 4, so each group
// of three states and three values spans 36 bytes, e.g. 808 to 844.
KORRIN_AT(DlgVar, IEditOutdoorAir_PA, 820);
KORRIN_AT(DlgVar, IEditSupplyAir_PA, 828);
KORRIN_AT(DlgVar, IEditTotal_PA, 836);
KORRIN_AT(DlgVar, StateEditExtractAir_PA, 844);
KORRIN_AT(DlgVar, StateEditExhaustAir_PA, 848);
KORRIN_AT(DlgVar, StateEditTotal2_PA, 852);
KORRIN_AT(DlgVar, IEditExtractAir_PA, 856);
KORRIN_AT(DlgVar, IEditExhaustAir_PA, 864);
KORRIN_AT(DlgVar, IEditTotal2_PA, 872);
KORRIN_AT(DlgVar, StateEditSupply_LS, 880);
KORRIN_AT(DlgVar, StateEditExtract_LS, 884);
KORRIN_AT(DlgVar, StateEditHeightFromBottom_MM, 888);
KORRIN_AT(DlgVar, IEditSupply_LS, 892);
KORRIN_AT(DlgVar, IEditExtract_LS, 900);
KORRIN_AT(DlgVar, IEditHeightFromBottom_MM, 908);
KORRIN_AT(DlgVar, StateUnitType, 916);
KORRIN_AT(DlgVar, StatePreHeater, 920);
KORRIN_AT(DlgVar, StateAfterHeater, 924);
KORRIN_AT(DlgVar, StateInspectionSide, 928);
KORRIN_AT(DlgVar, StateSilencer, 932);
// The five list fields and the five selection fields after them take 4 bytes each, 936 to 976.
KORRIN_AT(DlgVar, UnitTypeList, 936);
KORRIN_AT(DlgVar, PreHeaterList, 940);
KORRIN_AT(DlgVar, AfterHeaterList, 944);
KORRIN_AT(DlgVar, InspectionSideList, 948);
KORRIN_AT(DlgVar, SilencerList, 952);
KORRIN_AT(DlgVar, VSelectedUnitType, 956);
KORRIN_AT(DlgVar, VSelectedPreHeater, 960);
KORRIN_AT(DlgVar, VSelectedAfterHeater, 964);
KORRIN_AT(DlgVar, VSelectedInspectionSide, 968);
KORRIN_AT(DlgVar, VSelectedSilencer, 972);
KORRIN_AT(DlgVar, StateAccessories, 976);
KORRIN_AT(DlgVar, Accessories, 980);
KORRIN_AT(DlgVar, StateResults, 984);
KORRIN_AT(DlgVar, ResultsList, 988);
KORRIN_AT(DlgVar, VSelectedListResults, 992);
KORRIN_AT(DlgVar, StatePictureButton1, 996);
KORRIN_AT(DlgVar, StatePictureButton2, 1000);
KORRIN_AT(DlgVar, VRadioGroupPicture, 1004);
KORRIN_AT(DlgVar, PictureButton1Value, 1008);
KORRIN_AT(DlgVar, PictureButton2Value, 1012);
KORRIN_AT(DlgVar, StateSystemForAHU, 1016);
KORRIN_AT(DlgVar, StateSupplyDuct, 1020);
KORRIN_AT(DlgVar, StateOutdoorDuct, 1024);
KORRIN_AT(DlgVar, StateExtractDuct, 1028);
KORRIN_AT(DlgVar, StateExhaustDuct, 1032);
KORRIN_AT(DlgVar, SystemForAHUList, 1036);
KORRIN_AT(DlgVar, SupplyDuctList, 1040);
KORRIN_AT(DlgVar, OutdoorDuctList, 1044);
KORRIN_AT(DlgVar, ExtractDuctList, 1048);
KORRIN_AT(DlgVar, ExhaustDuctList, 1052);
KORRIN_AT(DlgVar, VSelectedSystemForAHU, 1056);
KORRIN_AT(DlgVar, VSelectedSupplyDuct, 1060);
KORRIN_AT(DlgVar, VSelectedOutdoorDuct, 1064);
KORRIN_AT(DlgVar, VSelectedExtractDuct, 1068);
KORRIN_AT(DlgVar, VSelectedExhaustDuct, 1072);
KORRIN_AT(DlgVar, VSelectedSystemTypeForAHU, 1076);
KORRIN_AT(DlgVar, VSelectedSystemTypeSupplyDuct, 1080);
KORRIN_AT(DlgVar, VSelectedSystemTypeOutdoorDuct, 1084);
KORRIN_AT(DlgVar, VSelectedSystemTypeExtractDuct, 1088);
KORRIN_AT(DlgVar, VSelectedSystemTypeExhaustDuct, 1092);
KORRIN_AT(DlgVar, StateCommand1, 1096);
KORRIN_AT(DlgVar, StateCommand2, 1100);
KORRIN_AT(DlgVar, StateCommand3, 1104);
// From MarketAreaID on, the key fields are wide: FamilyID and ID are 32 bytes each (1112 to 1144
// to 1176), ClassID is 5, and the two product keys are 32 each.
KORRIN_AT(DlgVar, MarketAreaID, 1108);
KORRIN_AT(DlgVar, FamilyID, 1112);
KORRIN_AT(DlgVar, ID, 1144);
KORRIN_AT(DlgVar, ClassID, 1176);
// FamilyProductKey starts at the odd offset 1181, and later fields such as SupplyAirflowLs at 3294
// and ScaleFactor at 3798 are not on 8-byte boundaries, so the record places members with no
// alignment padding; resizing any field moves every offset below it by the same amount.
KORRIN_AT(DlgVar, FamilyProductKey, 1181);
KORRIN_AT(DlgVar, ProductKey, 1213);
// qmdParams, qmdParamsOriginal, familyNote and deviceNote are 512 bytes each, starting at 1245,
// 1757, 2269 and 2781 and ending at 3293.
KORRIN_AT(DlgVar, qmdParams, 1245);
KORRIN_AT(DlgVar, qmdParamsOriginal, 1757);
KORRIN_AT(DlgVar, familyNote, 2269);
KORRIN_AT(DlgVar, deviceNote, 2781);
// This field takes one byte (3293 to 3294); the airflow, pressure, fan speed and voltage fields
// after it take 8 bytes each, up to 3374.
KORRIN_AT(DlgVar, lastCeilingWithoutMountingPlateSelection, 3293);
KORRIN_AT(DlgVar, SupplyAirflowLs, 3294);
KORRIN_AT(DlgVar, ExtractAirflowLs, 3302);
KORRIN_AT(DlgVar, RPressureDemandOutdoor_Pa, 3310);
KORRIN_AT(DlgVar, RPressureDemandSupply_Pa, 3318);
KORRIN_AT(DlgVar, RPressureDemandExtract_Pa, 3326);
KORRIN_AT(DlgVar, RPressureDemandExhaust_Pa, 3334);
KORRIN_AT(DlgVar, RFanspeedSupply, 3342);
KORRIN_AT(DlgVar, RFanspeedExtract, 3350);
KORRIN_AT(DlgVar, RVoltageSupply, 3358);
KORRIN_AT(DlgVar, RVoltageExtract, 3366);
// Each sound generation field is 40 bytes (3374, 3414, up to 3534) and the Total is 8 (3574 to
// 3582); the attenuation fields below repeat the same pattern from 3582 to 3790.
KORRIN_AT(DlgVar, RSoundGenerationOutdoor_dB, 3374);
KORRIN_AT(DlgVar, RSoundGenerationSupply_dB, 3414);
KORRIN_AT(DlgVar, RSoundGenerationExtract_dB, 3454);
KORRIN_AT(DlgVar, RSoundGenerationExhaust_dB, 3494);
KORRIN_AT(DlgVar, RSoundGenerationSurround_dB, 3534);
KORRIN_AT(DlgVar, RSoundGenerationTotal_dB, 3574);
KORRIN_AT(DlgVar, RSoundAttenuationOutdoor_dB, 3582);
KORRIN_AT(DlgVar, RSoundAttenuationSupply_dB, 3622);
KORRIN_AT(DlgVar, RSoundAttenuationExtract_dB, 3662);
KORRIN_AT(DlgVar, RSoundAttenuationExhaust_dB, 3702);
KORRIN_AT(DlgVar, RSoundAttenuationSurround_dB, 3742);
KORRIN_AT(DlgVar, RSoundAttenuationTotal_dB, 3782);
// LanguageID, PictureMode and ViewDirection take 4 bytes, and ScaleFactor takes 8 (3798 to 3806).
KORRIN_AT(DlgVar, LanguageID, 3790);
KORRIN_AT(DlgVar, PictureMode, 3794);
KORRIN_AT(DlgVar, ScaleFactor, 3798);
KORRIN_AT(DlgVar, ViewDirection, 3806);
// DuctworkSystemFile spans 520 bytes (3810 to 4330) and is followed by the two 16-byte system
// sequences.
KORRIN_AT(DlgVar, DuctworkSystemFile, 3810);
KORRIN_AT(DlgVar, SystemsForAHU, 4330);
KORRIN_AT(DlgVar, DuctworkSystems, 4346);
// DatabaseMessage fills the last 512 bytes, 4362 to 4874, so the size check below proves that
// nothing trails it.
KORRIN_AT(DlgVar, DatabaseMessage, 4362);
static_assert(sizeof(DlgVar) == 4874, "size of DlgVar");

// AirTerminalDeviceDlgVar
KORRIN_AT(AirTerminalDeviceDlgVar, Reserved, 0);
// The first ten offsets match DlgVar; from 808 the device type and orientation fields take the
// place of DlgVar's edit fields.
KORRIN_AT(AirTerminalDeviceDlgVar, ZK_DB_Local_Name, 4);
KORRIN_AT(AirTerminalDeviceDlgVar, ZK_DB_Internet_Name, 264);
KORRIN_AT(AirTerminalDeviceDlgVar, ZK_DB_Name, 524);
KORRIN_AT(AirTerminalDeviceDlgVar, StateDatabaseGroup, 784);
KORRIN_AT(AirTerminalDeviceDlgVar, StateDatabaseButton1, 788);
KORRIN_AT(AirTerminalDeviceDlgVar, StateDatabaseButton2, 792);
KORRIN_AT(AirTerminalDeviceDlgVar, VRadioGroupDatabase, 796);
KORRIN_AT(AirTerminalDeviceDlgVar, DatabaseButton1Value, 800);
KORRIN_AT(AirTerminalDeviceDlgVar, DatabaseButton2Value, 804);
// StateDeviceType, DeviceTypeList, DeviceTypeValue and each orientation state and value take 4
// bytes, from 808 to 856.
KORRIN_AT(AirTerminalDeviceDlgVar, StateDeviceType, 808);
KORRIN_AT(AirTerminalDeviceDlgVar, DeviceTypeList, 812);
KORRIN_AT(AirTerminalDeviceDlgVar, DeviceTypeValue, 816);
KORRIN_AT(AirTerminalDeviceDlgVar, StateOrientationLeft, 820);
KORRIN_AT(AirTerminalDeviceDlgVar, OrientationLeftValue, 824);
KORRIN_AT(AirTerminalDeviceDlgVar, StateOrientationRight, 828);
KORRIN_AT(AirTerminalDeviceDlgVar, OrientationRightValue, 832);
KORRIN_AT(AirTerminalDeviceDlgVar, StateOrientationUp, 836);
KORRIN_AT(AirTerminalDeviceDlgVar, OrientationUpValue, 840);
KORRIN_AT(AirTerminalDeviceDlgVar, StateOrientationDown, 844);
KORRIN_AT(AirTerminalDeviceDlgVar, OrientationDownValue, 848);
KORRIN_AT(AirTerminalDeviceDlgVar, ConnectionOrientationLRUDValue, 852);
KORRIN_AT(AirTerminalDeviceDlgVar, StateAccessories, 856);
KORRIN_AT(AirTerminalDeviceDlgVar, Accessories, 860);
KORRIN_AT(AirTerminalDeviceDlgVar, StateResults, 864);
KORRIN_AT(AirTerminalDeviceDlgVar, ResultsList, 868);
KORRIN_AT(AirTerminalDeviceDlgVar, VSelectedListResults, 872);
// The height and airflow edits are 8 bytes each; IEditUserCode is 16 bytes (916 to 932).
KORRIN_AT(AirTerminalDeviceDlgVar, IHeightTop_mm, 876);
KORRIN_AT(AirTerminalDeviceDlgVar, IHeightConnection_mm, 884);
KORRIN_AT(AirTerminalDeviceDlgVar, IHeightBottom_mm, 892);
KORRIN_AT(AirTerminalDeviceDlgVar, IEditSupply_l_s, 900);
KORRIN_AT(AirTerminalDeviceDlgVar, IEditExtract_l_s, 908);
KORRIN_AT(AirTerminalDeviceDlgVar, IEditUserCode, 916);
KORRIN_AT(AirTerminalDeviceDlgVar, IEditHeightAdjustment_MM, 932);
KORRIN_AT(AirTerminalDeviceDlgVar, StatePictureButton1, 940);
KORRIN_AT(AirTerminalDeviceDlgVar, StatePictureButton2, 944);
KORRIN_AT(AirTerminalDeviceDlgVar, VRadioGroupPicture, 948);
KORRIN_AT(AirTerminalDeviceDlgVar, PictureButton1Value, 952);
KORRIN_AT(AirTerminalDeviceDlgVar, PictureButton2Value, 956);
KORRIN_AT(AirTerminalDeviceDlgVar, StateSystem, 960);
KORRIN_AT(AirTerminalDeviceDlgVar, SystemList, 964);
KORRIN_AT(AirTerminalDeviceDlgVar, VSelectedSystem, 968);
KORRIN_AT(AirTerminalDeviceDlgVar, VSelectedSystemType, 972);
KORRIN_AT(AirTerminalDeviceDlgVar, StateCommand1, 976);
KORRIN_AT(AirTerminalDeviceDlgVar, StateCommand2, 980);
KORRIN_AT(AirTerminalDeviceDlgVar, StateCommand3, 984);
// The key, parameter and note fields keep DlgVar's widths (32, 32, 5, 32, 32, then 512 four times)
// but start 120 bytes earlier: MarketAreaID is at 988 here and at 1108 in DlgVar.
KORRIN_AT(AirTerminalDeviceDlgVar, MarketAreaID, 988);
KORRIN_AT(AirTerminalDeviceDlgVar, FamilyID, 992);
KORRIN_AT(AirTerminalDeviceDlgVar, ID, 1024);
KORRIN_AT(AirTerminalDeviceDlgVar, ClassID, 1056);
KORRIN_AT(AirTerminalDeviceDlgVar, FamilyProductKey, 1061);
KORRIN_AT(AirTerminalDeviceDlgVar, ProductKey, 1093);
KORRIN_AT(AirTerminalDeviceDlgVar, qmdParams, 1125);
KORRIN_AT(AirTerminalDeviceDlgVar, qmdParamsOriginal, 1637);
KORRIN_AT(AirTerminalDeviceDlgVar, familyNote, 2149);
KORRIN_AT(AirTerminalDeviceDlgVar, deviceNote, 2661);
// familyDescription and deviceDescription add two more 512-byte fields (3173 to 4197) where DlgVar
// has its one-byte field and measurement fields.
KORRIN_AT(AirTerminalDeviceDlgVar, familyDescription, 3173);
KORRIN_AT(AirTerminalDeviceDlgVar, deviceDescription, 3685);
// A single 40-byte attenuation field, 4197 to 4237.
KORRIN_AT(AirTerminalDeviceDlgVar, RSoundAttenuation_dB, 4197);
KORRIN_AT(AirTerminalDeviceDlgVar, LanguageID, 4237);
KORRIN_AT(AirTerminalDeviceDlgVar, PictureMode, 4241);
KORRIN_AT(AirTerminalDeviceDlgVar, ScaleFactor, 4245);
KORRIN_AT(AirTerminalDeviceDlgVar, ViewDirection, 4253);
// DuctworkSystemFile is 520 bytes, as in DlgVar, but only one 16-byte sequence follows it (4777 to
// 4793); this record has no SystemsForAHU.
KORRIN_AT(AirTerminalDeviceDlgVar, DuctworkSystemFile, 4257);
KORRIN_AT(AirTerminalDeviceDlgVar, DuctworkSystems, 4777);
KORRIN_AT(AirTerminalDeviceDlgVar, DatabaseMessage, 4793);
// 5305 is 4793 plus the 512 bytes of DatabaseMessage.
static_assert(sizeof(AirTerminalDeviceDlgVar) == 5305, "size of AirTerminalDeviceDlgVar");

// The database choice and the device type list, at the same offsets in the
// three room-side kinds.
#define KORRIN_ROOM_SIDE_HEAD_AT(type)        \
  KORRIN_AT(type, Reserved, 0);               \
  KORRIN_AT(type, ZK_DB_Local_Name, 4);       \
  KORRIN_AT(type, ZK_DB_Internet_Name, 264);  \
  KORRIN_AT(type, ZK_DB_Name, 524);           \
  KORRIN_AT(type, StateDatabaseGroup, 784);   \
  KORRIN_AT(type, StateDatabaseButton1, 788); \
  KORRIN_AT(type, StateDatabaseButton2, 792); \
  KORRIN_AT(type, VRadioGroupDatabase, 796);  \
  KORRIN_AT(type, DatabaseButton1Value, 800); \
  KORRIN_AT(type, DatabaseButton2Value, 804); \
  KORRIN_AT(type, StateDeviceType, 808);      \
  KORRIN_AT(type, DeviceTypeList, 812);       \
  KORRIN_AT(type, DeviceTypeValue, 816)

// ConnectionPartDlgVar
KORRIN_ROOM_SIDE_HEAD_AT(ConnectionPartDlgVar);
// Offsets up to ConnectionOrientationLRUDValue at 852 match AirTerminalDeviceDlgVar.
KORRIN_AT(ConnectionPartDlgVar, StateOrientationLeft, 820);
KORRIN_AT(ConnectionPartDlgVar, OrientationLeftValue, 824);
KORRIN_AT(ConnectionPartDlgVar, StateOrientationRight, 828);
KORRIN_AT(ConnectionPartDlgVar, OrientationRightValue, 832);
KORRIN_AT(ConnectionPartDlgVar, StateOrientationUp, 836);
KORRIN_AT(ConnectionPartDlgVar, OrientationUpValue, 840);
KORRIN_AT(ConnectionPartDlgVar, StateOrientationDown, 844);
KORRIN_AT(ConnectionPartDlgVar, OrientationDownValue, 848);
KORRIN_AT(ConnectionPartDlgVar, ConnectionOrientationLRUDValue, 852);
// Two 4-byte connection states and a 2-byte PluggedConnections (864 to 866) come next, which puts
// StateAccessories at 866, 10 bytes later than in AirTerminalDeviceDlgVar.
KORRIN_AT(ConnectionPartDlgVar, StateConnectionP2, 856);
KORRIN_AT(ConnectionPartDlgVar, StateConnectionP3, 860);
KORRIN_AT(ConnectionPartDlgVar, PluggedConnections, 864);
KORRIN_AT(ConnectionPartDlgVar, StateAccessories, 866);
KORRIN_AT(ConnectionPartDlgVar, Accessories, 870);
KORRIN_AT(ConnectionPartDlgVar, StateResults, 874);
KORRIN_AT(ConnectionPartDlgVar, ResultsList, 878);
KORRIN_AT(ConnectionPartDlgVar, VSelectedListResults, 882);
KORRIN_AT(ConnectionPartDlgVar, IHeightTop_mm, 886);
KORRIN_AT(ConnectionPartDlgVar, IHeightConnection_mm, 894);
KORRIN_AT(ConnectionPartDlgVar, IHeightBottom_mm, 902);
KORRIN_AT(ConnectionPartDlgVar, IEditHeightAdjustment_MM, 910);
// ICollarLength_mm (8 bytes) takes the place of AirTerminalDeviceDlgVar's supply, extract and
// user-code edits, which total 8 + 8 + 16 bytes.
KORRIN_AT(ConnectionPartDlgVar, ICollarLength_mm, 918);
KORRIN_AT(ConnectionPartDlgVar, StatePictureButton1, 926);
KORRIN_AT(ConnectionPartDlgVar, StatePictureButton2, 930);
KORRIN_AT(ConnectionPartDlgVar, VRadioGroupPicture, 934);
KORRIN_AT(ConnectionPartDlgVar, PictureButton1Value, 938);
KORRIN_AT(ConnectionPartDlgVar, PictureButton2Value, 942);
KORRIN_AT(ConnectionPartDlgVar, StateSystem, 946);
KORRIN_AT(ConnectionPartDlgVar, SystemList, 950);
KORRIN_AT(ConnectionPartDlgVar, VSelectedSystem, 954);
KORRIN_AT(ConnectionPartDlgVar, VSelectedSystemType, 958);
KORRIN_AT(ConnectionPartDlgVar, StateCommand1, 962);
KORRIN_AT(ConnectionPartDlgVar, StateCommand2, 966);
KORRIN_AT(ConnectionPartDlgVar, StateCommand3, 970);
KORRIN_AT(ConnectionPartDlgVar, MarketAreaID, 974);
KORRIN_AT(ConnectionPartDlgVar, FamilyID, 978);
KORRIN_AT(ConnectionPartDlgVar, ID, 1010);
KORRIN_AT(ConnectionPartDlgVar, ClassID, 1042);
KORRIN_AT(ConnectionPartDlgVar, FamilyProductKey, 1047);
KORRIN_AT(ConnectionPartDlgVar, ProductKey, 1079);
KORRIN_AT(ConnectionPartDlgVar, qmdParams, 1111);
KORRIN_AT(ConnectionPartDlgVar, qmdParamsOriginal, 1623);
KORRIN_AT(ConnectionPartDlgVar, familyNote, 2135);
KORRIN_AT(ConnectionPartDlgVar, deviceNote, 2647);
KORRIN_AT(ConnectionPartDlgVar, familyDescription, 3159);
KORRIN_AT(ConnectionPartDlgVar, deviceDescription, 3671);
KORRIN_AT(ConnectionPartDlgVar, RSoundAttenuation_dB, 4183);
KORRIN_AT(ConnectionPartDlgVar, LanguageID, 4223);
KORRIN_AT(ConnectionPartDlgVar, PictureMode, 4227);
KORRIN_AT(ConnectionPartDlgVar, ScaleFactor, 4231);
KORRIN_AT(ConnectionPartDlgVar, ViewDirection, 4239);
KORRIN_AT(ConnectionPartDlgVar, DuctworkSystemFile, 4243);
KORRIN_AT(ConnectionPartDlgVar, DuctworkSystems, 4763);
KORRIN_AT(ConnectionPartDlgVar, DatabaseMessage, 4779);
// Against AirTerminalDeviceDlgVar this record adds 10 bytes of connection fields and 8 for the
// collar and drops 32, so its size is 5305 − 14 = 5291.
static_assert(sizeof(ConnectionPartDlgVar) == 5291, "size of ConnectionPartDlgVar");

// DistributionBoxDlgVar
KORRIN_ROOM_SIDE_HEAD_AT(DistributionBoxDlgVar);
// Here each 4-byte state is followed by a one-byte value: ConnectionOrientationFValue covers only
// 824 to 825 and ConnectionOrientationFlValue 829 to 830, which puts StateOrientationLeft at 830
// instead of 820.
KORRIN_AT(DistributionBoxDlgVar, StateConnectionOrientationF, 820);
KORRIN_AT(DistributionBoxDlgVar, ConnectionOrientationFValue, 824);
KORRIN_AT(DistributionBoxDlgVar, StateConnectionOrientationFl, 825);
KORRIN_AT(DistributionBoxDlgVar, ConnectionOrientationFlValue, 829);
KORRIN_AT(DistributionBoxDlgVar, StateOrientationLeft, 830);
KORRIN_AT(DistributionBoxDlgVar, OrientationLeftValue, 834);
KORRIN_AT(DistributionBoxDlgVar, StateOrientationRight, 838);
KORRIN_AT(DistributionBoxDlgVar, OrientationRightValue, 842);
KORRIN_AT(DistributionBoxDlgVar, StateOrientationUp, 846);
KORRIN_AT(DistributionBoxDlgVar, OrientationUpValue, 850);
KORRIN_AT(DistributionBoxDlgVar, StateOrientationDown, 854);
KORRIN_AT(DistributionBoxDlgVar, OrientationDownValue, 858);
KORRIN_AT(DistributionBoxDlgVar, ConnectionOrientationLRValue, 862);
KORRIN_AT(DistributionBoxDlgVar, OrientationValue2, 866);
// StateConnections spans 60 bytes (870 to 930) and PluggedConnections 15 (930 to 945); the same
// name takes 2 bytes in ConnectionPartDlgVar, so its offset and width must be checked per record.
KORRIN_AT(DistributionBoxDlgVar, StateConnections, 870);
KORRIN_AT(DistributionBoxDlgVar, PluggedConnections, 930);
KORRIN_AT(DistributionBoxDlgVar, StateAccessories, 945);
KORRIN_AT(DistributionBoxDlgVar, Accessories, 949);
// ReductionBoxSelected takes one byte, 953 to 954.
KORRIN_AT(DistributionBoxDlgVar, ReductionBoxSelected, 953);
KORRIN_AT(DistributionBoxDlgVar, StateResults, 954);
KORRIN_AT(DistributionBoxDlgVar, ResultsList, 958);
KORRIN_AT(DistributionBoxDlgVar, VSelectedListResults, 962);
KORRIN_AT(DistributionBoxDlgVar, IHeightTop_mm, 966);
KORRIN_AT(DistributionBoxDlgVar, IHeightConnection_mm, 974);
KORRIN_AT(DistributionBoxDlgVar, IHeightBottom_mm, 982);
// This record has no collar length, so the picture buttons follow IEditHeightAdjustment_MM (990 to
// 998) directly.
KORRIN_AT(DistributionBoxDlgVar, IEditHeightAdjustment_MM, 990);
KORRIN_AT(DistributionBoxDlgVar, StatePictureButton1, 998);
KORRIN_AT(DistributionBoxDlgVar, StatePictureButton2, 1002);
KORRIN_AT(DistributionBoxDlgVar, VRadioGroupPicture, 1006);
KORRIN_AT(DistributionBoxDlgVar, PictureButton1Value, 1010);
KORRIN_AT(DistributionBoxDlgVar, PictureButton2Value, 1014);
KORRIN_AT(DistributionBoxDlgVar, StateSystem, 1018);
KORRIN_AT(DistributionBoxDlgVar, SystemList, 1022);
KORRIN_AT(DistributionBoxDlgVar, VSelectedSystem, 1026);
KORRIN_AT(DistributionBoxDlgVar, VSelectedSystemType, 1030);
KORRIN_AT(DistributionBoxDlgVar, StateCommand1, 1034);
KORRIN_AT(DistributionBoxDlgVar, StateCommand2, 1038);
KORRIN_AT(DistributionBoxDlgVar, StateCommand3, 1042);
// From MarketAreaID on, the field widths match AirTerminalDeviceDlgVar shifted by 58 bytes:
// FamilyID is at 1050 here and 992 there, and the size 5363 is 58 past 5305.
KORRIN_AT(DistributionBoxDlgVar, MarketAreaID, 1046);
KORRIN_AT(DistributionBoxDlgVar, FamilyID, 1050);
KORRIN_AT(DistributionBoxDlgVar, ID, 1082);
KORRIN_AT(DistributionBoxDlgVar, ClassID, 1114);
KORRIN_AT(DistributionBoxDlgVar, FamilyProductKey, 1119);
KORRIN_AT(DistributionBoxDlgVar, ProductKey, 1151);
KORRIN_AT(DistributionBoxDlgVar, qmdParams, 1183);
KORRIN_AT(DistributionBoxDlgVar, qmdParamsOriginal, 1695);
KORRIN_AT(DistributionBoxDlgVar, familyNote, 2207);
KORRIN_AT(DistributionBoxDlgVar, deviceNote, 2719);
KORRIN_AT(DistributionBoxDlgVar, familyDescription, 3231);
KORRIN_AT(DistributionBoxDlgVar, deviceDescription, 3743);
KORRIN_AT(DistributionBoxDlgVar, RSoundAttenuation_dB, 4255);
KORRIN_AT(DistributionBoxDlgVar, LanguageID, 4295);
KORRIN_AT(DistributionBoxDlgVar, PictureMode, 4299);
KORRIN_AT(DistributionBoxDlgVar, ScaleFactor, 4303);
KORRIN_AT(DistributionBoxDlgVar, ViewDirection, 4311);
KORRIN_AT(DistributionBoxDlgVar, DuctworkSystemFile, 4315);
KORRIN_AT(DistributionBoxDlgVar, DuctworkSystems, 4835);
KORRIN_AT(DistributionBoxDlgVar, DatabaseMessage, 4851);
static_assert(sizeof(DistributionBoxDlgVar) == 5363, "size of DistributionBoxDlgVar");
#endif

// Every check is a static_assert, so compiling this file is the test; the program itself only
// returns 0.
int main() { return 0; }
