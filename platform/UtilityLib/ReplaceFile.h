// Saving a whole file so that a failed save never leaves a truncated or
// half-written file behind: the bytes go to a new file beside the target,
// are flushed to the disk and then take the target's place in one rename.
// Every file the user asks for (the export for the CAD host, the IFC file,
// the report, the diagrams, the model and its preview) is saved this way,
// so the refusal of what is not a regular file is made here once.
#ifndef KORRIN_UTILITYLIB_REPLACEFILE_H_
#define KORRIN_UTILITYLIB_REPLACEFILE_H_

#include <string>

// Writes bytes to the file at path, creating it or replacing the file there.
// A symbolic link keeps pointing at the file it names, which is replaced; a
// replaced file keeps its permission bits, a new one gets the usual mode
// under the process's umask. A path that names something other than a
// regular file (a directory, a device, a pipe) is refused before anything
// is written: renaming over it would take its place (a system's /dev/null
// among them). False with *problem (the system's reason, or "is not a
// regular file but a named pipe; it is left untouched") otherwise; the
// target is then as it was, no temporary file is left, and errno tells the
// cause (EISDIR or EPERM for a path that is not a regular file).
bool ReplaceFileContent(const std::string& path, const std::string& bytes, std::string* problem);

#endif  // KORRIN_UTILITYLIB_REPLACEFILE_H_
