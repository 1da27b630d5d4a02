// The text database interface: a process-wide table of open databases,
// addressed by positive handles. One mutex guards the table and the current
// language of each handle, so the functions may be called from any thread;
// the texts themselves are immutable once loaded, so a returned pointer can be
// read without the lock until its handle is closed.
#include "UtilityLib/TextAPI.h"

#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "UtilityLib/ReportAndBreak.h"
#include "UtilityLib/TextDatabase.h"

namespace {

const char kSource[] = "UtilityLib\\TextAPI";
const char kNoText[] = "";

struct OpenDatabase {
  std::unique_ptr<korrin_textdb::TextDatabase> database;
  int16_t language = kTextLanguageEnglish;
};

class HandleTable {
 public:
  static HandleTable& Instance() {
    static HandleTable table;
    return table;
  }

  int Add(std::unique_ptr<korrin_textdb::TextDatabase> database) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Handles are not reused soon after a close, so a stale handle does not
    // silently reach another database.
    while (next_ <= 0 || open_.count(next_) != 0) {
      next_ = next_ <= 0 || next_ == INT_MAX ? 1 : next_ + 1;
    }
    int handle = next_;
    next_ = handle == INT_MAX ? 1 : handle + 1;
    OpenDatabase& entry = open_[handle];
    entry.database = std::move(database);
    return handle;
  }

  bool Remove(int handle) {
    std::unique_ptr<korrin_textdb::TextDatabase> closing;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = open_.find(handle);
      if (it == open_.end()) return false;
      closing = std::move(it->second.database);
      open_.erase(it);
    }
    return true;  // the database is freed here, outside the lock
  }

  bool Contains(int handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_.count(handle) != 0;
  }

  // The text of number in the handle's language, else in English; null when
  // the handle is not open, kNoText when neither language has the number.
  const char* Text(int handle, int number) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = open_.find(handle);
    if (it == open_.end()) return nullptr;
    const korrin_textdb::TextDatabase& database = *it->second.database;
    const char* text = database.Find(it->second.language, number);
    if (text == nullptr && it->second.language != kTextLanguageEnglish) {
      text = database.Find(kTextLanguageEnglish, number);
    }
    return text != nullptr ? text : kNoText;
  }

  // Sets the language and stores the previous one in *previous.
  bool SetLanguage(int handle, int16_t language, int16_t* previous) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = open_.find(handle);
    if (it == open_.end()) return false;
    *previous = it->second.language;
    it->second.language = language;
    return true;
  }

 private:
  HandleTable() = default;

  std::mutex mutex_;
  std::map<int, OpenDatabase> open_;
  int next_ = 1;
};

std::string HandleText(int handle) { return "TextAPI handle " + std::to_string(handle); }

}  // namespace

int TextAPI_Open(const char* dataPath, const char* indexPath) {
  if (dataPath == nullptr || indexPath == nullptr || *dataPath == '\0' || *indexPath == '\0') {
    ReportError("Text database: the data file and the index file must both be named", kSource,
                __LINE__, "TextAPI_Open");
    return 0;
  }
  std::string problem;
  std::unique_ptr<korrin_textdb::TextDatabase> database =
      korrin_textdb::TextDatabase::Load(dataPath, indexPath, &problem);
  if (!database) {
    ReportError(problem, kSource, __LINE__, "TextAPI_Open");
    return 0;
  }
  return HandleTable::Instance().Add(std::move(database));
}

void TextAPI_Close(int handle) {
  // 0 is the "not opened" value that TextAPI_Open returns on failure;
  // closing it is a harmless no-op.
  if (handle != 0 && !HandleTable::Instance().Remove(handle)) {
    ReportWarning(HandleText(handle) + " is not open", kSource, __LINE__, "TextAPI_Close");
  }
}

void TextAPI_SetMode(int handle, int mode, int value) {
  // The modes of the interface change nothing in this implementation; only
  // a call on a handle that is not open is worth telling.
  (void)mode;
  (void)value;
  if (!HandleTable::Instance().Contains(handle)) {
    ReportWarning(HandleText(handle) + " is not open", kSource, __LINE__, "TextAPI_SetMode");
  }
}

const char* TextAPI_Str(int handle, int number) {
  const char* text = HandleTable::Instance().Text(handle, number);
  if (text == nullptr) {
    ReportWarning(HandleText(handle) + " is not open (text " + std::to_string(number) + ")",
                  kSource, __LINE__, "TextAPI_Str");
    return kNoText;
  }
  return text;
}

int16_t TextAPI_SetLanguage(int handle, int16_t language) {
  int16_t previous = 0;
  if (!HandleTable::Instance().SetLanguage(handle, language, &previous)) {
    ReportWarning(HandleText(handle) + " is not open", kSource, __LINE__, "TextAPI_SetLanguage");
    return 0;
  }
  return previous;
}
