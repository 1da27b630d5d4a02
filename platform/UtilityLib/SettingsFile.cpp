/*
 * Turns a map of sections, each holding name/value pairs, into the settings file's line text and
 * parses that text back. Escaping writes backslash, newline, carriage return and tab as
 * two-character escapes, and other control bytes, DEL and syntax bytes as \xHH. That keeps a key
 * free of ']' and a name free of '=', so the parser can split a line at its first '=' or at the
 * closing bracket. Parsing requires the exact header on the first line. After that, comment,
 * section and name=value lines follow, and a later duplicate name overwrites an earlier one.
 */
#include "UtilityLib/SettingsFile.h"

#include <cstdio>

namespace korrin_util {

const char kSettingsHeader[] = "# Korrin settings store, format 1";

namespace {

void AppendHexEscape(unsigned char byte, std::string* out) {
  char escape[5];
  // The five-byte buffer holds backslash, 'x', two hex digits and the terminator; byte 0x1F
  // becomes "\x1F".
  std::snprintf(escape, sizeof(escape), "\\x%02X", byte);
  out->append(escape);
}

// Bytes that are escaped wherever they stand.
bool AlwaysEscaped(unsigned char byte) { return byte < 0x20 || byte == 0x7F || byte == '\\'; }

// Bytes with a meaning in the line syntax at the given place.
bool SyntaxByte(unsigned char byte, std::size_t position, std::size_t length, SettingsField field) {
  // Edges are kept visible: editors and readers tend to lose outer spaces.
  if (byte == ' ' && (position == 0 || position + 1 == length)) return true;
  // A value needs no extra escapes because the parser splits at the first '=', so a later '='
  // stays in the value. A leading '#' or '[' in a name would turn the line into a comment or a
  // section.
  switch (field) {
    case SettingsField::kKey:
      return byte == ']';
    case SettingsField::kName:
      return byte == '=' || (position == 0 && (byte == '#' || byte == '['));
    case SettingsField::kValue:
      return false;
  }
  return false;
}

// -1 marks a non-hex character, which the caller treats as a bad escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Returns false so a caller can write "return Fail(...)".
bool Fail(SettingsParseError* error, int line, const char* reason) {
  error->line = line;
  error->reason = reason;
  return false;
}

}  // namespace

// Example: key "a]b" becomes "a\x5Db", and name " x=" becomes "\x20x\x3D".
std::string EscapeSettingsText(const std::string& text, SettingsField field) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    switch (byte) {
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      default:
        break;
    }
    if (AlwaysEscaped(byte) || SyntaxByte(byte, i, text.size(), field)) {
      AppendHexEscape(byte, &out);
    } else {
      out += text[i];  // bytes from 0x80 stay as they are: UTF-8 remains readable
    }
  }
  return out;
}

bool UnescapeSettingsText(const std::string& written, std::string* text) {
  text->clear();
  for (std::size_t i = 0; i < written.size(); ++i) {
    char c = written[i];
    // A raw zero byte is refused.
    if (c == '\0') return false;
    if (c != '\\') {
      *text += c;
      continue;
    }
    // A lone backslash at the end is a bad escape.
    if (++i == written.size()) return false;
    switch (written[i]) {
      case '\\':
        *text += '\\';
        break;
      case 'n':
        *text += '\n';
        break;
      case 'r':
        *text += '\r';
        break;
      case 't':
        *text += '\t';
        break;
      case 'x': {
        // Two hex digits must follow, so "\x4" at the end fails.
        if (i + 2 >= written.size()) return false;
        int high = HexDigit(written[i + 1]);
        int low = HexDigit(written[i + 2]);
        // A zero byte cannot stand in a text the interface hands out.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
        *text += static_cast<char>(high * 16 + low);
        // Skips both digits; the loop's ++i then steps past the last one.
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

bool ParseSettings(const std::string& bytes, SettingsKeys* keys, SettingsParseError* error) {
  keys->clear();
  // An empty file needs no header.
  if (bytes.empty()) return true;
  SettingsValues* section = nullptr;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    // A final newline ends the loop without producing an extra empty line.
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // edited on another system

    if (lineNumber == 1) {
      if (line != kSettingsHeader) return Fail(error, lineNumber, "missing or unknown header line");
      continue;
    }
    if (line.find('\0') != std::string::npos) return Fail(error, lineNumber, "zero byte");
    // Blank lines and comments may stand anywhere after the header.
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.size() < 2 || line.back() != ']') {
        return Fail(error, lineNumber, "section line without closing ']'");
      }
      std::string written = line.substr(1, line.size() - 2);
      std::string key;
      // A raw ']' is refused here because escaping always writes it as \x5D.
      if (written.find(']') != std::string::npos) {
        return Fail(error, lineNumber, "unescaped ']' in a key");
      }
      if (!UnescapeSettingsText(written, &key)) return Fail(error, lineNumber, "bad escape");
      if (key.empty()) return Fail(error, lineNumber, "empty key");
      // A repeated section adds to the same entry.
      section = &(*keys)[key];
      continue;
    }
    // The name cannot hold a raw '=', so the first '=' is the separator.
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      return Fail(error, lineNumber, "not a section, a name=value pair or a comment");
    }
    if (section == nullptr) return Fail(error, lineNumber, "value before any section");
    std::string name;
    std::string value;
    if (!UnescapeSettingsText(line.substr(0, equals), &name) ||
        !UnescapeSettingsText(line.substr(equals + 1), &value)) {
      return Fail(error, lineNumber, "bad escape");
    }
    if (name.empty()) return Fail(error, lineNumber, "empty name");
    (*section)[name] = value;
  }
  return true;
}

std::string SerializeSettings(const SettingsKeys& keys) {
  std::string out = kSettingsHeader;
  out += '\n';
  // Map order sorts sections and names bytewise, so equal content always serializes identically.
  for (const auto& key : keys) {
    // A blank line comes before each section.
    out += '\n';
    out += '[' + EscapeSettingsText(key.first, SettingsField::kKey) + "]\n";
    for (const auto& value : key.second) {
      out += EscapeSettingsText(value.first, SettingsField::kName);
      out += '=';
      out += EscapeSettingsText(value.second, SettingsField::kValue);
      out += '\n';
    }
  }
  return out;
}

}  // namespace korrin_util
