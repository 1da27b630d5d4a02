// Per-user base directories and directory creation, shared by the log file
// and the settings store, and the directory part of a path. Internal to
// UtilityLib.
#ifndef KORRIN_UTILITYLIB_XDGPATHS_H_
#define KORRIN_UTILITYLIB_XDGPATHS_H_

#include <string>

namespace korrin_util {

// The base directory named by the environment variable envName (for example
// XDG_CONFIG_HOME) when it holds an absolute path, else $HOME/homeRelative
// (for example ".config"). Read afresh at every call.
std::string XdgBaseDirectory(const char* envName, const char* homeRelative);

// Creates path and its missing parents (mode 0700). True when path is a
// directory afterwards; errno tells why not otherwise.
bool MakeDirectories(const std::string& path);

// The part of path before its last '/' ("." when there is none).
std::string DirectoryOf(const std::string& path);

}  // namespace korrin_util

#endif  // KORRIN_UTILITYLIB_XDGPATHS_H_
