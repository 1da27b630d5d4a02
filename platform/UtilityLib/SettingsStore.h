// The settings file on disk: reading a snapshot and committing changes
// atomically under a lock file beside it (protocol in
// docs/settings-store.md). Internal to UtilityLib.
#ifndef KORRIN_UTILITYLIB_SETTINGSSTORE_H_
#define KORRIN_UTILITYLIB_SETTINGSSTORE_H_

#include <string>

#include "UtilityLib/SettingsFile.h"

namespace korrin_util {

// $XDG_CONFIG_HOME/Korrin/registry (XDG_CONFIG_HOME defaults to ~/.config),
// worked out from the environment at every call.
std::string DefaultSettingsPath();

// Reads the file at path under a shared lock into keys; a missing file reads
// as empty and the directory is created. A damaged file is moved aside and
// reported, and reads as empty. 0, or negative (reported) when the directory
// cannot be created or the file cannot be read or moved aside.
int ReadSettingsStore(const std::string& path, SettingsKeys* keys);

// Applies changes (values by key and name) to the current file content under
// an exclusive lock and replaces the file atomically. On success returns 0
// and merged holds the file's new content; otherwise negative (reported)
// with the file unchanged.
int CommitSettingsStore(const std::string& path, const SettingsKeys& changes, SettingsKeys* merged);

}  // namespace korrin_util

#endif  // KORRIN_UTILITYLIB_SETTINGSSTORE_H_
