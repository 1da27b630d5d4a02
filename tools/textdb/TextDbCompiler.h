// The text database compiler: turns parsed sources (TextSource.h) into the
// data file and the index file that TextAPI_Open reads. The format is in
// platform/UtilityLib/TextDatabaseFormat.h and docs/text-database.md.
//
// All entry points report problems by appending lines to *errors and return
// false; they never write a partial output.
#ifndef KORRIN_TOOLS_TEXTDB_TEXTDBCOMPILER_H_
#define KORRIN_TOOLS_TEXTDB_TEXTDBCOMPILER_H_

#include <string>
#include <vector>

#include "textdb/TextSource.h"

namespace korrin_textdb {

// The bytes of the two files of one compile.
struct TextDatabaseImage {
  std::string data;   // the data file (header and texts)
  std::string index;  // the index file (header and sorted entries)
};

// Merges the sources (several files may hold the same language) and builds
// both file images. A number defined twice for one language, also across
// files, is reported as "<file>:<line>: duplicate ..." naming the first
// definition. Identical texts are stored once.
bool BuildTextDatabase(const std::vector<LanguageSource>& sources, TextDatabaseImage* image,
                       std::vector<std::string>* errors);

// Writes the images to dataPath and indexPath. Each is first written to a
// temporary file beside its target and flushed to disk; only when both
// succeeded are they renamed over the targets, so a failure leaves the old
// files (if any) untouched and no temporary file behind.
bool WriteTextDatabase(const TextDatabaseImage& image, const std::string& dataPath,
                       const std::string& indexPath, std::vector<std::string>* errors);

// Reads and parses every source, builds and writes the pair. Nothing is
// written when any source has a problem.
bool CompileTextDatabase(const std::vector<std::string>& sourcePaths, const std::string& dataPath,
                         const std::string& indexPath, std::vector<std::string>* errors);

}  // namespace korrin_textdb

#endif  // KORRIN_TOOLS_TEXTDB_TEXTDBCOMPILER_H_
