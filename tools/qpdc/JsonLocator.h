// Parsing of a JSON source that keeps the line of every object and array,
// so that the compiler can name the line of whatever it rejects.
//
// nlohmann's DOM carries no positions. A pre-pass over the text records the
// line of every '{' and '[' outside strings in textual order; ordered_json
// keeps members in document order, so a pre-order walk of the DOM meets the
// containers in the same order, and the n-th container is the n-th bracket.
// Duplicate member names would break that pairing (the later value replaces
// the earlier one in place), so the parse rejects them.
#ifndef KORRIN_TOOLS_QPDC_JSONLOCATOR_H_
#define KORRIN_TOOLS_QPDC_JSONLOCATOR_H_

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace qpdc {

using Json = nlohmann::ordered_json;

class LocatedJson {
 public:
  // Parses text. On failure returns false with *line (1-based) and *problem
  // describing the syntax error or the duplicate member.
  bool Parse(const std::string& text, int* line, std::string* problem);

  const Json& root() const { return root_; }

  // Line of a container of the parsed tree; for any other node (a number, a
  // text) the line of the nearest container given as fallback.
  int LineOf(const Json& node, int fallback) const;

  // Line (1-based) of a byte offset of text.
  static int LineOfOffset(const std::string& text, std::size_t offset);

 private:
  void AssignLines(const Json& node, std::size_t* next);

  Json root_;
  std::vector<int> bracketLines_;
  std::unordered_map<const Json*, int> lines_;
};

}  // namespace qpdc

#endif  // KORRIN_TOOLS_QPDC_JSONLOCATOR_H_
