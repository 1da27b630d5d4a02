/*
 * Reads the command-line manual and turns each fenced block whose first line is "$ Korrin COMMAND
 * ..." into the arguments to run and the text the block shows. ShellWords splits the joined
 * command line. SampleProject gives the absolute path that replaces the manual's relative
 * sample-project path among the arguments. AsShownInTheManual maps a run's real output back to the
 * manual's paths, so that it can be compared with the shown text.
 */
#include "frontend/ManualExamples.h"

#include <sstream>

#include "support/TestEnvironment.h"

namespace korrin_test {

// A word counts once it has a quote or a character, so "" gives an empty word while runs of blanks
// give none: a "b c" "" splits into {a, b c, empty}; quotes are dropped and there is no escaping.
std::vector<std::string> ShellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  bool any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

std::string SampleProject() {
  return std::string(KORRIN_SOURCE_DIR) + "/data/ductwork/sample-project.xml";
}

std::string AsShownInTheManual(std::string output) {
  const std::pair<std::string, std::string> replacements[] = {
      {ProgramDir(), "/opt/korrin/bin"},
      {SampleProject(), "data/ductwork/sample-project.xml"},
  };
  for (const auto& replacement : replacements) {
    for (std::size_t at = output.find(replacement.first); at != std::string::npos;
         at = output.find(replacement.first, at + replacement.second.size())) {
      output.replace(at, replacement.first.size(), replacement.second);
    }
  }
  return output;
}

std::vector<ManualExample> ManualExamples(const std::string& command) {
  std::istringstream in(ReadFile(std::string(KORRIN_SOURCE_DIR) + "/docs/command-line.md"));
  const std::string start = "$ Korrin " + command + " ";
  std::vector<ManualExample> examples;
  std::string line;
  while (std::getline(in, line)) {
    if (line != "```") continue;
    // The trailing space in start means only blocks with arguments after the command are taken;
    // other blocks are skipped.
    if (!std::getline(in, line) || line.compare(0, start.size(), start) != 0) continue;
    // Drops "$ " and keeps "Korrin", which becomes the first word and is erased below.
    std::string commandLine = line.substr(2);
    // The backslash is removed and the next line appended as it is, so the blank before the
    // backslash is what separates the words.
    while (!commandLine.empty() && commandLine.back() == '\\' && std::getline(in, line)) {
      commandLine.pop_back();
      commandLine += line;
    }
    ManualExample example;
    example.arguments = ShellWords(commandLine);
    example.arguments.erase(example.arguments.begin());  // the program
    for (std::string& argument : example.arguments) {
      if (argument == "data/ductwork/sample-project.xml") argument = SampleProject();
    }
    while (std::getline(in, line) && line != "```") example.shown += line + "\n";
    examples.push_back(example);
  }
  return examples;
}

}  // namespace korrin_test
