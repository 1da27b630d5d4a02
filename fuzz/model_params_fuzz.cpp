// libFuzzer target: model parameter strings, read and rewritten. The input
// is a control byte (which rewrite, the field size), a key, a value and the
// text, separated by the first two bytes 0x00 of the input. The readers
// must stay within the text; a rewrite that answers true leaves a
// terminated text in its field from which every reader reads back the
// written value for a key that was there, and writing the same value again
// changes nothing; a rewrite that answers false leaves the field as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "LibraryFuzzSupport.h"

namespace {

using korrin_fuzz::Require;

// The next part of rest up to a zero byte (which is consumed).
std::string Part(std::string* rest) {
  const std::size_t zero = rest->find('\0');
  std::string part = rest->substr(0, zero);
  rest->erase(0, zero == std::string::npos ? rest->size() : zero + 1);
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korrin_fuzz::SharedLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  C_BLDll2* library = korrin_fuzz::SharedLibrary();
  korrin_fuzz::Input input(data, size);
  const uint8_t control = input.Byte();
  std::string rest = input.Rest();
  const std::string key = Part(&rest);
  const std::string valueText = Part(&rest);
  const std::string& text = rest;  // may hold zero bytes: the readers stop there

  // Readers, each on the text up to its first zero.
  const char* c = text.c_str();
  char ch = 0;
  int whole = 0;
  int16_t small = 0;
  double number = 0;
  const bool had = C_BLDll2::HasQModelParam(c, key.c_str());
  Require(library->GetQModelCharParam(c, key.c_str(), &ch) == had, "char reader agrees");
  Require(library->GetQModelIntParam(c, key.c_str(), &whole) == had, "int reader agrees");
  Require(library->GetQModelShortParam(c, key.c_str(), &small) == had, "short reader agrees");
  Require(library->GetQModelDoubleParam(c, key.c_str(), &number) == had, "double reader agrees");
  C_BLDll2::HasQModelParamSep(c, key.c_str(), static_cast<char>(control));

  // A rewrite into a field of 1 to 1,200 bytes, with a canary behind it.
  const std::size_t fieldSize = 1 + (static_cast<std::size_t>(control) * 5 + text.size()) % 1200;
  std::vector<char> field(fieldSize + 16, '#');
  std::memcpy(field.data(), text.data(), std::min(text.size(), fieldSize));
  const std::vector<char> before = field;
  const bool asChar = (control & 1) != 0;
  const int value = static_cast<int>(std::strtol(valueText.c_str(), nullptr, 10));
  const char charValue = valueText.empty() ? 'x' : valueText[0];
  auto rewrite = [&] {
    return asChar ? library->SetQModelCharParam(field.data(), static_cast<int>(fieldSize),
                                                key.c_str(), charValue)
                  : library->SetQModelIntParam(field.data(), static_cast<int>(fieldSize),
                                               key.c_str(), value);
  };
  const std::size_t visible = strnlen(field.data(), fieldSize);
  const bool hadInField = visible < fieldSize
                              ? C_BLDll2::HasQModelParam(field.data(), key.c_str())
                              : C_BLDll2::HasQModelParam(std::string(field.data(), visible).c_str(),
                                                         key.c_str());
  const bool applied = rewrite();
  Require(std::memcmp(field.data() + fieldSize, before.data() + fieldSize, 16) == 0,
          "nothing is written behind the field");
  if (!applied) {
    Require(field == before, "a refused rewrite leaves the field as it was");
    return 0;
  }
  Require(std::memchr(field.data(), '\0', fieldSize) != nullptr, "the text is terminated");
  const std::string written(field.data());
  if (hadInField) {
    if (asChar) {
      char back = 0;
      Require(library->GetQModelCharParam(written.c_str(), key.c_str(), &back) &&
                  back == charValue,
              "the written character reads back");
    } else {
      int back = 0;
      Require(library->GetQModelIntParam(written.c_str(), key.c_str(), &back) && back == value,
              "the written number reads back");
    }
  }
  Require(rewrite() && std::string(field.data()) == written, "a second rewrite changes nothing");
  return 0;
}
