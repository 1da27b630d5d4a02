// Helpers of the text database tests: compiling small fixture databases in a
// private directory.
#ifndef KORRIN_TESTS_TEXTDB_TEXTDBTESTSUPPORT_H_
#define KORRIN_TESTS_TEXTDB_TEXTDBTESTSUPPORT_H_

#include <string>
#include <utility>
#include <vector>

namespace korrin_test {

// The two files of a compiled fixture.
struct TextDbPaths {
  std::string data;
  std::string index;
};

// Writes each (file name, contents) source into a fresh directory and
// compiles them with the compiler library; fails the current test (and
// returns empty paths) when the compiler reports a problem.
TextDbPaths CompileFixture(const std::vector<std::pair<std::string, std::string>>& sources);

// A small two-language fixture: English 1, 2, 3 and 100; German 1 and 2.
TextDbPaths CompileEnglishGermanFixture();

}  // namespace korrin_test

#endif  // KORRIN_TESTS_TEXTDB_TEXTDBTESTSUPPORT_H_
