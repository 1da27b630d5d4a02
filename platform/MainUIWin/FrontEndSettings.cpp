#include "MainUIWin/FrontEndSettings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "UtilityLib/PRegistryApp.h"

const char kDuctworkFileSetting[] = "DuctworkSystemFile";

namespace {

const char kFrontEndKey[] = "Software\\Korrin\\Korrin\\CommandLine";

std::unique_ptr<PRegistryApp> OpenFrontEndKey() {
  std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
  if (registry == nullptr || registry->SelectKey(kFrontEndKey) < 0) return nullptr;
  return registry;
}

}  // namespace

std::string LoadFrontEndSetting(const char* name) {
  std::unique_ptr<PRegistryApp> registry = OpenFrontEndKey();
  std::string text;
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
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::strerror(errno);
  std::fclose(file);
  return "";
}
