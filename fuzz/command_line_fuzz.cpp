// libFuzzer target: any text as the front-end's command line, run as the
// program runs it (subcommand, options, number and choice texts, paths).
// The run must end with one of the documented exit codes: 0 done,
// 1 refused, 2 usage. Each run starts from an empty settings store, and the
// update portal is an address on the loopback interface where nothing
// listens, so that no run depends on an earlier one or on the network.
// The commands that do not end by themselves or that exist to reach the
// portal ("ui" serves until it is stopped, "update-database" downloads) are
// left out: every input must end, and end quickly. Output goes nowhere:
// run with -close_fd_mask=3.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "MainUIWin/MainUIWin.h"
#include "win32/CommandLine.h"

namespace {

std::string g_settings;

// True for a command line whose command serves or downloads instead of
// ending by itself (see above); the program reads its command the same way.
bool ServesOrDownloads(const char* commandLine) {
  const std::vector<std::string> arguments = SplitCommandLine(commandLine);
  return !arguments.empty() && (arguments[0] == "ui" || arguments[0] == "update-database");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_settings = korrin_fuzz::PrepareWorkDirectory() + "/config/Korrin/registry";
  setenv("KORRIN_PORTAL_URL", "https://127.0.0.1:9", 1);
  unsetenv("KORRIN_PORTAL_CA_BUNDLE");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> commandLine(data, data + size);
  commandLine.push_back('\0');
  if (ServesOrDownloads(commandLine.data())) return 0;
  unlink(g_settings.c_str());
  const int result = mainWinMain(nullptr, nullptr, commandLine.data(), 10);
  korrin_fuzz::Require(result == 0 || result == 1 || result == 2, "a documented exit code");
  return 0;
}
