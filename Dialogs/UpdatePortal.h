// The maker's update portal as the product database update sees it: where
// it is and whom to trust (settings), the addresses of its query and
// download pages, and how its answer is read.
//
// The portal's base address and an optional certificate bundle are
// settings: the environment variables KORRIN_PORTAL_URL and
// KORRIN_PORTAL_CA_BUNDLE win over the values "UpdatePortalUrl" and
// "UpdatePortalCaBundle" of the settings key
// Software\Korrin\Korrin\General\Settings; without either the base address
// is kDefaultUpdatePortalUrl and the system's certification authorities are
// trusted.
#ifndef KORRIN_DIALOGS_UPDATEPORTAL_H_
#define KORRIN_DIALOGS_UPDATEPORTAL_H_

#include <cstddef>
#include <string>

// The portal's documented default base address (scheme and host only).
extern const char kDefaultUpdatePortalUrl[];
// Names of the settings values and environment variables.
extern const char kPortalUrlSetting[];
extern const char kPortalCaBundleSetting[];
extern const char kPortalUrlVariable[];
extern const char kPortalCaBundleVariable[];
// The prefix of the database file names the portal may offer, compared
// without regard to case.
extern const char kPortalFileNamePrefix[];

struct UpdatePortalSettings {
  std::string baseUrl;   // without trailing '/'
  std::string caBundle;  // PEM file, or "" for the system's authorities
};

// The settings in force now (environment first, then the settings store,
// then the defaults).
UpdatePortalSettings ReadUpdatePortalSettings();

// The query for the newest database, and the download of fileName (which is
// percent-encoded into the query).
std::string UpdatePortalQueryUrl(const std::string& baseUrl);
std::string UpdatePortalDownloadUrl(const std::string& baseUrl, const std::string& fileName);

// length UTF-16 code units as UTF-8. A surrogate without its partner
// becomes U+FFFD, so the result is always valid UTF-8.
std::string Utf16ToUtf8(const char16_t* units, std::size_t length);

// The portal's answer, zero-terminated 16-bit units in the machine's byte
// order as a storage object gives them, as UTF-8 text. The units are
// little-endian unless a byte order mark says otherwise; the mark is
// dropped.
std::string DecodeUpdatePortalAnswer(const char16_t* units);

// True for a name the portal may offer as a database file: it begins with
// kPortalFileNamePrefix in any case, fits a 260-byte record field, and is
// no path (no '/', no '\', no "..", no control characters).
bool IsOfferedDatabaseFileName(const std::string& name);

// The first offered database file name of the portal's answer (XML: the
// root's child "products", its children "FileUpdate" in document order,
// each one's child "Name"), or "" when none qualifies. Throws
// xml::Exception for text that is not well-formed XML or lacks one of
// those elements.
std::string FindOfferedDatabaseFileName(const std::string& answer);

#endif  // KORRIN_DIALOGS_UPDATEPORTAL_H_
