/*
 * Parses JSON text into ordered_json and maps each object and array of the tree to the line of its
 * opening bracket. ScanBracketLines lists the bracket lines before parsing, and the parse callback
 * rejects duplicate member names. AssignLines then walks the finished tree in pre-order, giving
 * the n-th container the n-th listed line. Parse must run before LineOf, which looks nodes up by
 * their address inside root_.
 */
#include "qpdc/JsonLocator.h"

#include <set>

namespace qpdc {
namespace {

// Lines of every '{' and '[' outside strings, in textual order.
std::vector<int> ScanBracketLines(const std::string& text) {
  std::vector<int> lines;
  int line = 1;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    // Inside a string, a backslash skips the next character, so an escaped quote does not end the
    // string.
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character never ends the string (a raw newline is invalid anyway)
        if (i < text.size() && text[i] == '\n') ++line;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      lines.push_back(line);
    }
  }
  return lines;
}

// The part of a parse error text after nlohmann's "[json.exception...] parse
// error at line L, column C: " prefix.
std::string SyntaxProblem(const std::string& what) {
  const std::string marker = "column ";
  std::size_t pos = what.find(marker);
  if (pos != std::string::npos) {
    pos = what.find(": ", pos);
    if (pos != std::string::npos) return "JSON syntax error: " + what.substr(pos + 2);
  }
  pos = what.find("] ");
  return "JSON syntax error: " + (pos == std::string::npos ? what : what.substr(pos + 2));
}

}  // namespace

int LocatedJson::LineOfOffset(const std::string& text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  int line = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') ++line;
  }
  return line;
}

bool LocatedJson::Parse(const std::string& text, int* line, std::string* problem) {
  bracketLines_ = ScanBracketLines(text);
  lines_.clear();

  // The callback sees containers start in textual order, so it knows the
  // bracket (and line) of the object whose member names it checks.
  std::vector<std::set<std::string>> names;
  std::vector<std::size_t> objectIndex;
  // containers counts object and array starts in the same textual order as bracketLines_, so
  // objectIndex.back() indexes the bracket of the object whose keys are being read.
  std::size_t containers = 0;
  int duplicateLine = 0;
  std::string duplicateName;
  auto callback = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        names.emplace_back();
        objectIndex.push_back(containers++);
        break;
      case Json::parse_event_t::array_start:
        ++containers;
        break;
      case Json::parse_event_t::key:
        // Only the first duplicate is recorded. Parsing carries on, and that duplicate is reported
        // only once the syntax has passed.
        if (!names.empty() && !names.back().insert(parsed.get<std::string>()).second &&
            duplicateLine == 0) {
          const std::size_t index = objectIndex.back();
          duplicateLine = index < bracketLines_.size() ? bracketLines_[index] : 1;
          duplicateName = parsed.get<std::string>();
        }
        break;
      case Json::parse_event_t::object_end:
        if (!names.empty()) names.pop_back();
        if (!objectIndex.empty()) objectIndex.pop_back();
        break;
      default:
        break;
    }
    return true;
  };

  try {
    root_ = Json::parse(text, callback);
  } catch (const Json::parse_error& e) {
    *line = LineOfOffset(text, e.byte == 0 ? 0 : e.byte - 1);
    *problem = SyntaxProblem(e.what());
    return false;
  }
  if (duplicateLine != 0) {
    *line = duplicateLine;
    *problem = "member \"" + duplicateName + "\" given twice in one object";
    return false;
  }
  std::size_t next = 0;
  AssignLines(root_, &next);
  return true;
}

void LocatedJson::AssignLines(const Json& node, std::size_t* next) {
  if (!node.is_object() && !node.is_array()) return;
  // Scalars take no index, matching the pre-scan, which records only brackets. The bound check
  // stops a count mismatch from reading past the list.
  if (*next < bracketLines_.size()) lines_[&node] = bracketLines_[*next];
  ++*next;
  for (const Json& child : node) AssignLines(child, next);
}

// Nodes with no entry, such as scalars or nodes outside root_, get the fallback line.
int LocatedJson::LineOf(const Json& node, int fallback) const {
  auto it = lines_.find(&node);
  return it == lines_.end() ? fallback : it->second;
}

}  // namespace qpdc
