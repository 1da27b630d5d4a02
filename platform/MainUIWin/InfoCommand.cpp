// The informational main job: the program's title and version, where it
// lives, where its product database is, and the product families of that
// database.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MainUIWin/Commands.h"
#include "MainUIWin/LibrarySession.h"
#include "MainUIWin/RecordScan.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/PRegistryApp.h"
#include "UtilityLib/Strings.h"

namespace {

const char kSettingsKey[] = "Software\\Korrin\\Korrin\\General\\Settings";
// Record kind of a family record (attribute 1150).
const int kAttributeRecordKind = 1150;
const int kFamilyRecordKind = 2;
const int kAttributeProductCode = 1505;
const int kAttributeNote = 1502;

std::string ReadSetting(const char* name) {
  std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
  std::string value;
  if (registry && registry->SelectKey(kSettingsKey) == 0) registry->ReadText(name, value, 0);
  return value;
}

// The version text ends the title.
std::string VersionFromTitle(const std::string& title) {
  size_t blank = title.rfind(' ');
  return blank == std::string::npos ? title : title.substr(blank + 1);
}

std::string ReadText(int16_t database, PdbRecord* record, int number) {
  char buffer[513];
  std::memset(buffer, 0, sizeof(buffer));
  int16_t count = 0;
  pdb_get_record_attribute(database, record, number, &count, buffer, sizeof(buffer) - 1);
  return count > 0 ? std::string(buffer) : std::string();
}

struct Family {
  std::string productCode;
  int units;
  std::string note;
};

// Families of the database in its record order.
std::vector<Family> ListFamilies(int16_t database) {
  std::vector<Family> families;
  ForEachRecord(database, [&](PdbRecord* record) {
    int32_t kind = 0;
    int16_t count = 0;
    pdb_get_record_attribute(database, record, kAttributeRecordKind, &count, &kind, sizeof(kind));
    if (count > 0 && kind == kFamilyRecordKind) {
      char recordClass[kPdbMaxClassLength + 1] = {0};
      char key[kPdbMaxKeyLength + 1] = {0};
      pdb_get_record_id(database, record, recordClass, sizeof(recordClass), key, sizeof(key));
      std::vector<std::string> members;
      Family family;
      family.productCode = ReadText(database, record, kAttributeProductCode);
      if (family.productCode.empty()) family.productCode = key;
      family.units = pdb_get_family_members(database, recordClass, key, &members);
      family.note = ReadText(database, record, kAttributeNote);
      families.push_back(family);
    }
  });
  return families;
}

}  // namespace

int RunInfoCommand(const std::vector<std::string>& arguments) {
  if (!arguments.empty()) {
    std::fprintf(stderr, "Korrin info: unexpected argument '%s'\n", arguments[0].c_str());
    return kExitUsage;
  }
  LibrarySession session;
  if (!session.Ready()) return kExitFailure;
  C_BLDll* library = session.library();
  std::string title = library->GetTitle();
  char programDirectory[260] = {0};
  GetProgramDirectory(nullptr, programDirectory, sizeof(programDirectory));
  std::string databasePath = ReadSetting("ZK_DB_Local_Name");
  std::string databaseName = ReadSetting("ZK_DB_Name");

  std::printf("%s\n\n", title.c_str());
  std::printf("Version:            %s\n", VersionFromTitle(title).c_str());
  std::printf("Program directory:  %s\n", programDirectory);
  std::printf("Text file:          %s\n", library->GetTextFilePath());
  std::printf("Product database:   %s\n", databasePath.c_str());
  std::printf("Database file name: %s\n", databaseName.c_str());
  std::printf("Settings store:     %s\n\n", PRegistryApp::StorePath().c_str());

  std::string messageFile = std::string(programDirectory) + "/Orvoqpd.ddq";
  int16_t database = pdb_open_database(messageFile.c_str(), databasePath.c_str(), 0);
  if (database < 0) {
    std::fprintf(stderr, "Korrin: the product database %s cannot be opened\n",
                 databasePath.c_str());
    return kExitFailure;
  }
  std::vector<Family> families = ListFamilies(database);
  pdb_close_database(database);

  std::printf("Product families (%zu):\n", families.size());
  for (const Family& family : families) {
    std::printf("  %-20s %2d units  %s\n", family.productCode.c_str(), family.units,
                family.note.c_str());
  }
  return kExitOk;
}
