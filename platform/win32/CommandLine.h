// The process command line as one text, the way the platform's start-up
// hands it to a program entry, and back into arguments.
//
// JoinCommandLine quotes every argument that needs it so that
// SplitCommandLine gives back exactly the same arguments: blanks and tabs
// separate arguments, double quotes group, a backslash before a double quote
// makes it literal, and 2n backslashes before a quote stand for n.
#ifndef KORRIN_WIN32_COMMANDLINE_H_
#define KORRIN_WIN32_COMMANDLINE_H_

#include <string>
#include <vector>

std::string JoinCommandLine(const std::vector<std::string>& arguments);
std::vector<std::string> SplitCommandLine(const char* commandLine);

#endif  // KORRIN_WIN32_COMMANDLINE_H_
