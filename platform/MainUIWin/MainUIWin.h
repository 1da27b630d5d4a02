// The front-end's entry, called by the launcher with the process's start-up
// values. It runs the whole application and returns the exit code.
#ifndef KORRIN_MAINUIWIN_MAINUIWIN_H_
#define KORRIN_MAINUIWIN_MAINUIWIN_H_

extern "C" __attribute__((visibility("default"))) int mainWinMain(void* instance,
                                                                  void* previousInstance,
                                                                  char* commandLine,
                                                                  int showWindow);

#endif  // KORRIN_MAINUIWIN_MAINUIWIN_H_
