#include "MainUIWin/FrontEndSettings.h"

#include <memory>

#include "UtilityLib/PRegistryApp.h"
#include "UtilityLib/SettingsStore.h"

const char kUnitFamilySetting[] = "UIAHUUnitFamily";
const char kFlowUnitSetting[] = "UIFlowUnit";
const char kPressureUnitSetting[] = "UIPressureUnit";
const char kDuctworkFileSetting[] = "UIAHUDuctworkSystemFile";

namespace {

const char kSettingsKey[] = "Software\\Korrin\\Korrin\\General\\Settings";

std::unique_ptr<PRegistryApp> OpenKey() {
  std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
  if (registry == nullptr || registry->SelectKey(kSettingsKey) != 0) return nullptr;
  return registry;
}

}  // namespace

bool ReadFrontEndSettings(FrontEndSettings* settings, std::string* problem) {
  *settings = FrontEndSettings();
  std::unique_ptr<PRegistryApp> registry = OpenKey();
  if (registry == nullptr) {
    // The store keeps the cause of a failed read for the front-end to show.
    *problem = korrin_util::LastSettingsProblem();
    if (problem->empty()) *problem = "the settings store " + PRegistryApp::StorePath() + " cannot be read";
    return false;
  }
  registry->ReadText(kUnitFamilySetting, settings->unitFamily, 0);
  registry->ReadText(kFlowUnitSetting, settings->flowUnit, 0);
  registry->ReadText(kPressureUnitSetting, settings->pressureUnit, 0);
  registry->ReadText(kDuctworkFileSetting, settings->ductworkFile, 0);
  return true;
}

bool SaveFrontEndSettings(const FrontEndSettings& settings) {
  std::unique_ptr<PRegistryApp> registry = OpenKey();
  if (registry == nullptr) return false;
  registry->WriteText(kUnitFamilySetting, settings.unitFamily.c_str());
  registry->WriteText(kFlowUnitSetting, settings.flowUnit.c_str());
  registry->WriteText(kPressureUnitSetting, settings.pressureUnit.c_str());
  registry->WriteText(kDuctworkFileSetting, settings.ductworkFile.c_str());
  return registry->Flush() == 0;
}

std::string ReadSettingText(const char* name) {
  std::unique_ptr<PRegistryApp> registry = OpenKey();
  std::string value;
  if (registry != nullptr) registry->ReadText(name, value, 0);
  return value;
}
