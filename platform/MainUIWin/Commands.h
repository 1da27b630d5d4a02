// The front-end's subcommands. Each dialog of the product selection is one
// subcommand; a subcommand gets the arguments after its name and returns the
// process exit code.
#ifndef KORRIN_MAINUIWIN_COMMANDS_H_
#define KORRIN_MAINUIWIN_COMMANDS_H_

#include <cstdio>
#include <string>
#include <vector>

#include "korrin/C_BLDll.h"

// Exit codes of the program.
const int kExitOk = 0;
const int kExitFailure = 1;  // the work could not be done (reported)
const int kExitUsage = 2;    // the command line was wrong

struct Command {
  const char* name;
  const char* arguments;  // synopsis of the arguments, for the help text
  const char* summary;
  int (*run)(const std::vector<std::string>& arguments);
};

// Every subcommand, in the order the help text lists them.
const std::vector<Command>& AllCommands();

// The subcommands' entries.
int RunInfoCommand(const std::vector<std::string>& arguments);
int RunAhuCommand(const std::vector<std::string>& arguments);
int RunAtdCommand(const std::vector<std::string>& arguments);
int RunCpCommand(const std::vector<std::string>& arguments);
int RunBoxCommand(const std::vector<std::string>& arguments);
int RunUpdateDatabaseCommand(const std::vector<std::string>& arguments);
int RunModelCommand(const std::vector<std::string>& arguments);
int RunUiCommand(const std::vector<std::string>& arguments);

// Runs one command line (the arguments after the program name) as the
// program does; returns its exit code. Output that could not be written is
// a failure only through the command's own checks.
int RunFrontEndCommand(const std::vector<std::string>& arguments);

// The program's version, as "Korrin --version" prints it after the name.
std::string ProgramVersion(C_BLDll* library);

// Prints the program's usage to out.
void PrintUsage(std::FILE* out);

#endif  // KORRIN_MAINUIWIN_COMMANDS_H_
