/*
 * Parses one line-based language source into a LanguageSource. SourceParser splits the contents
 * into lines and checks each raw line for NUL bytes and valid UTF-8. It then trims the line, skips
 * blank and '#' lines, and passes "key = value" lines to either the language handler or the text
 * handler. Each problem is appended with its line and parsing continues; ok_ records whether any
 * occurred. ReadTextSource loads the file under the size limit of the compiled files.
 */
#include "textdb/TextSource.h"

#include <map>

#include "UtilityLib/TextDatabaseFormat.h"
#include "UtilityLib/WholeFile.h"

namespace korrin_textdb {
namespace {

const char kLanguageKey[] = "language";

// Only space and tab count as blank; a CR before the newline is removed in Parse instead.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// For example "  a b \t" becomes "a b"; inner blanks stay.
std::string Trim(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// Parses a decimal number made of digits only (no sign, no blanks) that is
// at most limit. False for anything else, including overflow.
bool ParseDecimal(const std::string& s, uint32_t limit, uint32_t* value) {
  // At most ten digits keeps v far inside uint64 before the limit test: "4294967296" passes the
  // loop and fails a limit of 0xffffffff. Leading zeros are accepted, so "01500" gives 1500.
  if (s.empty() || s.size() > 10) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > limit) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

// Resolves \t \n \\ and \s (a blank that trimming keeps). On a bad escape
// returns false and sets *problem.
bool Unescape(const std::string& raw, std::string* text, std::string* problem) {
  // Values are trimmed before they arrive here, so \s is the only way to keep a blank at either
  // end: "\sOK\s" gives " OK ".
  text->clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      text->push_back(raw[i]);
      continue;
    }
    if (i + 1 == raw.size()) {
      *problem = "bad escape: '\\' at the end of the text (write \\\\ for a backslash)";
      return false;
    }
    char c = raw[++i];
    switch (c) {
      case 't':
        text->push_back('\t');
        break;
      case 'n':
        text->push_back('\n');
        break;
      case 's':
        text->push_back(' ');
        break;
      case '\\':
        text->push_back('\\');
        break;
      default: {
        // Name the whole character after the backslash, not just its first byte.
        size_t end = i + 1;
        while (end < raw.size() && (static_cast<unsigned char>(raw[end]) & 0xc0) == 0x80) ++end;
        *problem =
            "bad escape '\\" + raw.substr(i, end - i) + "' (known escapes: \\t \\n \\s \\\\)";
        return false;
      }
    }
  }
  return true;
}

class SourceParser {
 public:
  SourceParser(const std::string& fileName, LanguageSource* out, std::vector<std::string>* errors)
      : fileName_(fileName), out_(out), errors_(errors) {}

  // ParseTextSource makes a fresh parser for each call, so firstLine_ and ok_ start empty; *out is
  // reset here so nothing from earlier use survives.
  bool Parse(const std::string& contents) {
    out_->file = fileName_;
    out_->language = 0;
    out_->languageLine = 0;
    out_->texts.clear();
    size_t start = 0;
    // An editor's byte order mark is not part of the first line.
    if (contents.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    int lineNumber = 0;
    // Lines are split at '\n' and one trailing '\r' is dropped, so CRLF files read the same. A
    // last line without a newline is still parsed, and a final newline adds no empty line.
    while (start < contents.size()) {
      size_t end = contents.find('\n', start);
      if (end == std::string::npos) end = contents.size();
      std::string line = contents.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      ParseLine(++lineNumber, line);
      start = end + 1;
    }
    if (out_->languageLine == 0)
      Report(1, "missing language line (\"language = N\", N from 1500 to 1599)");
    return ok_;
  }

 private:
  void Report(int line, const std::string& problem) {
    errors_->push_back(fileName_ + ":" + std::to_string(line) + ": " + problem);
    ok_ = false;
  }

  void ParseLine(int lineNumber, const std::string& rawLine) {
    // These checks run on the untrimmed line, so the reported byte position counts from the line's
    // start, 1-based.
    if (rawLine.find('\0') != std::string::npos) {
      Report(lineNumber, "NUL byte in the line");
      return;
    }
    size_t bad = 0;
    if (!IsValidUtf8(rawLine.data(), rawLine.size(), &bad)) {
      Report(lineNumber, "invalid UTF-8 at byte " + std::to_string(bad + 1) + " of the line");
      return;
    }
    std::string line = Trim(rawLine);
    if (line.empty() || line[0] == '#') return;
    // Only the first '=' splits, so "12 = a = b" gives number 12 and text "a = b".
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
      Report(lineNumber, "not a comment, a \"language = N\" line or a \"number = text\" line");
      return;
    }
    std::string key = Trim(line.substr(0, equals));
    std::string value = Trim(line.substr(equals + 1));
    if (key == kLanguageKey) {
      ParseLanguage(lineNumber, value);
    } else {
      ParseText(lineNumber, key, value);
    }
  }

  void ParseLanguage(int lineNumber, const std::string& value) {
    // A rejected language line leaves languageLine at 0, so a later valid one is still accepted.
    if (out_->languageLine != 0) {
      Report(lineNumber,
             "second language line (the first is line " + std::to_string(out_->languageLine) + ")");
      return;
    }
    uint32_t language = 0;
    // Parsing with the full 32-bit limit first separates a malformed number from a well-formed one
    // outside the range, which gets its own message.
    if (!ParseDecimal(value, 0xffffffffu, &language)) {
      Report(lineNumber, "bad language number '" + value + "'");
      return;
    }
    if (language < static_cast<uint32_t>(kFirstLanguage) ||
        language > static_cast<uint32_t>(kLastLanguage)) {
      Report(lineNumber, "language " + value + " outside 1500..1599");
      return;
    }
    out_->language = static_cast<int>(language);
    out_->languageLine = lineNumber;
  }

  void ParseText(int lineNumber, const std::string& key, const std::string& value) {
    uint32_t number = 0;
    if (key.empty()) {
      Report(lineNumber, "missing text number before '='");
      return;
    }
    if (!ParseDecimal(key, kMaxTextNumber, &number) || number == 0) {
      Report(lineNumber, "bad text number '" + key + "' (digits only, 1 to 2147483647)");
      return;
    }
    std::string text, problem;
    if (!Unescape(value, &text, &problem)) {
      Report(lineNumber, problem);
      return;
    }
    // Tested after unescaping, so "\s" is a text of one blank and not empty.
    if (text.empty()) {
      Report(lineNumber, "empty text for number " + key + " (write \\s for a single blank)");
      return;
    }
    // Checked after the number and the value, so a text before the language line still has those
    // problems reported first.
    if (out_->languageLine == 0) {
      Report(lineNumber, "text before the language line");
      return;
    }
    // Catches repeats within this file only; repeats across files for one language are found when
    // BuildTextDatabase merges the sources.
    auto first = firstLine_.emplace(number, lineNumber);
    if (!first.second) {
      Report(lineNumber, "duplicate text number " + std::to_string(number) + " (first at line " +
                             std::to_string(first.first->second) + ")");
      return;
    }
    out_->texts.push_back(SourceText{number, text, lineNumber});
  }

  const std::string fileName_;
  LanguageSource* const out_;
  std::vector<std::string>* const errors_;
  std::map<uint32_t, int> firstLine_;  // text number -> line of its first definition
  bool ok_ = true;
};

}  // namespace

bool ParseTextSource(const std::string& fileName, const std::string& contents, LanguageSource* out,
                     std::vector<std::string>* errors) {
  SourceParser parser(fileName, out, errors);
  return parser.Parse(contents);
}

bool ReadTextSource(const std::string& path, LanguageSource* out,
                    std::vector<std::string>* errors) {
  std::string contents;
  std::string problem;
  // Sources are limited to kMaxFileSize, the same bound the compiled files use.
  if (!ReadWholeRegularFile(path, kMaxFileSize, &contents, &problem)) {
    errors->push_back(path + ": " + problem);
    return false;
  }
  return ParseTextSource(path, contents, out, errors);
}

}  // namespace korrin_textdb
