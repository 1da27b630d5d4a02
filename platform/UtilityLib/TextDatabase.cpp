/*
 * Loads a text database's data file and index file whole into memory, refuses the pair unless
 * every header, checksum, size, entry and text checks out, then answers lookups by binary search.
 * Load reads both files and runs CheckData before ReadIndex, because ReadIndex relies on the
 * header size and final NUL that CheckData verified. After a successful load neither data_ nor
 * entries_ changes, so pointers from Find stay valid for the object's life.
 */
#include "UtilityLib/TextDatabase.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "UtilityLib/TextDatabaseFormat.h"
#include "UtilityLib/WholeFile.h"

namespace korrin_textdb {
namespace {

const unsigned char* Bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// False for a file shorter than the magic, so the memcmp never reads past its end.
bool HasMagic(const std::string& file, const char (&magic)[8]) {
  return file.size() >= sizeof(magic) && std::memcmp(file.data(), magic, sizeof(magic)) == 0;
}

// Fills *problem with "<path> <what>" and returns false, to keep the checks
// below one line each.
bool Fail(const std::string& path, const std::string& what, std::string* problem) {
  *problem = "Text database file '" + path + "' " + what;
  return false;
}

}  // namespace

std::unique_ptr<TextDatabase> TextDatabase::Load(const std::string& dataPath,
                                                 const std::string& indexPath,
                                                 std::string* problem) {
  // Created first so the data file is read straight into data_, which CheckData and ReadIndex then
  // inspect in place.
  std::unique_ptr<TextDatabase> database(new TextDatabase());
  std::string index, reason;
  if (!ReadWholeRegularFile(dataPath, kMaxFileSize, &database->data_, &reason)) {
    Fail(dataPath, reason, problem);
    return nullptr;
  }
  if (!ReadWholeRegularFile(indexPath, kMaxFileSize, &index, &reason)) {
    Fail(indexPath, reason, problem);
    return nullptr;
  }
  // Order matters: ReadIndex indexes into data_ past its header and runs strlen on its texts,
  // which stays inside the texts only once CheckData has confirmed the header size and the
  // terminating NUL.
  if (!database->CheckData(dataPath, problem) ||
      !database->ReadIndex(indexPath, dataPath, index, problem)) {
    return nullptr;
  }
  return database;
}

bool TextDatabase::CheckData(const std::string& path, std::string* problem) const {
  const std::string& file = data_;
  if (file.size() < kDataHeaderSize) {
    return Fail(path,
                "is truncated: " + std::to_string(file.size()) +
                    " bytes, shorter than the data file header (" +
                    std::to_string(kDataHeaderSize) + " bytes)",
                problem);
  }
  // A data file given where the index belongs, or the reverse, is named as such, so swapped
  // arguments get a clear message.
  if (!HasMagic(file, kDataMagic)) {
    return Fail(path,
                HasMagic(file, kIndexMagic) ? "is an index file where the data file was expected"
                                            : "is not a text database data file (wrong magic)",
                problem);
  }
  const unsigned char* p = Bytes(file);
  uint32_t version = ReadU32(p + kDataVersionOffset);
  if (version != kFormatVersion) {
    return Fail(path,
                "has format version " + std::to_string(version) + "; this library reads version " +
                    std::to_string(kFormatVersion),
                problem);
  }
  // The header CRC covers the 20 bytes before its own field.
  if (ReadU32(p + kDataHeaderCrcOffset) != Crc32(p, kDataHeaderCrcOffset)) {
    return Fail(path, "has a damaged header (checksum mismatch)", problem);
  }
  uint32_t textBytes = ReadU32(p + kDataTextBytesOffset);
  // The subtraction cannot wrap because the size check above passed; an announced size that
  // differs means bytes are missing or extra.
  if (textBytes != file.size() - kDataHeaderSize) {
    return Fail(path,
                "is truncated or damaged: its header announces " + std::to_string(textBytes) +
                    " bytes of texts, the file holds " +
                    std::to_string(file.size() - kDataHeaderSize),
                problem);
  }
  if (ReadU32(p + kDataTextCrcOffset) != Crc32(p + kDataHeaderSize, textBytes)) {
    return Fail(path, "has damaged texts (checksum mismatch)", problem);
  }
  // A final NUL guarantees that strlen on any text starting inside the texts stops within them.
  if (textBytes > 0 && file.back() != '\0') {
    return Fail(path, "ends inside a text (no terminating NUL)", problem);
  }
  return true;
}

bool TextDatabase::ReadIndex(const std::string& path, const std::string& dataPath,
                             const std::string& index, std::string* problem) {
  if (index.size() < kIndexHeaderSize) {
    return Fail(path,
                "is truncated: " + std::to_string(index.size()) +
                    " bytes, shorter than the index file header (" +
                    std::to_string(kIndexHeaderSize) + " bytes)",
                problem);
  }
  if (!HasMagic(index, kIndexMagic)) {
    return Fail(path,
                HasMagic(index, kDataMagic) ? "is a data file where the index file was expected"
                                            : "is not a text database index file (wrong magic)",
                problem);
  }
  const unsigned char* p = Bytes(index);
  uint32_t version = ReadU32(p + kIndexVersionOffset);
  if (version != kFormatVersion) {
    return Fail(path,
                "has format version " + std::to_string(version) + "; this library reads version " +
                    std::to_string(kFormatVersion),
                problem);
  }
  if (ReadU32(p + kIndexHeaderCrcOffset) != Crc32(p, kIndexHeaderCrcOffset)) {
    return Fail(path, "has a damaged header (checksum mismatch)", problem);
  }
  uint32_t entrySize = ReadU32(p + kIndexEntrySizeOffset);
  if (entrySize != kIndexEntrySize) {
    return Fail(path,
                "has entries of " + std::to_string(entrySize) + " bytes; expected " +
                    std::to_string(kIndexEntrySize),
                problem);
  }
  // Held in 64 bits so that count * 12 cannot wrap: a count of 0x40000000 would give 0 in 32 bits
  // and pass against an empty entry area.
  uint64_t count = ReadU32(p + kIndexCountOffset);
  if (count * kIndexEntrySize != index.size() - kIndexHeaderSize) {
    return Fail(path,
                "is truncated or damaged: its header announces " + std::to_string(count) +
                    " entries, the file holds " + std::to_string(index.size() - kIndexHeaderSize) +
                    " bytes of entries",
                problem);
  }
  const unsigned char* entries = p + kIndexHeaderSize;
  size_t entryBytes = index.size() - kIndexHeaderSize;
  if (ReadU32(p + kIndexEntriesCrcOffset) != Crc32(entries, entryBytes)) {
    return Fail(path, "has damaged entries (checksum mismatch)", problem);
  }
  // Compared against the whole data file, header included, so a data file changed after the index
  // was compiled is caught here.
  if (ReadU32(p + kIndexDataSizeOffset) != data_.size() ||
      ReadU32(p + kIndexDataCrcOffset) != Crc32(data_.data(), data_.size())) {
    return Fail(path,
                "does not belong to the data file '" + dataPath +
                    "': the two come from different compiles or the data file was changed",
                problem);
  }

  const char* texts = data_.data() + kDataHeaderSize;
  size_t textBytes = data_.size() - kDataHeaderSize;
  entries_.reserve(static_cast<size_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* e = entries + i * kIndexEntrySize;
    Entry entry{ReadU16(e), ReadU32(e + 4), ReadU32(e + 8)};
    auto where = [&]() {
      return "entry " + std::to_string(i) + " (language " + std::to_string(entry.language) +
             ", number " + std::to_string(entry.number) + ")";
    };
    // The reserved half-word must be zero and number 0 is refused, matching Find's rejection of
    // non-positive numbers.
    if (entry.language < kFirstLanguage || entry.language > kLastLanguage || ReadU16(e + 2) != 0 ||
        entry.number == 0 || entry.number > kMaxTextNumber) {
      return Fail(path, "has an invalid " + where(), problem);
    }
    // Because CheckData saw a NUL as the last text byte, an offset below textBytes always leads to
    // a terminated string; with no text bytes at all, every entry fails here.
    if (entry.offset >= textBytes) {
      return Fail(path, "has " + where() + " pointing outside the texts", problem);
    }
    const char* text = texts + entry.offset;
    // Only the bytes up to the first NUL are checked, which is exactly the string Find hands out;
    // an empty text passes.
    if (!IsValidUtf8(text, std::strlen(text))) {
      return Fail(dataPath,
                  "has a text that is not valid UTF-8 (offset " + std::to_string(entry.offset) +
                      ", " + where() + " of the index)",
                  problem);
    }
    // Comparing each entry with its predecessor is enough: equal or falling pairs are refused, so
    // the whole array is strictly ascending, as the binary search in Find requires.
    if (!entries_.empty()) {
      const Entry& last = entries_.back();
      if (last.language == entry.language && last.number == entry.number) {
        return Fail(path, "has a duplicate " + where(), problem);
      }
      if (std::make_pair(last.language, last.number) >
          std::make_pair(entry.language, entry.number)) {
        return Fail(path, "has " + where() + " out of order", problem);
      }
    }
    entries_.push_back(entry);
  }
  return true;
}

const char* TextDatabase::Find(int language, int number) const {
  // Stored numbers run from 1 to 0x7fffffff, so a non-positive number has no text and the cast
  // below is lossless.
  if (number <= 0) return nullptr;
  uint32_t wanted = static_cast<uint32_t>(number);
  // lower_bound yields the first entry not below (language, wanted); for example (1512, 7) in an
  // array holding (1512, 5), (1512, 9) lands on 9, so the equality test after it decides a miss.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), std::make_pair(language, wanted),
                             [](const Entry& e, const std::pair<int, uint32_t>& key) {
                               return std::make_pair(e.language, e.number) < key;
                             });
  if (it == entries_.end() || it->language != language || it->number != wanted) return nullptr;
  return data_.data() + kDataHeaderSize + it->offset;
}

}  // namespace korrin_textdb
