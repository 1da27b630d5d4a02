// Temporary files that nobody else can predict or take over: each is created
// exclusively (it did not exist before) under a random name in the user's
// temporary directory, readable and writable by the owner only.
#ifndef KORRIN_WIN32_TEMPFILE_H_
#define KORRIN_WIN32_TEMPFILE_H_

#include <string>

// Creates a new, empty file named prefix and six random characters in
// TemporaryDirectory(), with mode 0600, and returns its full path. The file
// is closed again; the caller owns it and removes it when done. Returns ""
// when the file cannot be created (errno tells why) or prefix is null or
// contains a '/'.
std::string CreateTemporaryFile(const char* prefix);

// The same in directory instead of the temporary directory.
std::string CreateExclusiveFile(const std::string& directory, const char* prefix);

// Creates a new directory named prefix and six random characters in
// TemporaryDirectory(), with mode 0700, and returns its full path; the
// caller removes it when done. "" when it cannot be created (errno tells
// why) or prefix is null or contains a '/'.
std::string CreateTemporaryDirectory(const char* prefix);

// True when only this user can change the file at path: a regular file
// (not a symbolic link) that this user owns and that neither its group nor
// others may write, in a directory owned by this user or the system
// administrator that neither group nor others may write. Otherwise false,
// with *problem (when given) saying why.
bool IsPrivateFile(const std::string& path, std::string* problem = nullptr);

#endif  // KORRIN_WIN32_TEMPFILE_H_
