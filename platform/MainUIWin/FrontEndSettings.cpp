/*
 * Reads and writes the command line's settings in the registry-style settings store, and checks
 * ductwork system files without reading them. Each call opens its own handle on a key through
 * OpenKey and drops it when done, so writes take effect only when Flush returns 0. The front-end's
 * values live under one key and the library's under another, which is only read here.
 */
#include "MainUIWin/FrontEndSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "UtilityLib/PRegistryApp.h"
#include "UtilityLib/SettingsStore.h"
#include "UtilityLib/WholeFile.h"
#include "korrin/DuctworkSystem.h"

const char kDuctworkFileSetting[] = "DuctworkSystemFile";
const char kUnitFamilySetting[] = "AHUUnitFamily";
const char kFlowUnitSetting[] = "FlowUnit";
const char kPressureUnitSetting[] = "PressureUnit";

namespace {

const char kFrontEndKey[] = "Software\\Korrin\\Korrin\\CommandLine";
const char kLibraryKey[] = "Software\\Korrin\\Korrin\\General\\Settings";

std::unique_ptr<PRegistryApp> OpenKey(const char* key) {
  std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
  // A store that cannot be obtained and a key that cannot be selected both give null, which
  // callers treat as no store.
  if (registry == nullptr || registry->SelectKey(key) < 0) return nullptr;
  return registry;
}

std::unique_ptr<PRegistryApp> OpenFrontEndKey() { return OpenKey(kFrontEndKey); }

}  // namespace

std::string LoadFrontEndSetting(const char* name) {
  std::unique_ptr<PRegistryApp> registry = OpenFrontEndKey();
  std::string text;
  // A read error gives "" just as a missing value does, so callers cannot tell the two apart.
  if (registry == nullptr || registry->ReadText(name, text, 0) != 0) return "";
  return text;
}

bool SaveFrontEndSetting(const char* name, const std::string& text) {
  std::unique_ptr<PRegistryApp> registry = OpenFrontEndKey();
  return registry != nullptr && registry->WriteText(name, text.c_str()) == 0 &&
         registry->Flush() == 0;
}

std::string UnreadableFileProblem(const std::string& path) {
  if (path.empty()) return "";
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return std::strerror(errno);
  if (S_ISDIR(status.st_mode)) return "it is a directory";
  // Anything that is neither a directory nor a regular file, and any regular file over the limit,
  // gets RegularFileProblem's wording after "it ".
  if (!S_ISREG(status.st_mode) || static_cast<uint64_t>(status.st_size) > kMaxDuctworkFileBytes) {
    return "it " + RegularFileProblem(path, kMaxDuctworkFileBytes);
  }
  // Opened without waiting, in case a pipe took the file's place meanwhile.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  // Opening alone proves permission; the descriptor is closed at once.
  close(fd);
  return "";
}

std::string RefusedDuctworkFileProblem(const std::string& path) {
  struct stat status;
  // A path that cannot be stat'ed, such as a file the project has not made yet, is not refused.
  if (path.empty() || stat(path.c_str(), &status) != 0) return "";
  return RegularFileProblem(path, kMaxDuctworkFileBytes);
}

bool ReadFrontEndSettings(FrontEndSettings* settings, std::string* problem) {
  *settings = FrontEndSettings();
  std::unique_ptr<PRegistryApp> registry = OpenFrontEndKey();
  if (registry == nullptr) {
    // The store keeps the cause of a failed read for the front-end to show.
    *problem = korrin_util::LastSettingsProblem();
    if (problem->empty()) {
      *problem = "the settings store " + PRegistryApp::StorePath() + " cannot be read";
    }
    return false;
  }
  // Each value is read on its own and the results are not checked, so one failed read does not
  // stop the others.
  registry->ReadText(kUnitFamilySetting, settings->unitFamily, 0);
  registry->ReadText(kFlowUnitSetting, settings->flowUnit, 0);
  registry->ReadText(kPressureUnitSetting, settings->pressureUnit, 0);
  registry->ReadText(kDuctworkFileSetting, settings->ductworkFile, 0);
  return true;
}

bool SaveFrontEndSettings(const FrontEndSettings& settings) {
  std::unique_ptr<PRegistryApp> registry = OpenFrontEndKey();
  if (registry == nullptr) return false;
  registry->WriteText(kUnitFamilySetting, settings.unitFamily.c_str());
  registry->WriteText(kFlowUnitSetting, settings.flowUnit.c_str());
  registry->WriteText(kPressureUnitSetting, settings.pressureUnit.c_str());
  registry->WriteText(kDuctworkFileSetting, settings.ductworkFile.c_str());
  // Only the flush decides the result; a failed WriteText does not stop the later writes.
  return registry->Flush() == 0;
}

std::string ReadLibrarySetting(const char* name) {
  std::unique_ptr<PRegistryApp> registry = OpenKey(kLibraryKey);
  std::string value;
  if (registry != nullptr) registry->ReadText(name, value, 0);
  return value;
}
