// The report texts of ProductDbLib. Built-in texts can be replaced by a
// message file (Orvoqpd.ddq): lines "NUMBER=TEXT", '#' starts a comment line.
// A replacement must hold the same placeholders (%s, %d) in the same order
// as the built-in text, otherwise the built-in text stays: the file is data,
// never a format string.
#ifndef KORRIN_PRODUCTDBLIB_PRODUCTMESSAGES_H_
#define KORRIN_PRODUCTDBLIB_PRODUCTMESSAGES_H_

#include <string>
#include <vector>

namespace pdb_messages {

enum MessageId {
  kCannotOpen = 1,      // path, reason
  kNotProductDatabase,  // path, reason
  kDamaged,             // path, reason
  kTooManyOpen,         // limit, path
  kRecordNotFound,      // class, key
  kBadHandle,           // handle, function
  kBadRecord,           // handle, function
  kMessageCount
};

class MessageTable {
 public:
  MessageTable();

  // Reads the message file at path (null or missing: built-in texts only).
  // Reading the same path again does nothing.
  void Load(const char* path);

  // The text of id with its placeholders replaced by args in order.
  std::string Format(MessageId id, const std::vector<std::string>& args) const;

  // The template in force for id.
  const std::string& Template(MessageId id) const { return texts_[id]; }

 private:
  std::vector<std::string> texts_;
  std::string loadedPath_;
};

// The placeholder sequence of a template ("sd" for "%s ... %d"), or false when
// it holds a '%' that is neither %s, %d nor %%.
bool PlaceholderSequence(const std::string& text, std::string* sequence);

}  // namespace pdb_messages

#endif  // KORRIN_PRODUCTDBLIB_PRODUCTMESSAGES_H_
