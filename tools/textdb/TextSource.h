// Reading the editable sources of the text database (data/text/*.txt): one
// UTF-8 file per language with a "language = N" line and "number = text"
// lines. docs/text-database.md describes the format for translators.
//
// Every problem is reported as "<file>:<line>: <problem>", the form editors
// and build logs recognise, and parsing goes on so that one run shows all
// problems of a file.
#ifndef KORRIN_TOOLS_TEXTDB_TEXTSOURCE_H_
#define KORRIN_TOOLS_TEXTDB_TEXTSOURCE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace korrin_textdb {

// One "number = text" line, its escapes already resolved.
struct SourceText {
  uint32_t number = 0;
  std::string text;  // UTF-8, never empty, no NUL byte
  int line = 0;      // 1-based line of the source file
};

// What one source file holds.
struct LanguageSource {
  std::string file;               // the name used in reports
  int language = 0;               // 1500..1599 once parsed successfully
  int languageLine = 0;           // line of the "language = N" line, 0 when missing
  std::vector<SourceText> texts;  // in file order
};

// Parses the contents of one source file. fileName names it in reports.
// Appends each problem to *errors and returns true when there was none; on
// false, *out holds what could be read but must not be compiled.
bool ParseTextSource(const std::string& fileName, const std::string& contents, LanguageSource* out,
                     std::vector<std::string>* errors);

// Reads the file at path and parses it as ParseTextSource does; a file that
// cannot be read is reported as "<path>: <reason>".
bool ReadTextSource(const std::string& path, LanguageSource* out, std::vector<std::string>* errors);

}  // namespace korrin_textdb

#endif  // KORRIN_TOOLS_TEXTDB_TEXTSOURCE_H_
