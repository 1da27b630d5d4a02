/*
 * Drives the compiler: each entry point gathers ProductRecords from files, in-memory texts or the
 * synthetic generator. CompileSet then checks the whole merged set and writes it only if the check
 * passes. A record is identified by its class plus its key cut to pdb_format::TrimmedLength, and
 * both duplicate detection and family member lookup use that identity. Error messages carry the
 * record's origin when it has one.
 */
#include "qpdc/ProductCompiler.h"

#include <map>
#include <utility>

#include "ProductDbLib/ProductDbFormat.h"
#include "UtilityLib/WholeFile.h"
#include "qpdc/DatabaseWriter.h"
#include "qpdc/SourceReader.h"
#include "qpdc/SyntheticProducts.h"

namespace qpdc {
namespace {

using RecordId = std::pair<std::string, std::string>;

RecordId IdOf(const std::string& recordClass, const std::string& key) {
  return {recordClass, key.substr(0, pdb_format::TrimmedLength(key.data(), key.size()))};
}

std::string Describe(const RecordId& id) { return "(" + id.first + "):" + id.second; }

// With origin "a.json:12", the problem "duplicate record (AHU):K1" becomes "a.json:12: duplicate
// record (AHU):K1".
std::string Located(const ProductRecord& record, const std::string& problem) {
  return record.origin.empty() ? problem : record.origin + ": " + problem;
}

bool CompileSet(const ProductSet& records, const std::string& outPath, std::string* error) {
  return CheckProductSet(records, error) && WriteProductDatabase(records, outPath, error);
}

// "data/x.json" gives "data", "/x.json" gives "/", and "x.json" gives "", which leaves relative
// model paths as written.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool CheckProductSet(const ProductSet& records, std::string* error) {
  std::map<RecordId, const ProductRecord*> byId;
  // All records are indexed first, so a family may name members that are defined later in the same
  // source or in a later one.
  for (const ProductRecord& record : records) {
    const RecordId id = IdOf(record.recordClass, record.key);
    auto inserted = byId.emplace(id, &record);
    if (!inserted.second) {
      // The map keeps the earlier record, so the message is placed at the second definition and
      // cites the first.
      const std::string& first = inserted.first->second->origin;
      *error = Located(record, "duplicate record " + Describe(id) +
                                   (first.empty() ? "" : " (first defined at " + first + ")"));
      return false;
    }
  }
  for (const ProductRecord& record : records) {
    for (const std::string& member : record.members) {
      // Members are looked up only within the family's own class.
      const RecordId id = IdOf(record.recordClass, member);
      if (byId.find(id) == byId.end()) {
        *error = Located(record, "member \"" + id.second + "\" of family " +
                                     Describe(IdOf(record.recordClass, record.key)) +
                                     " names no record");
        return false;
      }
    }
  }
  return true;
}

bool CompileProductSources(const std::vector<std::string>& files, const std::string& outPath,
                           std::string* error) {
  if (files.empty()) {
    *error = "no source files given";
    return false;
  }
  ProductSet records;
  // Records accumulate across files in the given order, and the set is checked only after every
  // file is read; the first failing file stops the compile.
  for (const std::string& file : files) {
    // A source is a regular file no larger than the database it makes may
    // be; a device or a pipe is refused before it is read.
    std::string text, problem;
    if (!ReadWholeRegularFile(file, static_cast<std::size_t>(pdb_format::kMaxFileSize), &text,
                              &problem)) {
      *error = file + ": the file " + problem;
      return false;
    }
    if (!ReadProductSource(file, text, DirectoryOf(file), &records, error)) return false;
  }
  return CompileSet(records, outPath, error);
}

bool CompileProductJsonTexts(const std::vector<SourceText>& sources, const std::string& outPath,
                             std::string* error) {
  ProductSet records;
  // Unlike CompileProductSources, this does not refuse an empty list; it gives an empty set, which
  // passes the check.
  for (const SourceText& source : sources) {
    if (!ReadProductSource(source.name, source.text, "", &records, error)) return false;
  }
  return CompileSet(records, outPath, error);
}

bool CompileProductJsonText(const std::string& name, const std::string& text,
                            const std::string& outPath, std::string* error) {
  return CompileProductJsonTexts({SourceText{name, text}}, outPath, error);
}

bool GenerateSyntheticDatabase(int families, const std::string& outPath, std::string* error) {
  // The count is range-checked here before any generation starts.
  if (families < 1 || families > kMaxSyntheticFamilies) {
    *error = "synthetic family count must be from 1 to " + std::to_string(kMaxSyntheticFamilies);
    return false;
  }
  return CompileSet(MakeSyntheticProducts(families), outPath, error);
}

}  // namespace qpdc
