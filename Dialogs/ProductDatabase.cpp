// The library's current product database: a local file, or the newest file
// of the maker's update portal, opened and proven by its header before it
// replaces the database in use.
#include "Dialogs/ProductDatabase.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "Bl/Report.h"
#include "Bl/XmlDocument.h"
#include "Dialogs/UpdateCommon.h"
#include "Dialogs/UpdatePortal.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/PDebug.h"
#include "UtilityLib/StorageIO.h"
#include "UtilityLib/TextAPI.h"
#include "UtilityLib/XdgPaths.h"
#include "win32/TempFile.h"
#include "win32/Win32.h"

const char kDefaultProductDatabaseFile[] = "Korrin_19d.qpd";
const char kProductDbMessageFile[] = "Orvoqpd.ddq";
const char kExpectedDatabaseHeader[] = "Korrin";
const char kDownloadFilePrefix[] = "Korrin";

namespace {

const char kSource[] = "Dialogs\\ProductDatabase";
const char kOpenFunction[] = "C_BLDll2::OpenProductDatabase";
const char kHeaderFunction[] = "C_BLDll2::CheckDatabaseHeader";

// The portal's answer is collected in a memory storage of this kind, name
// and mode.
const int kAnswerStorageKind = 3;
const char kAnswerStorageName[] = "KorrinDbIndex";
const int kAnswerStorageMode = 2;

const int kRouteLocalFile = 1;
const int kRoutePortal = 2;

// Progress report of the portal downloads (SetDatabaseDownloadProgress).
DownloadProgressFunction g_downloadProgress = nullptr;
void* g_downloadProgressContext = nullptr;
PortalTransferLimits g_limits = kPortalTransferLimits;

// A failure of the portal route; its text goes into the report.
class PortalFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string JoinPath(const char* directory, const char* name) {
  return std::string(directory) + "/" + name;
}

// The part of path after its last '/', or all of it.
std::string LastPathPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens path and makes it the library's current database when its header
// is right, closing the database before. *opened receives a handle opened
// here that is still open (the current one on success). A path that would
// not fit the library's database path is not opened.
bool MakeCurrent(C_BLDll2* library, const std::string& messageFile, const std::string& path,
                 int16_t* opened) {
  if (path.empty() || path.size() >= static_cast<std::size_t>(kPathWidth)) return false;
  const int16_t handle = pdb_open_database(messageFile.c_str(), path.c_str(), 0);
  if (handle < 0) return false;
  *opened = handle;
  if (!library->CheckDatabaseHeader(handle, kExpectedDatabaseHeader)) return false;
  if (library->DatabaseHandle >= 0) pdb_close_database(library->DatabaseHandle);
  library->DatabaseHandle = handle;
  CopyTerminatedText(library->DatabasePath, kPathWidth, path.c_str());
  return true;
}

// Releases a storage's text on every exit.
struct StorageTextRelease {
  StorageIO* storage;
  void operator()(const char16_t* text) const { storage->ReleaseText(text); }
};

DownloadOptions MakeDownloadOptions(const UpdatePortalSettings& settings, int64_t maxBytes,
                                    long deadlineSeconds, std::string* error) {
  DownloadOptions options;
  options.maxBytes = maxBytes;
  options.deadlineSeconds = deadlineSeconds;
  options.caBundle = settings.caBundle.empty() ? nullptr : settings.caBundle.c_str();
  options.progress = g_downloadProgress;
  options.progressContext = g_downloadProgressContext;
  options.error = error;
  return options;
}

// Asks the portal for the newest database file and returns its name.
std::string QueryNewestDatabaseName(const UpdatePortalSettings& settings) {
  std::unique_ptr<StorageIO> storage(StorageIO::Get(kAnswerStorageKind));
  if (!storage || storage->Open(kAnswerStorageName, kAnswerStorageMode) != 0) {
    throw PortalFailure("no storage for the portal's answer");
  }
  std::string error;
  const DownloadOptions options =
      MakeDownloadOptions(settings, g_limits.answerBytes, g_limits.answerSeconds, &error);
  const std::string query = UpdatePortalQueryUrl(settings.baseUrl);
  if (DownloadUrlToStorage(query.c_str(), storage.get(), &options) < 0) {
    throw PortalFailure("no answer from " + query + ": " + error);
  }
  // Two zero bytes end the 16-bit text whatever the answer held.
  const char terminator[2] = {0, 0};
  if (storage->Append(terminator, 2) != 2) throw PortalFailure("cannot keep the portal's answer");
  std::unique_ptr<const char16_t, StorageTextRelease> text(storage->Text(),
                                                           StorageTextRelease{storage.get()});
  if (!text) throw PortalFailure("cannot read the portal's answer");
  const std::string answer = DecodeUpdatePortalAnswer(text.get());
  text.reset();

  const std::string name = FindOfferedDatabaseFileName(answer);
  if (name.empty()) throw PortalFailure("the portal offers no database file of this program");
  return name;
}

// Downloads the database file name from the portal into a new temporary
// file, whose path goes to *created as soon as the file exists.
void DownloadDatabase(const UpdatePortalSettings& settings, const std::string& name,
                      std::string* created) {
  std::string problem;
  if (!PrepareDownloadDirectory(&problem)) throw PortalFailure(problem);
  *created = CreateExclusiveFile(DownloadDirectory(), kDownloadFilePrefix);
  if (created->empty()) {
    throw PortalFailure("cannot create a file in " + DownloadDirectory() + ": " +
                        std::strerror(errno));
  }
  if (created->size() >= static_cast<std::size_t>(kPathWidth)) {
    throw PortalFailure("the download file's path is too long: " + *created);
  }
  std::string error;
  const DownloadOptions options =
      MakeDownloadOptions(settings, g_limits.fileBytes, g_limits.fileSeconds, &error);
  const std::string url = UpdatePortalDownloadUrl(settings.baseUrl, name);
  if (DownloadUrlToFile(url.c_str(), created->c_str(), &options) < 0) {
    throw PortalFailure("cannot download " + url + ": " + error);
  }
}

// The portal route: uses the file an earlier download left at
// downloadPath, or fetches the newest one. Returns 0, or throws.
int OpenPortalDatabase(C_BLDll2* library, const std::string& messageFile, char* databaseName,
                       char* downloadPath, std::string* created, int16_t* opened) {
  if (!FileExists(FixedFieldText(downloadPath, kPathWidth).c_str())) {
    const UpdatePortalSettings settings = ReadUpdatePortalSettings();
    const std::string name = QueryNewestDatabaseName(settings);
    CopyTerminatedText(databaseName, kPathWidth, name.c_str());
    DownloadDatabase(settings, name, created);
    CopyTerminatedText(downloadPath, kPathWidth, created->c_str());
  }
  const std::string path = FixedFieldText(downloadPath, kPathWidth);
  // An earlier download is opened again only while nobody else can have
  // replaced or changed it since.
  std::string problem;
  if (created->empty() && !IsPrivateFile(path, &problem)) {
    throw PortalFailure("the earlier download '" + path + "' is not opened: " + problem);
  }
  if (!MakeCurrent(library, messageFile, path, opened)) {
    throw PortalFailure("'" + path + "' is not a product database of this program");
  }
  return 0;
}

}  // namespace

std::string DownloadDirectory() {
  return korrin_util::XdgBaseDirectory("XDG_DATA_HOME", ".local/share") + "/Korrin";
}

bool PrepareDownloadDirectory(std::string* problem) {
  const std::string directory = DownloadDirectory();
  if (!korrin_util::MakeDirectories(directory)) {
    *problem = "cannot create the download directory " + directory + ": " + std::strerror(errno);
    return false;
  }
  struct stat status;
  if (lstat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
      status.st_uid != geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    *problem = "the download directory " + directory +
               " is not a directory that only this user can write";
    return false;
  }
  return true;
}

bool IsDownloadedDatabase(const std::string& path) {
  const std::string directory = DownloadDirectory() + "/";
  const std::size_t nameLength = std::strlen(kDownloadFilePrefix) + 6;
  return path.size() == directory.size() + nameLength &&
         path.compare(0, directory.size(), directory) == 0 &&
         path.compare(directory.size(), std::strlen(kDownloadFilePrefix), kDownloadFilePrefix) == 0 &&
         path.find('/', directory.size()) == std::string::npos;
}

const PortalTransferLimits kPortalTransferLimits = {1 << 20, 60, int64_t{512} << 20, 30 * 60};

void SetPortalTransferLimits(const PortalTransferLimits& limits) { g_limits = limits; }

void RemoveAbandonedDatabaseDownloads() {
  RemoveAbandonedDownloads(DownloadDirectory(), kDownloadFilePrefix);
}

void SetDatabaseDownloadProgress(DownloadProgressFunction progress, void* context) {
  g_downloadProgress = progress;
  g_downloadProgressContext = context;
}

void CancelDatabaseDownloads() { CancelDownloads(); }

bool C_BLDll2::CheckDatabaseHeader(int16_t database, const char* expected) {
  if (expected == nullptr) {
    KORRIN_ERROR("expected == NULL", kSource, kHeaderFunction);
    return false;
  }
  char header[kDatabaseHeaderWidth];
  std::memset(header, 0, sizeof(header));
  int16_t count = 0;
  // One byte stays zero, so the header reads as a terminated text.
  pdb_read_attribute(database, PDB_HEADER_CLASS, PDB_HEADER_KEY, 1503, &count, header,
                     kDatabaseHeaderWidth - 1);
  return std::strcmp(header, expected) == 0;
}

int C_BLDll2::OpenProductDatabase(float* source, char* localPath, char* databaseName,
                                  char* downloadPath, char* message) {
  if (source == nullptr || localPath == nullptr || databaseName == nullptr ||
      downloadPath == nullptr || message == nullptr) {
    KORRIN_ERROR("Wrong parameter database field == NULL", kSource, kOpenFunction);
    return -1;
  }
  int result = -1;
  int16_t opened = -1;
  const std::string messageFile = JoinPath(ProgramDirectory, kProductDbMessageFile);
  const int route = ChoiceToInt(*source);
  std::string arrivedLocalPath;

  if (route == kRouteLocalFile) {
    arrivedLocalPath = FixedFieldText(localPath, kPathWidth);
    std::string path = arrivedLocalPath;
    if (path.empty()) {
      path = JoinPath(ProgramDirectory, kDefaultProductDatabaseFile);
      CopyTerminatedText(localPath, kPathWidth, path.c_str());
      // The library's path names the open database; it takes the default
      // file's name only while no database is open.
      if (DatabaseHandle < 0) CopyTerminatedText(DatabasePath, kPathWidth, path.c_str());
    }
    CopyTerminatedText(databaseName, kPathWidth, kDefaultProductDatabaseFile);
    if (FileExists(path.c_str()) && MakeCurrent(this, messageFile, path, &opened)) {
      result = 0;
    } else {
      KORRIN_WARNING(PDebug::FormatOutputString(
                         "Product database '%s' is missing or not a database of this program",
                         path.c_str()),
                     kSource, kOpenFunction);
      CopyTerminatedText(localPath, kPathWidth, DatabasePath);
    }
    CopyTerminatedText(databaseName, kPathWidth,
                       LastPathPart(FixedFieldText(localPath, kPathWidth)).c_str());
  } else if (route == kRoutePortal) {
    std::string created;  // the temporary file this call downloaded into
    try {
      result = OpenPortalDatabase(this, messageFile, databaseName, downloadPath, &created,
                                  &opened);
    } catch (const xml::Exception& e) {
      KORRIN_WARNING(std::string("Update portal answer unreadable: ") + e.what(), kSource,
                     kOpenFunction);
      result = -2;
    } catch (const std::exception& e) {
      KORRIN_WARNING(std::string("Update portal: ") + e.what(), kSource, kOpenFunction);
      result = -2;
    }
    if (result < 0) {
      CopyTerminatedText(downloadPath, kPathWidth, "");
      CopyTerminatedText(databaseName, kPathWidth, "");
      // A download that did not become the current database is not kept.
      if (!created.empty()) unlink(created.c_str());
    }
  }

  if (route == kRoutePortal && result < 0) {
    *source = 1.0f;
    CopyTerminatedText(databaseName, kPathWidth,
                       LastPathPart(FixedFieldText(localPath, kPathWidth)).c_str());
  }
  if (result == -1) {
    const std::string text =
        std::string(TextAPI_Str(TextHandle, kTextLocalDatabaseUnusable)) + "\n" +
        arrivedLocalPath;
    CopyTerminatedText(message, kDatabaseMessageWidth, text.c_str());
  } else if (result == -2) {
    CopyTerminatedText(message, kDatabaseMessageWidth,
                       TextAPI_Str(TextHandle, kTextPortalRouteFailed));
  }
  if (opened >= 0 && opened != DatabaseHandle) pdb_close_database(opened);
  return result;
}
