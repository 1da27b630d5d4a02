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
// reported, and reads as empty. 0, or negative when the directory cannot be
// created or the file cannot be read or moved aside: such a failure is not
// reported (a key that cannot be selected is skipped silently by the
// library); its text is kept for LastSettingsProblem.
int ReadSettingsStore(const std::string& path, SettingsKeys* keys);

// The text of the latest failure of this thread's settings store calls
// (read or commit), for a front-end to tell the user why settings were not
// read or saved; empty while none has happened.
const std::string& LastSettingsProblem();

// Applies changes (values by key and name) to the current file content under
// an exclusive lock and replaces the file atomically. On success returns 0
// and merged holds the file's new content; otherwise negative (reported)
// with the file unchanged.
int CommitSettingsStore(const std::string& path, const SettingsKeys& changes, SettingsKeys* merged);

}  // namespace korrin_util

#endif  // KORRIN_UTILITYLIB_SETTINGSSTORE_H_
