// The update portal's settings, addresses and answer.
#include "Dialogs/UpdatePortal.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Bl/C_BLDll2.h"
#include "Bl/RegistryAccess.h"
#include "Bl/XmlDocument.h"
#include "UtilityLib/PRegistryApp.h"
#include "win32/Download.h"

// A placeholder host of the maker's portal; installations name the real one
// in the settings.
const char kDefaultUpdatePortalUrl[] = "https://update.korrin.example";
// Value names under the settings key; ReadUpdatePortalSettings reads them only when the key can be
// selected, and the environment variables below win over them.
const char kPortalUrlSetting[] = "UpdatePortalUrl";
const char kPortalCaBundleSetting[] = "UpdatePortalCaBundle";
const char kPortalUrlVariable[] = "KORRIN_PORTAL_URL";
const char kPortalCaBundleVariable[] = "KORRIN_PORTAL_CA_BUNDLE";
// Compared without regard to case and only over its own length, so "korrin_x.db" qualifies as well
// as "Korrin_x.db".
const char kPortalFileNamePrefix[] = "Korrin_";

namespace {

const char kQueryPage[] = "/CheckForUpdates.ashx?ProductType=Database&Platform=Autocad";
const char kDownloadPage[] = "/downloadPublicFiles.ashx";
// The mark as read in the machine's order; read as kSwappedByteOrderMark, the units carry the
// opposite byte order.
const char16_t kByteOrderMark = 0xFEFF;
const char16_t kSwappedByteOrderMark = 0xFFFE;
const char32_t kReplacementCharacter = 0xFFFD;

// An unset variable and an empty one both give "", so an empty variable falls through to the
// stored value.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Encodes one code point as one to four bytes; for example U+00E9 gives 0xC3 0xA9.
void AppendUtf8(std::string* out, char32_t code) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Exchanges the two bytes, so 0xFFFE becomes 0xFEFF.
char16_t Swapped(char16_t unit) {
  return static_cast<char16_t>(((unit & 0xFF) << 8) | (unit >> 8));
}

// Reads the first byte in memory of the value 1; it is 1 only when the low byte comes first.
bool MachineIsLittleEndian() {
  const uint16_t probe = 1;
  unsigned char first;
  std::memcpy(&first, &probe, 1);
  return first == 1;
}

}  // namespace

UpdatePortalSettings ReadUpdatePortalSettings() {
  std::string storedUrl;
  std::string storedBundle;
  // If no registry object is returned or the key cannot be selected, both stored values stay empty
  // and the later fallbacks apply.
  std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
  if (registry && registry->SelectKey(SettingsKeyPath().c_str()) == 0) {
    registry->ReadText(kPortalUrlSetting, storedUrl, 0);
    registry->ReadText(kPortalCaBundleSetting, storedBundle, 0);
  }
  UpdatePortalSettings settings;
  settings.baseUrl = Environment(kPortalUrlVariable);
  if (settings.baseUrl.empty()) settings.baseUrl = storedUrl;
  if (settings.baseUrl.empty()) settings.baseUrl = kDefaultUpdatePortalUrl;
  while (!settings.baseUrl.empty() && settings.baseUrl.back() == '/') settings.baseUrl.pop_back();
  // The bundle has no built-in default: it stays empty when neither source names one.
  settings.caBundle = Environment(kPortalCaBundleVariable);
  if (settings.caBundle.empty()) settings.caBundle = storedBundle;
  return settings;
}

std::string UpdatePortalQueryUrl(const std::string& baseUrl) { return baseUrl + kQueryPage; }

std::string UpdatePortalDownloadUrl(const std::string& baseUrl, const std::string& fileName) {
  // Only the file name is escaped; the base address and the fixed page and parameters are used as
  // they are.
  return baseUrl + kDownloadPage + "?file=" + EscapeUrlComponent(fileName) + "&type=db_for_AC";
}

std::string Utf16ToUtf8(const char16_t* units, std::size_t length) {
  std::string out;
  // Each unit yields at least one byte, so length is a lower bound for the result's size.
  out.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const char16_t unit = units[i];
    if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(units[i + 1])) {
      // A pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and both units are
      // consumed.
      const char32_t code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                            (static_cast<char32_t>(units[i + 1]) - 0xDC00);
      AppendUtf8(&out, code);
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUtf8(&out, kReplacementCharacter);
    } else {
      AppendUtf8(&out, unit);
    }
  }
  return out;
}

// A null pointer gives "". The terminating zero is found before any swapping, because a zero unit
// reads the same in either byte order.
std::string DecodeUpdatePortalAnswer(const char16_t* units) {
  if (units == nullptr) return std::string();
  std::size_t length = 0;
  while (units[length] != 0) ++length;
  std::vector<char16_t> text(units, units + length);
  // Without a mark the portal sends little-endian units.
  bool swap = !MachineIsLittleEndian();
  if (!text.empty() && (text[0] == kByteOrderMark || text[0] == kSwappedByteOrderMark)) {
    // A mark overrides the little-endian assumption; a swapped mark means the units need their
    // bytes exchanged.
    swap = text[0] == kSwappedByteOrderMark;
    text.erase(text.begin());
  }
  if (swap) {
    for (char16_t& unit : text) unit = Swapped(unit);
  }
  return Utf16ToUtf8(text.data(), text.size());
}

bool IsOfferedDatabaseFileName(const std::string& name) {
  const std::size_t prefixLength = std::strlen(kPortalFileNamePrefix);
  // The name must be shorter than kPathWidth bytes.
  if (name.size() < prefixLength || name.size() >= static_cast<std::size_t>(kPathWidth)) {
    return false;
  }
  if (strncasecmp(name.c_str(), kPortalFileNamePrefix, prefixLength) != 0) return false;
  // The name only ever travels in the download query, but a name that
  // could climb out of a directory is refused all the same.
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos) {
    return false;
  }
  // Bytes are read as unsigned, so UTF-8 bytes from 0x80 upward pass and only ASCII control bytes
  // are refused.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::string FindOfferedDatabaseFileName(const std::string& answer) {
  xml::Document document;
  // The byte order mark makes the XML reader take the text as UTF-8,
  // whatever encoding the portal's declaration names.
  document.Parse("\xEF\xBB\xBF" + answer);
  const xml::Element products = document.FirstChildElement().FirstChildElement("products");
  // The first qualifying name in document order is returned; later entries are not looked at.
  for (const xml::Element& update : products.ChildElements("FileUpdate")) {
    const std::string name = update.FirstChildElement("Name").Text();
    if (IsOfferedDatabaseFileName(name)) return name;
  }
  return std::string();
}
