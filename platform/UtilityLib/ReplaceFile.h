// Saving a whole file so that a failed save never leaves a truncated or
// half-written file behind: the bytes go to a new file beside the target,
// are flushed to the disk and then take the target's place in one rename.
// Every file the user takes away (the export for the CAD host, the IFC
// file) is saved this way.
#ifndef KORRIN_UTILITYLIB_REPLACEFILE_H_
#define KORRIN_UTILITYLIB_REPLACEFILE_H_

#include <string>

// Writes bytes to the file at path, creating it or replacing the file there.
// A symbolic link keeps pointing at the file it names, which is replaced; a
// replaced file keeps its permission bits, a new one gets the usual mode
// under the process's umask. A path that names something other than a
// regular file (a directory, a device, a pipe) is refused before anything
// is written. False with *problem (the system's reason, or "is not a
// regular file") otherwise; the target is then as it was and no temporary
// file is left.
bool ReplaceFileContent(const std::string& path, const std::string& bytes, std::string* problem);

#endif  // KORRIN_UTILITYLIB_REPLACEFILE_H_
