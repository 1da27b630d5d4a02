// HTTPS downloads into a file or a storage object against the test portal:
// a complete transfer gives 1, anything else -100; the certificate and the
// host name are verified; a cut transfer never passes for a whole file.
// Also the exclusive temporary files the downloads go to.
#include "win32/Download.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "UtilityLib/StorageIO.h"
#include "support/TestPortal.h"
#include "support/TestEnvironment.h"
#include "win32/TempFile.h"
#include "win32/Win32.h"

namespace korrin_test {
namespace {

const char kFileName[] = "Korrin_file.qpd";

// Fixture for the download tests. Each test gets the shared portal with a freshly published file,
// options pointing at the portal's CA bundle and at an error string, and a target path inside its
// own new temporary directory.
class DownloadTest : public testing::Test {
 protected:
  void SetUp() override {
    portal_ = SharedPortal();
    // An ASSERT inside SetUp ends the test before any download when no portal is running.
    ASSERT_NE(portal_, nullptr) << "the test portal does not run";
    // 5000 distinct numbered lines make 53890 bytes (10 of 8, 90 of 9, 900 of 10 and 4000 of 11
    // bytes), so a lost or misplaced piece changes the content.
    for (int i = 0; i < 5000; ++i) bytes_ += "block " + std::to_string(i) + "\n";
    portal_->PublishFile(kFileName, bytes_);
    caBundle_ = portal_->CaBundle();
    // options_ keeps raw pointers into caBundle_ and error_. Those members must outlive every call
    // that receives options_, so the bundle is copied into a member instead of taking c_str() of a
    // temporary.
    options_.caBundle = caBundle_.c_str();
    options_.error = &error_;
    targetDirectory_ = MakeTempDir("download");
    // SetUp never creates the target; tests that need earlier content write it themselves.
    target_ = targetDirectory_ + "/target.bin";
  }

  std::string FileUrl() const {
    return portal_->BaseUrl() + "/downloadPublicFiles.ashx?file=" + kFileName + "&type=db_for_AC";
  }
  std::string QueryUrl() const {
    return portal_->BaseUrl() + "/CheckForUpdates.ashx?ProductType=Database&Platform=Autocad";
  }

  // A raw pointer that the fixture never deletes.
  TestPortal* portal_ = nullptr;
  std::string bytes_;
  std::string caBundle_;
  std::string error_;
  DownloadOptions options_;
  std::string targetDirectory_;
  std::string target_;
};

// Target of the progress callback. Record casts the opaque context back to the log and keeps only
// the last values and a call count. The starting values -1 and -2 differ from any body size, so an
// unchanged field shows that Record never ran.
struct ProgressLog {
  int64_t lastReceived = -1;
  int64_t lastTotal = -2;
  int calls = 0;
  static void Record(void* context, int64_t received, int64_t total) {
    auto* log = static_cast<ProgressLog*>(context);
    log->lastReceived = received;
    log->lastTotal = total;
    ++log->calls;
  }
};

TEST_F(DownloadTest, CompleteTransferIntoAFile) {
  portal_->Configure(PortalBehaviour());
  ProgressLog progress;
  options_.progress = &ProgressLog::Record;
  options_.progressContext = &progress;
  EXPECT_EQ(DownloadUrlToFile(FileUrl().c_str(), target_.c_str(), &options_), kDownloadComplete)
      << error_;
  EXPECT_EQ(ReadFile(target_), bytes_);
  EXPECT_GT(progress.calls, 0);
  // Both the last received count and the total equal the whole body, 53890 bytes.
  EXPECT_EQ(progress.lastReceived, static_cast<int64_t>(bytes_.size()));
  EXPECT_EQ(progress.lastTotal, static_cast<int64_t>(bytes_.size()));
}

TEST_F(DownloadTest, CompleteTransferIntoAStorage) {
  PortalBehaviour behaviour;
  // The answer holds a two-byte UTF-8 sequence, and the storage is expected to hold it as UTF-16
  // with a leading byte order mark.
  behaviour.answer = "<a>\xC3\xA4</a>";
  portal_->Configure(behaviour);
  std::unique_ptr<StorageIO> storage(StorageIO::Get(3));
  // The storage must open successfully, returning 0, before it receives the transfer.
  ASSERT_EQ(storage->Open("KorrinDbIndex", 2), 0);
  EXPECT_EQ(DownloadUrlToStorage(QueryUrl().c_str(), storage.get(), &options_), kDownloadComplete)
      << error_;
  const std::u16string expected = u"\uFEFF<a>\u00e4</a>";
  // Size counts bytes: the byte order mark plus eight characters make 9 UTF-16 units, which is 18
  // bytes.
  EXPECT_EQ(storage->Size(), expected.size() * 2);
  const char16_t* text = storage->Text();
  EXPECT_EQ(std::u16string(text), expected);
  // The pointer from Text goes back through ReleaseText instead of being freed here.
  storage->ReleaseText(text);
}

// A transfer cut half-way fails; the file stays as it was and no part of
// the transfer is left beside it.
TEST_F(DownloadTest, CutTransferFailsAndLeavesNoPartOfIt) {
  PortalBehaviour behaviour;
  behaviour.download = "cut";
  portal_->Configure(behaviour);
  // This earlier content must survive the failed download unchanged.
  WriteFile(target_, "earlier content");
  EXPECT_EQ(DownloadUrlToFile(FileUrl().c_str(), target_.c_str(), &options_), kDownloadFailed);
  EXPECT_FALSE(error_.empty());
  EXPECT_EQ(ReadFile(target_), "earlier content");
  // Only the target remains in the directory, so the partial data was not left in any file beside
  // it.
  EXPECT_EQ(DirectoryEntries(targetDirectory_), std::vector<std::string>{"target.bin"});

  std::unique_ptr<StorageIO> storage(StorageIO::Get(3));
  // The same cut transfer also fails into a storage that was never opened.
  EXPECT_EQ(DownloadUrlToStorage(FileUrl().c_str(), storage.get(), &options_), kDownloadFailed);
}

// Servers that send without end, too much or too slowly: the transfer
// fails at its size or time limit, into a file or a storage alike, and
// leaves nothing behind.
TEST_F(DownloadTest, TransfersEndAtTheirLimits) {
  const struct {
    const char* what;
    const char* download;
    int64_t maxBytes;
    long deadlineSeconds;
    const char* failure;  // part of the error text
  } cases[] = {
      {"endless transfer", "endless", 200000, 0, "limit of 200000 bytes"},
      {"announced beyond the limit", "serve", 1000, 0, "ize"},
      {"announced short of what is sent", "short", 1000, 0, "ize"},
      {"slow drip", "drip", 0, 2, "timed out"},
  };
  // Each case reconfigures the portal, sets both limits and rewrites the target, so no case sees
  // limits or content from the one before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PortalBehaviour behaviour;
    behaviour.download = c.download;
    portal_->Configure(behaviour);
    options_.maxBytes = c.maxBytes;
    options_.deadlineSeconds = c.deadlineSeconds;
    WriteFile(target_, "earlier content");
    error_.clear();
    EXPECT_EQ(DownloadUrlToFile(FileUrl().c_str(), target_.c_str(), &options_), kDownloadFailed);
    // The text "ize" matches both "size" and "Size", whichever spelling the error uses.
    EXPECT_NE(error_.find(c.failure), std::string::npos) << error_;
    EXPECT_EQ(ReadFile(target_), "earlier content");
    EXPECT_EQ(DirectoryEntries(targetDirectory_), std::vector<std::string>{"target.bin"});

    std::unique_ptr<StorageIO> storage(StorageIO::Get(3));
    ASSERT_EQ(storage->Open("KorrinDbIndex", 2), 0);
    error_.clear();
    EXPECT_EQ(DownloadUrlToStorage(FileUrl().c_str(), storage.get(), &options_),
              kDownloadFailed);
    EXPECT_NE(error_.find(c.failure), std::string::npos) << error_;
    // Only cases with a byte limit check the storage. It may keep data up to the limit but not
    // beyond it, for example at most 200000 bytes for the endless transfer.
    if (c.maxBytes > 0) {
      EXPECT_LE(storage->Size(), static_cast<std::size_t>(c.maxBytes));
    }
  }
}

// A download that a kill interrupted leaves its part behind; the clean-up
// removes it with the place it had reserved, but never the part of a
// download that still runs, another user's file, a completed download, or
// a file of another program.
TEST(AbandonedDownloadsTest, OnlyAbandonedPartsAndTheirEmptyPlacesGo) {
  const std::string directory = MakeTempDir("downloads");
  // An empty reservation with an unlocked part counts as abandoned, so both files go.
  WriteFile(directory + "/KorrinAAAAAA", "");
  WriteFile(directory + "/KorrinAAAAAA.part", "half");
  // This reservation has content and counts as a completed download. Only its part goes.
  WriteFile(directory + "/KorrinBBBBBB", "a complete database");
  WriteFile(directory + "/KorrinBBBBBB.part", "half of a newer one");
  // This part is locked below, so it counts as running and both files stay.
  WriteFile(directory + "/KorrinCCCCCC", "");
  WriteFile(directory + "/KorrinCCCCCC.part", "still arriving");
  // A reservation with no part stays.
  WriteFile(directory + "/KorrinDDDDDD", "");
  WriteFile(directory + "/notes.txt", "");
  WriteFile(directory + "/other.part", "another program's download");
  // Seven characters follow the prefix instead of six, so the clean-up leaves this file alone.
  WriteFile(directory + "/KorrinFFFFFFF.part", "not a name the downloads use");
  const int running = open((directory + "/KorrinCCCCCC.part").c_str(), O_RDONLY);
  ASSERT_GE(running, 0);
  // The exclusive flock on an open descriptor marks the part as in use until the descriptor is
  // closed after the first clean-up.
  ASSERT_EQ(flock(running, LOCK_EX), 0);
  // Giving a file another owner needs root, so this case exists only when the test runs as root.
  if (geteuid() == 0) {
    WriteFile(directory + "/KorrinEEEEEE.part", "someone else's");
    ASSERT_EQ(chown((directory + "/KorrinEEEEEE.part").c_str(), 65534, 65534), 0);
  }

  // Three files go: AAAAAA, its part, and the part of BBBBBB.
  EXPECT_EQ(RemoveAbandonedDownloads(directory, "Korrin"), 3);
  std::vector<std::string> expected = {"KorrinBBBBBB", "KorrinCCCCCC", "KorrinCCCCCC.part",
                                       "KorrinDDDDDD"};
  if (geteuid() == 0) expected.push_back("KorrinEEEEEE.part");
  // Inserting after the optional entry keeps the expected list in name order.
  expected.insert(expected.end(), {"KorrinFFFFFFF.part", "notes.txt", "other.part"});
  EXPECT_EQ(DirectoryEntries(directory), expected);
  close(running);
  // Once the lock is released, the CCCCCC pair counts as abandoned: 2 files removed.
  EXPECT_EQ(RemoveAbandonedDownloads(directory, "Korrin"), 2);
  // A directory that does not exist removes nothing and gives 0.
  EXPECT_EQ(RemoveAbandonedDownloads(directory + "/missing", "Korrin"), 0);
}

TEST_F(DownloadTest, FailuresGiveMinus100) {
  portal_->Configure(PortalBehaviour());
  const std::string base = portal_->BaseUrl();
  const std::string port = base.substr(base.rfind(':'));
  const struct {
    const char* name;
    std::string url;
    bool trustPortal;
  } cases[] = {
      {"untrusted certificate", FileUrl(), false},
      {"host name not in the certificate",
       "https://localhost" + port + "/downloadPublicFiles.ashx?file=" + kFileName +
           "&type=db_for_AC",
       true},
      {"plain http", "http://127.0.0.1" + port + "/downloadPublicFiles.ashx", true},
      {"other scheme", "file:///etc/hostname", true},
      {"page not found", base + "/nothing.ashx", true},
      {"file not found", base + "/downloadPublicFiles.ashx?file=Korrin_none&type=db_for_AC",
       true},
      {"nothing listening", "https://127.0.0.1:1/", true},
      {"not a URL", "::", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With no bundle, only the default authorities are trusted, and under them the portal's
    // certificate fails.
    options_.caBundle = c.trustPortal ? caBundle_.c_str() : nullptr;
    error_.clear();
    EXPECT_EQ(DownloadUrlToFile(c.url.c_str(), target_.c_str(), &options_), kDownloadFailed);
    EXPECT_FALSE(error_.empty());
    // The target was never created, and a failed download leaves no content at it.
    EXPECT_EQ(ReadFile(target_), "");
    std::unique_ptr<StorageIO> storage(StorageIO::Get(3));
    EXPECT_EQ(DownloadUrlToStorage(c.url.c_str(), storage.get(), &options_), kDownloadFailed);
  }
}

TEST_F(DownloadTest, MissingArgumentsGiveMinus100) {
  std::unique_ptr<StorageIO> storage(StorageIO::Get(3));
  // These calls leave out the options, so the default applies. Every null or empty URL or path
  // fails, and the target is never created.
  EXPECT_EQ(DownloadUrlToFile(nullptr, target_.c_str()), kDownloadFailed);
  EXPECT_EQ(DownloadUrlToFile(FileUrl().c_str(), nullptr), kDownloadFailed);
  EXPECT_EQ(DownloadUrlToFile("", target_.c_str()), kDownloadFailed);
  EXPECT_EQ(DownloadUrlToFile(FileUrl().c_str(), ""), kDownloadFailed);
  EXPECT_EQ(DownloadUrlToStorage(nullptr, storage.get()), kDownloadFailed);
  EXPECT_EQ(DownloadUrlToStorage(FileUrl().c_str(), nullptr), kDownloadFailed);
  EXPECT_FALSE(PathExists(target_));
}

TEST_F(DownloadTest, UnwritableFileGivesMinus100) {
  portal_->Configure(PortalBehaviour());
  // The parent directory of this path does not exist, so the file cannot be created.
  const std::string missingDir = target_ + ".d/file";
  EXPECT_EQ(DownloadUrlToFile(FileUrl().c_str(), missingDir.c_str(), &options_),
            kDownloadFailed);
  EXPECT_NE(error_.find("cannot create"), std::string::npos) << error_;
}

// A storage that keeps only part of each piece.
class ShortStorage : public StorageIO {
 public:
  int Open(const char*, int) override { return 0; }
  // Append reports one byte fewer than it was given, or -1 for a single byte, so every piece is
  // partly refused.
  long Append(const void*, long count) override { return count > 1 ? count - 1 : -1; }
  const char16_t* Text() override { return nullptr; }
  void ReleaseText(const char16_t*) override {}
  std::size_t Size() const override { return 0; }
};

TEST_F(DownloadTest, StorageThatRefusesBytesFailsTheTransfer) {
  portal_->Configure(PortalBehaviour());
  ShortStorage storage;
  EXPECT_EQ(DownloadUrlToStorage(FileUrl().c_str(), &storage, &options_), kDownloadFailed);
  EXPECT_NE(error_.find("storage"), std::string::npos) << error_;
}

// Across 50 calls, each name is unique, lies directly in the temporary directory and is the prefix
// plus six characters. Each file is regular, empty and carries only the owner's read and write
// bits.
TEST(TemporaryFileTest, NewPrivateFileWithAnUnguessableName) {
  std::set<std::string> paths;
  const std::string directory = TemporaryDirectory() + "/";
  for (int i = 0; i < 50; ++i) {
    const std::string path = CreateTemporaryFile("Korrin");
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(paths.insert(path).second) << "name used twice: " << path;
    ASSERT_EQ(path.compare(0, directory.size(), directory), 0) << path;
    EXPECT_EQ(path.substr(directory.size(), 6), "Korrin");
    // Six characters of prefix plus six more make 12 characters after the directory.
    EXPECT_EQ(path.size(), directory.size() + 12);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // The mask 07777 also covers the setuid, setgid and sticky bits, so 0600 excludes all of them.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_size, 0);
  }
  for (const std::string& path : paths) std::remove(path.c_str());
  // A prefix containing a slash, or a null prefix, gives an empty path instead of a file.
  EXPECT_EQ(CreateTemporaryFile("a/b"), "");
  EXPECT_EQ(CreateTemporaryFile(nullptr), "");
}

TEST(EscapeUrlComponentTest, KeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(EscapeUrlComponent("Az09-._~"), "Az09-._~");
  // Every reserved character and every byte of a UTF-8 sequence becomes upper-case hex, so the two
  // bytes of the umlaut become %C3%A4.
  EXPECT_EQ(EscapeUrlComponent(" +&=/?#%\xC3\xA4"), "%20%2B%26%3D%2F%3F%23%25%C3%A4");
  EXPECT_EQ(EscapeUrlComponent(""), "");
}

}  // namespace
}  // namespace korrin_test
