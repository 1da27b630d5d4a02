/*
 * Compiles parsed language sources into two byte images and writes them to disk.
 * CompileTextDatabase reads every source. BuildTextDatabase checks languages and duplicates across
 * all sources, then lays out the data file (deduplicated NUL-terminated texts) and the index file
 * (fixed-size entries ordered by language, then number). WriteTextDatabase puts each image in
 * place through a PendingFile. The index header carries the data file's size and CRC, so the data
 * image must be built first.
 */
#include "textdb/TextDbCompiler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

#include "UtilityLib/TextDatabaseFormat.h"

namespace korrin_textdb {
namespace {

// Where a text was defined, for the report of a duplicate.
struct Definition {
  // Both pointers refer into the sources passed to BuildTextDatabase and are used only during that
  // call.
  const SourceText* text;
  const LanguageSource* source;
};

using EntryKey = std::pair<int, uint32_t>;  // language, number

// The header CRC covers the first kDataHeaderCrcOffset bytes appended before it, so it is computed
// after the other header fields and before the texts are added.
std::string BuildDataFile(const std::string& texts) {
  std::string data(kDataMagic, sizeof(kDataMagic));
  AppendU32(&data, kFormatVersion);
  AppendU32(&data, static_cast<uint32_t>(texts.size()));
  AppendU32(&data, Crc32(texts.data(), texts.size()));
  AppendU32(&data, Crc32(data.data(), kDataHeaderCrcOffset));
  data += texts;
  return data;
}

// Each entry built in BuildTextDatabase is 2 + 2 + 4 + 4 = 12 bytes and count is the number of
// entries; the header CRC again comes last, over the fields before it.
std::string BuildIndexFile(const std::string& entries, uint32_t count, const std::string& data) {
  std::string index(kIndexMagic, sizeof(kIndexMagic));
  AppendU32(&index, kFormatVersion);
  AppendU32(&index, count);
  AppendU32(&index, static_cast<uint32_t>(kIndexEntrySize));
  AppendU32(&index, static_cast<uint32_t>(data.size()));
  AppendU32(&index, Crc32(data.data(), data.size()));
  AppendU32(&index, Crc32(entries.data(), entries.size()));
  AppendU32(&index, Crc32(index.data(), kIndexHeaderCrcOffset));
  index += entries;
  return index;
}

// A temporary file beside a target, removed again unless committed.
class PendingFile {
 public:
  explicit PendingFile(const std::string& target) : target_(target) {}
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  // A Write that failed after mkstemp, or one never committed, leaves temporary_ set, so the file
  // is removed here.
  ~PendingFile() {
    if (!temporary_.empty()) unlink(temporary_.c_str());
  }

  // Writes bytes to a new temporary file and flushes it to disk.
  bool Write(const std::string& bytes, std::string* problem) {
    // The temporary sits beside the target so the later rename stays within one file system.
    std::string pattern = target_ + ".tmp-XXXXXX";
    int fd = mkstemp(&pattern[0]);
    if (fd < 0) {
      *problem = target_ + ": cannot create a temporary file: " + std::strerror(errno);
      return false;
    }
    temporary_ = pattern;
    // mkstemp makes the file private; the database is meant to be readable.
    bool ok = fchmod(fd, 0644) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
      ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      // Interrupted writes are retried; a write of zero bytes counts as failure, so the loop
      // cannot spin forever.
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    // errno is saved before close so a successful close cannot hide why writing or fsync failed; a
    // failing close is reported only when nothing failed before it.
    int savedErrno = errno;
    if (close(fd) != 0 && ok) {
      ok = false;
      savedErrno = errno;
    }
    if (!ok) *problem = target_ + ": cannot write: " + std::strerror(savedErrno);
    return ok;
  }

  // Needs a successful Write first; clearing temporary_ afterwards keeps the destructor from
  // deleting anything.
  bool Commit(std::string* problem) {
    if (rename(temporary_.c_str(), target_.c_str()) != 0) {
      *problem = target_ + ": cannot replace: " + std::strerror(errno);
      return false;
    }
    temporary_.clear();
    return true;
  }

 private:
  const std::string target_;
  std::string temporary_;
};

}  // namespace

// The first pass collects every (language, number) pair and reports all bad languages and all
// duplicates before stopping; emplace keeps the first definition, so each report points back to it
// in source order.
bool BuildTextDatabase(const std::vector<LanguageSource>& sources, TextDatabaseImage* image,
                       std::vector<std::string>* errors) {
  std::map<EntryKey, Definition> entries;  // sorted as the index wants them
  bool ok = true;
  for (const LanguageSource& source : sources) {
    if (source.language < kFirstLanguage || source.language > kLastLanguage) {
      errors->push_back(source.file + ":" + std::to_string(source.languageLine) + ": language " +
                        std::to_string(source.language) + " outside 1500..1599");
      ok = false;
      continue;
    }
    for (const SourceText& text : source.texts) {
      auto inserted =
          entries.emplace(EntryKey(source.language, text.number), Definition{&text, &source});
      if (!inserted.second) {
        const Definition& first = inserted.first->second;
        errors->push_back(source.file + ":" + std::to_string(text.line) +
                          ": duplicate text number " + std::to_string(text.number) +
                          " in language " + std::to_string(source.language) + " (first at " +
                          first.source->file + ":" + std::to_string(first.text->line) + ")");
        ok = false;
      }
    }
  }
  if (!ok) return false;

  std::string texts;
  std::string index;
  // Equal texts share an offset: with "Yes", "No", "Yes" the texts hold "Yes\0No\0" and the third
  // entry reuses offset 0.
  std::unordered_map<std::string, uint32_t> offsetOfText;  // stores equal texts once
  for (const auto& entry : entries) {
    const std::string& text = entry.second.text->text;
    auto found = offsetOfText.find(text);
    uint32_t offset = 0;
    if (found != offsetOfText.end()) {
      offset = found->second;
    } else {
      // The +1 counts the terminating NUL; checking before appending keeps the texts plus the
      // header within kMaxFileSize.
      if (texts.size() + text.size() + 1 > kMaxFileSize - kDataHeaderSize) {
        errors->push_back("the texts exceed the data file's limit of " +
                          std::to_string(kMaxFileSize) + " bytes");
        return false;
      }
      offset = static_cast<uint32_t>(texts.size());
      offsetOfText.emplace(text, offset);
      texts += text;
      texts.push_back('\0');
    }
    // The language fits 16 bits because it passed the range check above; the next 16 bits are
    // written as zero.
    AppendU16(&index, static_cast<uint16_t>(entry.first.first));
    AppendU16(&index, 0);
    AppendU32(&index, entry.first.second);
    AppendU32(&index, offset);
  }
  if (index.size() > kMaxFileSize - kIndexHeaderSize) {
    errors->push_back("too many texts for the index file's limit of " +
                      std::to_string(kMaxFileSize) + " bytes");
    return false;
  }
  image->data = BuildDataFile(texts);
  image->index = BuildIndexFile(index, static_cast<uint32_t>(entries.size()), image->data);
  return true;
}

bool WriteTextDatabase(const TextDatabaseImage& image, const std::string& dataPath,
                       const std::string& indexPath, std::vector<std::string>* errors) {
  // With equal paths the second rename would replace the first file.
  if (dataPath == indexPath) {
    errors->push_back(dataPath + ": the data file and the index file must differ");
    return false;
  }
  PendingFile data(dataPath);
  PendingFile index(indexPath);
  std::string problem;
  // The data file is renamed first: a reader that meets the new data file
  // with the old index refuses the pair (the index records the data's
  // checksum) instead of showing wrong texts.
  if (!data.Write(image.data, &problem) || !index.Write(image.index, &problem) ||
      !data.Commit(&problem) || !index.Commit(&problem)) {
    errors->push_back(problem);
    return false;
  }
  return true;
}

// ReadTextSource is called before ok is tested, so every source is read and all problems are
// reported, but any failure stops before building.
bool CompileTextDatabase(const std::vector<std::string>& sourcePaths, const std::string& dataPath,
                         const std::string& indexPath, std::vector<std::string>* errors) {
  std::vector<LanguageSource> sources(sourcePaths.size());
  bool ok = true;
  for (size_t i = 0; i < sourcePaths.size(); ++i) {
    ok = ReadTextSource(sourcePaths[i], &sources[i], errors) && ok;
  }
  if (!ok) return false;
  TextDatabaseImage image;
  return BuildTextDatabase(sources, &image, errors) &&
         WriteTextDatabase(image, dataPath, indexPath, errors);
}

}  // namespace korrin_textdb
