// A stand-in front-end for testing the launcher: it writes the start-up
// values it receives to the file named by KORRIN_PROBE_OUT and returns the
// number in KORRIN_PROBE_EXIT.
#include <cstdio>
#include <cstdlib>

#include "MainUIWin/MainUIWin.h"

extern "C" int mainWinMain(void* instance, void* previousInstance, char* commandLine,
                           int showWindow) {
  const char* out = std::getenv("KORRIN_PROBE_OUT");
  if (out != nullptr) {
    if (std::FILE* file = std::fopen(out, "wb")) {
      std::fprintf(file, "instance=%s\nprevious=%s\nshow=%d\ncommand=%s", instance ? "set" : "null",
                   previousInstance ? "set" : "null", showWindow, commandLine ? commandLine : "");
      std::fclose(file);
    }
  }
  const char* exitCode = std::getenv("KORRIN_PROBE_EXIT");
  return exitCode ? std::atoi(exitCode) : 0;
}
