// The examples of the command-line manual (docs/command-line.md): fenced
// blocks that start with "$ Korrin COMMAND", which must be the program's
// real output.
#ifndef KORRIN_TESTS_FRONTEND_MANUALEXAMPLES_H_
#define KORRIN_TESTS_FRONTEND_MANUALEXAMPLES_H_

#include <string>
#include <vector>

namespace korrin_test {

// Splits a shell command line: blanks separate words, double quotes group
// them.
std::vector<std::string> ShellWords(const std::string& line);

// The sample project of the repository, which the manual names from the
// repository's top folder.
std::string SampleProject();

// One example: the command line after "$ Korrin" (continuation lines
// joined, the sample project's path made absolute) and the text shown
// below it.
struct ManualExample {
  std::vector<std::string> arguments;
  std::string shown;
};

// Output as the manual shows it: the program directory as /opt/korrin/bin
// and the sample project by its path in the repository.
std::string AsShownInTheManual(std::string output);

// The manual's examples of the subcommand ("atd"), in order.
std::vector<ManualExample> ManualExamples(const std::string& command);

}  // namespace korrin_test

#endif  // KORRIN_TESTS_FRONTEND_MANUALEXAMPLES_H_
