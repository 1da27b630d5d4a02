// Ductwork system files for tests: the sample project's, and a copy of it
// without some of its systems (a project whose systems changed since a
// choice was made).
#ifndef KORRIN_TESTS_SUPPORT_DUCTWORKFIXTURE_H_
#define KORRIN_TESTS_SUPPORT_DUCTWORKFIXTURE_H_

#include <initializer_list>
#include <string>

#include "support/TestEnvironment.h"

namespace korrin_test {

inline std::string SampleProjectFile() {
  return std::string(KORRIN_SOURCE_DIR) + "/data/ductwork/sample-project.xml";
}

// Writes the sample project without the systems of these IDs into a fresh
// directory; returns its path.
inline std::string WriteSampleProjectWithout(std::initializer_list<int> ids) {
  std::string text = ReadFile(SampleProjectFile());
  for (int id : ids) {
    const std::size_t at = text.find("ID=\"" + std::to_string(id) + "\"");
    if (at == std::string::npos) continue;
    const std::size_t start = text.rfind('<', at);
    text.erase(start, text.find("/>", at) + 2 - start);
  }
  const std::string path = MakeTempDir("project") + "/changed-project.xml";
  WriteFile(path, text);
  return path;
}

}  // namespace korrin_test

#endif  // KORRIN_TESTS_SUPPORT_DUCTWORKFIXTURE_H_
