/*
 * Keeps the report templates: the built-in texts, overrides read line by line from a message file,
 * and a formatter that substitutes string arguments by hand rather than through printf. An
 * override is accepted only when its placeholder sequence equals the built-in one. Format only
 * reads texts_, so overrides apply to the calls made after Load.
 */
#include "ProductDbLib/ProductMessages.h"

#include <fstream>

namespace pdb_messages {
namespace {

// Index 0 is a filler, so each MessageId indexes this array directly. The order must follow the
// enum.
const char* const kBuiltIn[kMessageCount] = {
    "",
    "Cannot open product database %s: %s",
    "%s is not a product database: %s",
    "Product database %s is damaged: %s",
    "Too many product databases open (%d); %s not opened",
    "Record ((%s):%s) not found!",
    "Invalid product database handle %d in %s",
    "Invalid record for product database %d in %s",
};

// Message files are small; anything longer is not one.
constexpr std::streamoff kMaxFileSize = 64 * 1024;

}  // namespace

// For example, "%s is %d%%" gives "sd". A '%' at the very end, or before any letter other than s,
// d or %, makes the text invalid.
bool PlaceholderSequence(const std::string& text, std::string* sequence) {
  sequence->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 >= text.size()) return false;
    const char next = text[++i];
    if (next == 's' || next == 'd') {
      sequence->push_back(next);
    } else if (next != '%') {
      return false;
    }
  }
  return true;
}

MessageTable::MessageTable() : texts_(kBuiltIn, kBuiltIn + kMessageCount) {}

void MessageTable::Load(const char* path) {
  const std::string wanted = path == nullptr ? "" : path;
  // A repeated path returns at once; a null path counts as "". Any other path first restores the
  // built-ins, so overrides from an earlier file do not survive.
  if (wanted == loadedPath_) return;
  texts_.assign(kBuiltIn, kBuiltIn + kMessageCount);
  loadedPath_ = wanted;
  if (wanted.empty()) return;
  std::ifstream in(wanted, std::ios::binary);
  if (!in) return;
  in.seekg(0, std::ios::end);
  if (in.tellg() > kMaxFileSize) return;
  in.seekg(0, std::ios::beg);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t equals = line.find('=');
    // The number before '=' must have 1 to 4 characters. Four digits cannot overflow an int.
    if (equals == std::string::npos || equals == 0 || equals > 4) continue;
    int number = 0;
    bool digits = true;
    for (std::size_t i = 0; i < equals; ++i) {
      // Non-digits still feed the sum, but the flag then rejects the line.
      if (line[i] < '0' || line[i] > '9') digits = false;
      number = number * 10 + (line[i] - '0');
    }
    if (!digits || number <= 0 || number >= kMessageCount) continue;
    const std::string text = line.substr(equals + 1);
    std::string wantedSequence, givenSequence;
    // For example, number 5 needs the sequence "ss", so a replacement text with "%d" in it is
    // ignored.
    PlaceholderSequence(kBuiltIn[number], &wantedSequence);
    if (PlaceholderSequence(text, &givenSequence) && givenSequence == wantedSequence) {
      texts_[number] = text;
    }
  }
}

// A placeholder with no argument left adds nothing, and extra arguments are ignored. A lone
// trailing '%' is copied as it is.
std::string MessageTable::Format(MessageId id, const std::vector<std::string>& args) const {
  const std::string& text = texts_[id];
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      const char c = text[i + 1];
      if (c == '%') {
        out.push_back('%');
        ++i;
        continue;
      }
      if (c == 's' || c == 'd') {
        if (next < args.size()) out += args[next];
        ++next;
        ++i;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace pdb_messages
