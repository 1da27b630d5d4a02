// Damaged, foreign and mismatched database files: TextAPI_Open must refuse
// each one with 0 and one error report that names the file, and never crash.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "UtilityLib/TextAPI.h"
#include "UtilityLib/TextDatabaseFormat.h"
#include "support/ReportCapture.h"
#include "support/TestEnvironment.h"
#include "textdb/TextDbTestSupport.h"

namespace {

namespace fmt = korrin_textdb;

// A fixed seed makes the bytes, and so each case, the same on every run.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xffu);
  return bytes;
}

// Recomputes every checksum of a crafted pair, so that only the deeper
// checks (versions, entries, texts) can catch what was changed.
void Reseal(std::string* data, std::string* index) {
  // The text checksum covers everything after the data header.
  fmt::StoreU32(
      data, fmt::kDataTextCrcOffset,
      fmt::Crc32(data->data() + fmt::kDataHeaderSize, data->size() - fmt::kDataHeaderSize));
  // Stored after the text checksum, so a header checksum that spans that field sees its new value.
  fmt::StoreU32(data, fmt::kDataHeaderCrcOffset,
                fmt::Crc32(data->data(), fmt::kDataHeaderCrcOffset));
  // The index records the data file's size and a checksum of the whole data file, so both are
  // taken over the data file as finished above.
  fmt::StoreU32(index, fmt::kIndexDataSizeOffset, static_cast<uint32_t>(data->size()));
  fmt::StoreU32(index, fmt::kIndexDataCrcOffset, fmt::Crc32(data->data(), data->size()));
  fmt::StoreU32(
      index, fmt::kIndexEntriesCrcOffset,
      fmt::Crc32(index->data() + fmt::kIndexHeaderSize, index->size() - fmt::kIndexHeaderSize));
  // The index header checksum comes last, after the entries checksum and the data fields it may
  // span.
  fmt::StoreU32(index, fmt::kIndexHeaderCrcOffset,
                fmt::Crc32(index->data(), fmt::kIndexHeaderCrcOffset));
}

// Offset of field byte within entry number entry of an index file.
size_t EntryByte(size_t entry, size_t field) {
  // Entry 1, field 2 is kIndexHeaderSize + kIndexEntrySize + 2. The cases below use field 0 for
  // the language, 2 for reserved bytes, 4 for the text number and 8 for the offset.
  return fmt::kIndexHeaderSize + entry * fmt::kIndexEntrySize + field;
}

class TextDatabaseDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a freshly compiled valid pair; data_ and index_ keep its bytes so that
    // copies can be damaged.
    good_ = korrin_test::CompileEnglishGermanFixture();
    ASSERT_FALSE(good_.data.empty());
    data_ = korrin_test::ReadFile(good_.data);
    index_ = korrin_test::ReadFile(good_.index);
    dir_ = korrin_test::MakeTempDir("textdb-damaged");
  }

  // Opens dataPath/indexPath and expects a refusal with exactly one error
  // that names blamed and contains expected.
  void ExpectRefused(const std::string& dataPath, const std::string& indexPath,
                     const std::string& blamed, const std::string& expected) {
    korrin_test::ReportCapture capture;
    int handle = TextAPI_Open(dataPath.c_str(), indexPath.c_str());
    EXPECT_EQ(handle, 0);
    if (handle > 0) TextAPI_Close(handle);
    // Fatal, so reports()[0] below is read only when exactly one error arrived.
    ASSERT_EQ(capture.ErrorCount(), 1u) << capture.Messages();
    const std::string& message = capture.reports()[0].message;
    // The path must appear in single quotes, which shows which of the two files was blamed.
    EXPECT_NE(message.find("'" + blamed + "'"), std::string::npos) << message;
    // An empty expected string is found at position 0, so such cases check only the blamed file.
    EXPECT_NE(message.find(expected), std::string::npos) << message;
  }

  // Writes the two byte strings as a pair and expects a refusal.
  void ExpectPairRefused(const std::string& data, const std::string& index, bool blameData,
                         const std::string& expected) {
    // Every case overwrites the same two files, and WriteFile truncates, so no bytes of an earlier
    // case remain.
    std::string dataPath = dir_ + "/T.db", indexPath = dir_ + "/T.ddq";
    korrin_test::WriteFile(dataPath, data);
    korrin_test::WriteFile(indexPath, index);
    ExpectRefused(dataPath, indexPath, blameData ? dataPath : indexPath, expected);
  }

  korrin_test::TextDbPaths good_;
  std::string data_, index_, dir_;
};

TEST_F(TextDatabaseDamageTest, TheIntactPairOpens) {
  korrin_test::ReportCapture capture;
  int handle = TextAPI_Open(good_.data.c_str(), good_.index.c_str());
  EXPECT_GT(handle, 0);
  TextAPI_Close(handle);
  EXPECT_TRUE(capture.reports().empty()) << capture.Messages();
}

TEST_F(TextDatabaseDamageTest, MissingForeignAndSwappedFilesAreRefused) {
  std::string missing = dir_ + "/missing.db";
  std::string other =
      korrin_test::CompileFixture({{"en.txt", "language = 1512\n1 = other\n"}}).data;
  // A missing file is blamed whether it is given as the data path or the index path.
  ExpectRefused(missing, good_.index, missing, "cannot be opened");
  ExpectRefused(good_.data, missing, missing, "cannot be opened");
  ExpectRefused(dir_, good_.index, dir_, "not a regular file");
  // Each file's magic is checked against the role it is given, so swapped or doubled paths are
  // named as the wrong kind of file.
  ExpectRefused(good_.index, good_.data, good_.index, "is an index file where the data file");
  ExpectRefused(good_.data, good_.data, good_.data, "is a data file where the index file");
  // A data file of another compile with this index.
  ExpectRefused(other, good_.index, good_.index, "does not belong to the data file");
}

TEST_F(TextDatabaseDamageTest, TruncatedAndRandomFilesAreRefused) {
  struct Case {
    const char* what;
    std::string data, index;
    bool blameData;
    std::string expected;
  };
  // The first 8 bytes of each magic, used to get random content past the magic check.
  std::string dataMagic(fmt::kDataMagic, 8), indexMagic(fmt::kIndexMagic, 8);
  // Random files of the right size must fail at the magic. With a correct magic the check that
  // rejects them is not fixed, so those two cases check only the blamed file.
  const std::vector<Case> cases = {
      {"empty data file", "", index_, true, "truncated"},
      {"empty index file", data_, "", false, "truncated"},
      {"data cut in its header", data_.substr(0, 10), index_, true, "truncated"},
      {"data lacks its last byte", data_.substr(0, data_.size() - 1), index_, true,
       "truncated or damaged"},
      {"data with a byte appended", data_ + "x", index_, true, "truncated or damaged"},
      {"index cut in its header", data_, index_.substr(0, fmt::kIndexHeaderSize - 1), false,
       "truncated"},
      {"index lacks its last byte", data_, index_.substr(0, index_.size() - 1), false,
       "truncated or damaged"},
      {"random data file", RandomBytes(data_.size(), 1), index_, true, "wrong magic"},
      {"random index file", data_, RandomBytes(index_.size(), 2), false, "wrong magic"},
      {"random data behind the magic", dataMagic + RandomBytes(500, 3), index_, true, ""},
      {"random index behind the magic", data_, indexMagic + RandomBytes(500, 4), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectPairRefused(c.data, c.index, c.blameData, c.expected);
  }
}

// Files with consistent checksums whose contents are wrong: what a faulty
// writer (or a crafted file) could produce.
TEST_F(TextDatabaseDamageTest, ConsistentButInvalidContentsAreRefused) {
  struct Case {
    const char* what;
    std::function<void(std::string* data, std::string* index)> change;
    bool blameData;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"newer data format",
       [](std::string* d, std::string*) { fmt::StoreU32(d, fmt::kDataVersionOffset, 2); }, true,
       "format version 2"},
      {"newer index format",
       [](std::string*, std::string* i) { fmt::StoreU32(i, fmt::kIndexVersionOffset, 2); }, false,
       "format version 2"},
      {"other entry size",
       [](std::string*, std::string* i) { fmt::StoreU32(i, fmt::kIndexEntrySizeOffset, 16); },
       false, "entries of 16 bytes"},
      {"entry count too high",
       [](std::string*, std::string* i) { fmt::StoreU32(i, fmt::kIndexCountOffset, 1000); }, false,
       "1000 entries"},
      {"offset outside the texts",
       [](std::string* d, std::string* i) {
         // An offset equal to the data size points one past the last byte.
         fmt::StoreU32(i, EntryByte(0, 8), static_cast<uint32_t>(d->size()));
       },
       false, "pointing outside the texts"},
      {"language outside 1500..1599",
       [](std::string*, std::string* i) { (*i)[EntryByte(0, 0)] = 0; }, false, "invalid entry 0"},
      {"reserved bytes not zero", [](std::string*, std::string* i) { (*i)[EntryByte(1, 2)] = 1; },
       false, "invalid entry 1"},
      {"text number zero",
       [](std::string*, std::string* i) { fmt::StoreU32(i, EntryByte(0, 4), 0); }, false,
       "invalid entry 0"},
      {"duplicate entry",
       [](std::string*, std::string* i) {
         // Overwrites entry 1 with entry 0's bytes, so the first two entries are equal.
         i->replace(EntryByte(1, 0), fmt::kIndexEntrySize, i->substr(EntryByte(0, 0), 12));
       },
       false, "duplicate entry 1"},
      {"entries out of order",
       [](std::string*, std::string* i) {
         // Swaps entries 0 and 1, so the first two entries break the required order.
         std::string first = i->substr(EntryByte(0, 0), 12);
         i->replace(EntryByte(0, 0), 12, i->substr(EntryByte(1, 0), 12));
         i->replace(EntryByte(1, 0), 12, first);
       },
       false, "out of order"},
      {"last text not terminated", [](std::string* d, std::string*) { d->back() = 'x'; }, true,
       "no terminating NUL"},
      {"text not UTF-8", [](std::string* d, std::string*) { (*d)[fmt::kDataHeaderSize] = '\xFF'; },
       true, "not valid UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets fresh copies, so changes never accumulate; resealing after the change keeps
    // every checksum valid, so only the named check can reject the pair.
    std::string data = data_, index = index_;
    c.change(&data, &index);
    Reseal(&data, &index);
    ExpectPairRefused(data, index, c.blameData, c.expected);
  }
}

// Every single damaged byte, in either file, is caught by a checksum.
TEST_F(TextDatabaseDamageTest, EveryFlippedByteIsDetected) {
  korrin_test::ReportCapture capture;
  std::string dataPath = dir_ + "/T.db", indexPath = dir_ + "/T.ddq";
  for (int file = 0; file < 2; ++file) {
    const std::string& original = file == 0 ? data_ : index_;
    // The other file is written intact once per pass, so the flipped byte is the only difference
    // from the good pair.
    korrin_test::WriteFile(file == 0 ? indexPath : dataPath, file == 0 ? index_ : data_);
    for (size_t i = 0; i < original.size(); ++i) {
      std::string damaged = original;
      // XOR with 0x10 always changes the byte, so every position of both files is tried damaged.
      damaged[i] = static_cast<char>(damaged[i] ^ 0x10);
      korrin_test::WriteFile(file == 0 ? dataPath : indexPath, damaged);
      // One capture serves every open; clearing it before each open makes the error count apply to
      // that attempt alone.
      capture.Clear();
      int handle = TextAPI_Open(dataPath.c_str(), indexPath.c_str());
      EXPECT_EQ(handle, 0) << (file == 0 ? "data" : "index") << " byte " << i;
      if (handle > 0) TextAPI_Close(handle);
      EXPECT_EQ(capture.ErrorCount(), 1u);
    }
  }
}

// Many random mutations (bytes changed, files cut): never a crash, never an
// accepted pair.
TEST_F(TextDatabaseDamageTest, RandomMutationsAreRefused) {
  korrin_test::ReportCapture capture;
  // A fixed seed makes the 300 rounds reproducible.
  std::mt19937 random(20200601);
  std::string dataPath = dir_ + "/T.db", indexPath = dir_ + "/T.ddq";
  for (int round = 0; round < 300; ++round) {
    std::string data = data_, index = index_;
    // Odd rounds damage the data file, even rounds the index.
    std::string& target = round % 2 ? data : index;
    // Between 1 and 8 bytes are overwritten at random positions.
    int changes = 1 + static_cast<int>(random() % 8);
    for (int k = 0; k < changes; ++k) {
      target[random() % target.size()] = static_cast<char>(random() & 0xffu);
    }
    // Every fifth round also cuts the file to a random shorter length, possibly zero.
    if (round % 5 == 0) target.resize(random() % target.size());
    // A random byte can equal the one it replaced, and an intact pair would open, so such rounds
    // are skipped.
    if (data == data_ && index == index_) continue;
    korrin_test::WriteFile(dataPath, data);
    korrin_test::WriteFile(indexPath, index);
    int handle = TextAPI_Open(dataPath.c_str(), indexPath.c_str());
    EXPECT_EQ(handle, 0) << "round " << round;
    if (handle > 0) TextAPI_Close(handle);
  }
}

TEST(TextDatabaseOpen, NullOrEmptyPathsAreRefused) {
  korrin_test::ReportCapture capture;
  EXPECT_EQ(TextAPI_Open(nullptr, "x.ddq"), 0);
  EXPECT_EQ(TextAPI_Open("x.db", nullptr), 0);
  EXPECT_EQ(TextAPI_Open("", ""), 0);
  // Each refused open reports one error: three opens, three errors.
  EXPECT_EQ(capture.ErrorCount(), 3u);
}

}  // namespace
