// korrin-textdbc: compiles the text database sources into the data file and
// the index file that the library opens.
//
//   korrin-textdbc --data OUT.db --index OUT.ddq SOURCE...
//
// Exit status: 0 written, 1 a source or an output had a problem (each one
// printed as "<file>:<line>: <problem>", nothing written), 2 bad usage.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "textdb/TextDbCompiler.h"

namespace {

const char kUsage[] =
    "usage: korrin-textdbc --data OUT.db --index OUT.ddq SOURCE...\n"
    "Compiles text database sources (one UTF-8 file per language) into a data\n"
    "file and its index. See docs/text-database.md.\n";

int UsageError(const char* problem) {
  std::fprintf(stderr, "korrin-textdbc: %s\n%s", problem, kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataPath, indexPath;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--data" || arg == "--index") {
      if (i + 1 == argc) return UsageError((arg + " needs a file name").c_str());
      (arg == "--data" ? dataPath : indexPath) = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError(("unknown option " + arg).c_str());
    } else {
      sources.push_back(arg);
    }
  }
  if (dataPath.empty() || indexPath.empty()) return UsageError("--data and --index are required");
  if (sources.empty()) return UsageError("no source files given");

  std::vector<std::string> errors;
  bool ok = korrin_textdb::CompileTextDatabase(sources, dataPath, indexPath, &errors);
  for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
  if (!ok) {
    std::fprintf(stderr, "korrin-textdbc: %zu problem(s), database not compiled\n", errors.size());
    return 1;
  }
  return 0;
}
