// The front-end's entry: splits the command line and runs one subcommand.
#include <cstdio>
#include <string>
#include <vector>

#include "MainUIWin/Commands.h"
#include "MainUIWin/LibrarySession.h"
#include "MainUIWin/MainUIWin.h"
#include "MainUIWin/Notices.h"
#include "win32/CommandLine.h"

// Built once on the first call and kept for the program's life; the same vector serves the usage
// text and the dispatch.
const std::vector<Command>& AllCommands() {
  // The order here is the order of the usage text, and RunFrontEndCommand takes the first entry
  // whose name matches exactly.
  static const std::vector<Command> commands = {
      {"info", "", "show the program, its settings and the product families of the database",
       RunInfoCommand},
      {"ahu", "[OPTIONS]", "select an air handling unit (see 'Korrin ahu --help')", RunAhuCommand},
      {"atd", "[OPTIONS]", "select an air terminal device (see 'Korrin atd --help')",
       RunAtdCommand},
      {"cp", "[OPTIONS]", "select a connection part (see 'Korrin cp --help')", RunCpCommand},
      {"box", "[OPTIONS]", "select a distribution box (see 'Korrin box --help')", RunBoxCommand},
      {"update-database", "", "fetch the newest product database from the update portal",
       RunUpdateDatabaseCommand},
      {"model", "[OPTIONS]", "write a product's 3D model as OBJ or STL (see 'Korrin model --help')",
       RunModelCommand},
      {"ui", "[--port N]", "serve the four dialogs as web pages on this computer (see 'Korrin ui --help')",
       RunUiCommand},
  };
  return commands;
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "Usage: Korrin [COMMAND] [ARGUMENTS]\n"
               "       Korrin COMMAND --help\n"
               "       Korrin --help | --version\n"
               "\n"
               "Selects ventilation products from the product database.\n"
               "Without a command, Korrin runs 'info'.\n"
               "\n"
               "Commands:\n");
  for (const Command& command : AllCommands()) {
    std::string synopsis = std::string(command.name) +
                           (command.arguments[0] != 0 ? std::string(" ") + command.arguments : "");
    // A synopsis longer than 28 characters pushes the summary to the right instead of being cut.
    std::fprintf(out, "  %-28s %s\n", synopsis.c_str(), command.summary);
  }
  std::fprintf(out,
               "\n"
               "Settings are kept in $XDG_CONFIG_HOME/Korrin/registry (default ~/.config).\n"
               "See docs/command-line.md for the full manual.\n");
}

namespace {

// "Korrin 2020.6.1": the version ends the library's title.
int PrintVersion() {
  LibrarySession session;
  // The version comes from the library, so the command fails when its session cannot start.
  if (!session.Ready()) return kExitFailure;
  const std::string title = session.library()->GetTitle();
  // Takes the text after the last blank, so a title ending in " 2020.6.1" prints "Korrin
  // 2020.6.1"; a title without a blank is printed whole.
  const std::size_t blank = title.rfind(' ');
  std::printf("Korrin %s\n", blank == std::string::npos ? title.c_str() : title.c_str() + blank + 1);
  return kExitOk;
}

}  // namespace

int RunFrontEndCommand(const std::vector<std::string>& arguments) {
  // With no arguments, info runs with an empty argument list, as the usage text says.
  if (arguments.empty()) return RunInfoCommand({});
  const std::string& name = arguments[0];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return kExitOk;
  }
  if (name == "--version") return PrintVersion();
  for (const Command& command : AllCommands()) {
    if (name == command.name) {
      // The subcommand gets only the arguments after its name, not the name itself.
      return command.run(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    }
  }
  std::fprintf(stderr, "Korrin: unknown command '%s'\n\n", name.c_str());
  PrintUsage(stderr);
  // An unknown command prints its name and the usage on stderr and exits with the usage code
  // rather than the failure code.
  return kExitUsage;
}

extern "C" int mainWinMain(void* /*instance*/, void* /*previousInstance*/, char* commandLine,
                           int /*showWindow*/) {
  StartReportRelay();
  // The output of this run is judged on its own.
  std::clearerr(stdout);
  const int status = RunFrontEndCommand(SplitCommandLine(commandLine));
  // Output that did not reach its destination is a failure of the command,
  // whatever it did besides.
  // (A command that failed has said why already.)
  if (status != kExitFailure && !OutputWritten("Korrin")) {
    // A usage error keeps its code even when output also failed; any other status becomes a
    // failure.
    return status == kExitUsage ? kExitUsage : kExitFailure;
  }
  return status;
}
