/*
 * Converts between a list of arguments and one command-line string, using the Windows rules for
 * quotes and backslashes. JoinCommandLine quotes only the arguments that need it, and doubles
 * backslashes only where they come before a quote. SplitCommandLine undoes this by tracking
 * whether it is inside quotes and by counting each run of backslashes.
 */
#include "win32/CommandLine.h"

namespace {

// An empty argument must be quoted, or it would vanish between the separators.
bool NeedsQuotes(const std::string& argument) {
  if (argument.empty()) return true;
  return argument.find_first_of(" \t\n\v\"") != std::string::npos;
}

}  // namespace

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    if (!NeedsQuotes(argument)) {
      line += argument;
      continue;
    }
    line += '"';
    size_t backslashes = 0;
    for (char c : argument) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      if (c == '"') {
        // A run of backslashes before a quote is doubled, plus one more to make the quote literal:
        // a\"b becomes "a\\\"b", which splits back to a\"b.
        line.append(backslashes * 2 + 1, '\\');
      } else {
        line.append(backslashes, '\\');
      }
      backslashes = 0;
      line += c;
    }
    line.append(backslashes * 2, '\\');
    line += '"';
  }
  return line;
}

std::vector<std::string> SplitCommandLine(const char* commandLine) {
  std::vector<std::string> arguments;
  if (commandLine == nullptr) return arguments;
  const char* p = commandLine;
  while (true) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v') ++p;
    if (*p == 0) break;
    std::string argument;
    bool quoted = false;
    while (*p != 0) {
      if (!quoted && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v')) break;
      if (*p == '\\') {
        size_t backslashes = 0;
        while (*p == '\\') {
          ++backslashes;
          ++p;
        }
        if (*p == '"') {
          // Three backslashes and a quote give one backslash and a literal quote; two give one
          // backslash, and the quote then toggles quoting.
          argument.append(backslashes / 2, '\\');
          if (backslashes % 2 == 1) {
            argument += '"';
            ++p;
          }
        } else {
          argument.append(backslashes, '\\');
        }
        continue;
      }
      if (*p == '"') {
        quoted = !quoted;
        ++p;
        continue;
      }
      argument += *p++;
    }
    // "" pushes an empty argument, because the two quotes open and close an empty group.
    arguments.push_back(argument);
  }
  return arguments;
}
