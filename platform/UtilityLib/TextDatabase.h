// One opened text database: the data file and the index file loaded into
// memory and checked completely, so that every later lookup is a search in
// a sorted array and every text pointer is a terminated UTF-8 string inside
// the loaded data. Private to UtilityLib; TextAPI.cpp owns the handles.
#ifndef KORRIN_UTILITYLIB_TEXTDATABASE_H_
#define KORRIN_UTILITYLIB_TEXTDATABASE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korrin_textdb {

class TextDatabase {
 public:
  // Loads and validates the pair. On failure returns null and sets *problem
  // to one sentence naming the file and what is wrong with it.
  static std::unique_ptr<TextDatabase> Load(const std::string& dataPath,
                                            const std::string& indexPath, std::string* problem);

  TextDatabase(const TextDatabase&) = delete;
  TextDatabase& operator=(const TextDatabase&) = delete;

  // The text of number in language, or null when there is none. The pointer
  // lives as long as this object.
  const char* Find(int language, int number) const;

  size_t EntryCount() const { return entries_.size(); }

 private:
  struct Entry {
    int language;
    uint32_t number;
    uint32_t offset;  // from the first text byte of data_
  };

  TextDatabase() = default;
  bool CheckData(const std::string& path, std::string* problem) const;
  bool ReadIndex(const std::string& path, const std::string& dataPath, const std::string& index,
                 std::string* problem);

  std::string data_;            // the whole data file; texts follow its header
  std::vector<Entry> entries_;  // strictly ascending by (language, number)
};

}  // namespace korrin_textdb

#endif  // KORRIN_UTILITYLIB_TEXTDATABASE_H_
