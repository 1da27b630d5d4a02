// The settings-store object: a snapshot of the file taken when a key is
// selected, plus this object's pending writes until they are committed.
#include "UtilityLib/PRegistryApp.h"

#include <cstring>

#include "UtilityLib/SettingsStore.h"
#include "UtilityLib/TextBounds.h"

using korrin_util::SettingsKeys;

struct PRegistryApp::State {
  std::string storePath;  // the file of the latest selection
  std::string keyPath;    // the selected key; empty when none is selected
  SettingsKeys snapshot;  // the file as read at selection or the last commit
  SettingsKeys pending;   // this object's writes not yet committed
};

PRegistryApp* PRegistryApp::Get() { return new PRegistryApp; }

PRegistryApp::PRegistryApp() : state_(new State) {}

PRegistryApp::~PRegistryApp() {
  Flush();  // a failure has been reported; nothing more can be done here
  delete state_;
}

int PRegistryApp::SelectKey(const char* keyPath) {
  if (keyPath == nullptr || *keyPath == '\0') return -1;
  std::string path = StorePath();
  // Writes meant for another file (the environment changed) go there first.
  if (!state_->pending.empty() && path != state_->storePath) Flush();
  state_->keyPath.clear();
  SettingsKeys snapshot;
  int result = korrin_util::ReadSettingsStore(path, &snapshot);
  if (result != 0) return result;
  state_->storePath = path;
  state_->snapshot.swap(snapshot);
  state_->keyPath = keyPath;
  return 0;
}

int PRegistryApp::WriteText(const char* name, const char* text) {
  if (state_->keyPath.empty() || name == nullptr || *name == '\0') return -1;
  state_->pending[state_->keyPath][name] = text != nullptr ? text : "";
  return 0;
}

int PRegistryApp::ReadText(const char* name, std::string& out, int /*flags*/) {
  if (state_->keyPath.empty() || name == nullptr) return -1;
  for (const SettingsKeys* layer : {&state_->pending, &state_->snapshot}) {
    auto key = layer->find(state_->keyPath);
    if (key == layer->end()) continue;
    auto value = key->second.find(name);
    if (value == key->second.end()) continue;
    out = value->second;
    return 0;
  }
  return -1;
}

int PRegistryApp::ReadText(const char* name, char* buffer, int size, int flags) {
  if (buffer == nullptr || size <= 0) return -1;
  std::string value;
  if (ReadText(name, value, flags) != 0) return -1;
  std::size_t length = korrin_util::Utf8BoundedLength(value.data(), value.size(),
                                                      static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, value.data(), length);
  buffer[length] = '\0';
  return 0;
}

int PRegistryApp::Flush() {
  if (state_->pending.empty()) return 0;
  SettingsKeys merged;
  int result = korrin_util::CommitSettingsStore(state_->storePath, state_->pending, &merged);
  if (result != 0) return result;
  state_->snapshot.swap(merged);
  state_->pending.clear();
  return 0;
}

std::string PRegistryApp::StorePath() { return korrin_util::DefaultSettingsPath(); }
