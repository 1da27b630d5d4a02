// libFuzzer target: any bytes as the update portal's answer, taken as the
// 16-bit units a storage object holds. The decoded answer must be valid
// UTF-8; a file name found in it must be one the portal may offer, and its
// download address must carry it percent-encoded.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Bl/XmlDocument.h"
#include "Dialogs/UpdatePortal.h"
#include "FuzzSupport.h"
#include "UtilityLib/TextDatabaseFormat.h"

using korrin_fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The two zero bytes the library appends end the text.
  std::vector<char16_t> units(size / 2 + 1, 0);
  std::memcpy(units.data(), data, size / 2 * 2);
  const std::string answer = DecodeUpdatePortalAnswer(units.data());
  Require(korrin_textdb::IsValidUtf8(answer.data(), answer.size()), "the answer is UTF-8");

  std::string name;
  try {
    name = FindOfferedDatabaseFileName(answer);
  } catch (const xml::Exception&) {
    return 0;
  }
  if (name.empty()) return 0;
  Require(IsOfferedDatabaseFileName(name), "only an offered name is taken");
  const std::string base = "https://portal.invalid";
  const std::string url = UpdatePortalDownloadUrl(base, name);
  const std::string query = "/downloadPublicFiles.ashx?file=";
  Require(url.compare(0, base.size() + query.size(), base + query) == 0, "the download page");
  const std::string value = url.substr(base.size() + query.size());
  const std::string end = "&type=db_for_AC";
  Require(value.size() > end.size() &&
              value.compare(value.size() - end.size(), end.size(), end) == 0,
          "the download type ends the address");
  for (std::size_t i = 0; i + end.size() < value.size(); ++i) {
    const char c = value[i];
    Require(std::strchr("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%", c) !=
                    nullptr && c != '\0',
            "the name is percent-encoded");
  }
  return 0;
}
