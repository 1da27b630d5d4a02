/*
 * Turns values into the text of STEP attributes and collects numbered entity instances, then wraps
 * them in a header and data section to give one file. Each free helper returns attribute text
 * ready to place in a List or pass to Writer::Add. Add numbers an instance by its position, so a
 * Ref taken from an earlier Add can be used in the attributes of any later one. Text writes every
 * added line in the order added and leaves the writer unchanged.
 */
#include "OutputLib/StepWriter.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "UtilityLib/Utf8.h"

namespace step {

const char* const kUnset = "$";
const char* const kDerived = "*";

namespace {

// Upper-case hex, zero-padded to digits: 0xE9 with 4 digits gives "00E9".
std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof(text), "%0*X", digits, static_cast<unsigned>(value));
  return text;
}

}  // namespace

std::string Ref(int instance) { return "#" + std::to_string(instance); }

std::string String(const std::string& utf8) {
  std::string out = "'";
  for (std::size_t at = 0; at < utf8.size();) {
    // Advances at past one code point; "é" (U+00E9) comes out as \X2\00E9\X0\, while a code point
    // above U+FFFF takes eight hex digits after \X4\.
    const uint32_t code = Utf8NextCodePoint(utf8.data(), utf8.size(), &at);
    if (code == '\'') {
      out += "''";
    } else if (code == '\\') {
      out += "\\\\";
    } else if (code >= 0x20 && code <= 0x7E) {
      out += static_cast<char>(code);
    } else if (code <= 0xFFFF) {
      out += "\\X2\\" + Hex(code, 4) + "\\X0\\";
    } else {
      out += "\\X4\\" + Hex(code, 8) + "\\X0\\";
    }
  }
  return out + "'";
}

std::string Real(double value) {
  if (value == 0) value = 0;  // -0 becomes 0
  char buffer[64];
  // Without a format, to_chars gives the shortest text that reads back as the same double: -60
  // gives "-60", which becomes "-60."; 1e-05 gives "1e-05", whose mantissa "1" gains a point,
  // giving "1.E-05".
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  std::string text(buffer, result.ptr);
  const std::size_t exponent = text.find('e');
  std::string mantissa = text.substr(0, exponent);
  if (mantissa.find('.') == std::string::npos) mantissa += '.';
  if (exponent == std::string::npos) return mantissa;
  return mantissa + "E" + text.substr(exponent + 1);
}

std::string Integer(long long value) { return std::to_string(value); }

std::string Enum(const std::string& name) { return "." + name + "."; }

std::string Boolean(bool value) { return value ? ".T." : ".F."; }

std::string List(const std::vector<std::string>& items) {
  std::string out = "(";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    out += items[i];
  }
  return out + ")";
}

std::string Typed(const std::string& type, const std::string& value) {
  return type + "(" + value + ")";
}

int Writer::Add(const std::string& entity, const std::vector<std::string>& attributes) {
  // The first instance is #1 and each next one is one higher, so the number returned always
  // matches the Ref written on its line.
  const int number = static_cast<int>(lines_.size()) + 1;
  lines_.push_back(Ref(number) + "=" + entity + List(attributes) + ";");
  return number;
}

std::string Writer::Text(const std::string& viewDefinition, const std::string& fileName,
                         const std::string& timeStamp, const std::string& originatingSystem,
                         const std::string& schema) const {
  std::string text = "ISO-10303-21;\nHEADER;\n";
  // '2;1' is the implementation level field of FILE_DESCRIPTION.
  text += "FILE_DESCRIPTION((" + String(viewDefinition) + "),'2;1');\n";
  // No author, organisation, preprocessor version or authorisation.
  text += "FILE_NAME(" + String(fileName) + "," + String(timeStamp) + ",(''),(''),''," +
          String(originatingSystem) + ",'');\n";
  text += "FILE_SCHEMA((" + String(schema) + "));\nENDSEC;\nDATA;\n";
  for (const std::string& line : lines_) text += line + "\n";
  text += "ENDSEC;\nEND-ISO-10303-21;\n";
  return text;
}

}  // namespace step
