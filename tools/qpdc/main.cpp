// korrin-qpdc: compiles product database sources into a product database.
//
//   korrin-qpdc -o OUT.qpd SOURCE.json...   merge the sources in the order given
//   korrin-qpdc --synthetic N -o OUT.qpd    generate N synthetic AHU families
//
// Exit status 0 on success; 1 with a message on stderr otherwise (2 for a
// bad command line). The output file is replaced only by a complete database.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qpdc/ProductCompiler.h"
#include "qpdc/SyntheticProducts.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: korrin-qpdc -o OUT.qpd SOURCE.json...\n"
               "       korrin-qpdc --synthetic N -o OUT.qpd\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::vector<std::string> sources;
  long synthetic = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "-o" || arg == "--output") && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--synthetic" && i + 1 < argc) {
      char* end = nullptr;
      synthetic = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || synthetic < 1) return Usage();
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      sources.push_back(arg);
    }
  }
  // Exactly one of sources and --synthetic.
  if (out.empty() || (synthetic < 0) == sources.empty()) {
    return Usage();
  }
  std::string error;
  const bool ok = synthetic >= 0
                      ? qpdc::GenerateSyntheticDatabase(synthetic > qpdc::kMaxSyntheticFamilies + 1L
                                                            ? qpdc::kMaxSyntheticFamilies + 1
                                                            : static_cast<int>(synthetic),
                                                        out, &error)
                      : qpdc::CompileProductSources(sources, out, &error);
  if (!ok) {
    std::fprintf(stderr, "korrin-qpdc: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
