// libFuzzer target: any bytes as the settings store file. A text that parses
// must be written out and parse again to exactly the same keys, names and
// values, and that written form must be stable; a text that does not parse
// must name a line of the text. The escaping of every byte in every place
// must give back the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "UtilityLib/SettingsFile.h"

using korrin_fuzz::Require;
using namespace korrin_util;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  SettingsKeys keys;
  SettingsParseError error;
  if (!ParseSettings(bytes, &keys, &error)) {
    Require(error.line >= 1 && !error.reason.empty(), "a damaged file names its bad line");
  } else {
    const std::string written = SerializeSettings(keys);
    SettingsKeys again;
    Require(ParseSettings(written, &again, &error), "a written file parses");
    Require(again == keys, "a written file holds the values it was written from");
    Require(SerializeSettings(again) == written, "the written form is stable");
  }

  // The same bytes as a key, a name and a value, where no zero byte can be.
  if (bytes.find('\0') == std::string::npos) {
    for (SettingsField field : {SettingsField::kKey, SettingsField::kName, SettingsField::kValue}) {
      std::string back;
      Require(UnescapeSettingsText(EscapeSettingsText(bytes, field), &back) && back == bytes,
              "every text survives its escaping");
    }
  }
  return 0;
}
