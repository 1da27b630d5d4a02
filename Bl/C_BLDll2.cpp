// Construction and destruction of the library object, and slots 1 to 5.
#include "Bl/C_BLDll2.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "Bl/FixedText.h"
#include "Bl/RegistryAccess.h"
#include "Dialogs/ProductDatabase.h"
#include "ModelLib/GeometryLib.h"
#include "PressureLib/FlowData.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/PDebug.h"
#include "UtilityLib/PRegistryApp.h"
#include "UtilityLib/Strings.h"
#include "UtilityLib/TextAPI.h"
#include "win32/Win32.h"

namespace {

const char kFatalTextApi[] = "Fatal error: Can't initialize TextAPI";
const char kTextDataFile[] = "Korrin_Text.db";
const char kTextIndexFile[] = "Korrin_Text.ddq";
const char kDefaultDatabaseFile[] = "Korrin_19d.qpd";

// Joins a directory and a file name into out (kPathWidth bytes): at most
// 259 characters and a terminator.
void JoinPath(char* out, const char* directory, const char* name) {
  CopyTerminatedText(out, kPathWidth, (std::string(directory) + "/" + name).c_str());
}

}  // namespace

C_BLDll2::C_BLDll2() : DatabaseHandle(-1), TextHandle(0) {
  std::memset(TextFilePath, 0, sizeof(TextFilePath));
  std::memset(Title, 0, sizeof(Title));
  std::memset(ProgramDirectory, 0, sizeof(ProgramDirectory));
  std::memset(DatabasePath, 0, sizeof(DatabasePath));

  pdb_set_warning_mode(0);
  geom_set_mode(0);
  qpca_setwarningmode(0, 0);
  GetProgramDirectory(nullptr, ProgramDirectory, kPathWidth);
  word1_ = word2_ = word3_ = 0;
  PDebug::SetLogMode(0x1081, 0x1081, 0x1080, 0x80);

  char version[80];
  std::snprintf(version, sizeof(version), "%s", KORRIN_BL_VERSION);
  std::memset(gw_szAppname, 0, 4);
  SetCurrentDirectoryA(ProgramDirectory);  // later relative names resolve here

  char indexPath[kPathWidth];
  char dataPath[kPathWidth];
  JoinPath(indexPath, ProgramDirectory, kTextIndexFile);
  JoinPath(dataPath, ProgramDirectory, kTextDataFile);
  TextHandle = TextAPI_Open(dataPath, indexPath);
  if (TextHandle == 0) throw const_cast<char*>(kFatalTextApi);
  TextAPI_SetMode(TextHandle, 0, 2);
  TextAPI_SetMode(TextHandle, 1, 3);

  const char* product = TextAPI_Str(TextHandle, 2);
  const char* maker = TextAPI_Str(TextHandle, 1);
  CopyTerminatedText(Title, kPathWidth,
                     (std::string(maker) + " - " + product + " " + version).c_str());
  JoinPath(TextFilePath, ProgramDirectory, TextAPI_Str(TextHandle, 3));
  DatabasePath[0] = 0;

  CheckDatabaseLocation();
  RemoveAbandonedDatabaseDownloads();
  // The product database is opened by the first update that asks for it.
}

C_BLDll2::~C_BLDll2() {
  if (TextHandle >= 0) TextAPI_Close(TextHandle);
  if (DatabaseHandle >= 0) pdb_close_database(DatabaseHandle);
}

// Makes sure the settings name an existing local product database; when
// they do not, they are reset to the default file in the program directory
// (even if that one is missing too: the database update reports it).
void C_BLDll2::CheckDatabaseLocation() {
  std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
  if (!registry || registry->SelectKey(SettingsKeyPath().c_str()) != 0) return;
  // The stored path is read whole, as a terminated text: a fixed-width read
  // would leave a value of 260 or more characters without a terminator.
  std::string localName;
  registry->ReadText("ZK_DB_Local_Name", localName, 0);
  if (!FileExists(localName.c_str())) {
    char defaultPath[kPathWidth];
    JoinPath(defaultPath, ProgramDirectory, kDefaultDatabaseFile);
    RegWriteText(registry.get(), "ZK_DB_Local_Name", defaultPath, kPathWidth);
    RegWriteText(registry.get(), "ZK_DB_Name", kDefaultDatabaseFile, kPathWidth);
  }
}

int C_BLDll2::Initialize() {
  Converter.Initialize(this);
  return 0;
}

int C_BLDll2::GetTextHandle() { return TextHandle; }

int16_t C_BLDll2::GetDatabaseHandle() { return DatabaseHandle; }

const char* C_BLDll2::GetTextFilePath() { return TextFilePath; }

const char* C_BLDll2::GetTitle() { return Title; }
