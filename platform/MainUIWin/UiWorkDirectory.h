// The private directories of "Korrin ui": one per running server, named
// KorrinUi. and six random characters in the temporary directory, holding
// the pictures and exports it hands to the pages. Each server holds a lock
// on the file "lock" inside its own directory while it runs, so a server
// that was killed (and could not remove its directory) is told from a
// running one by a lock that can be taken.
#ifndef KORRIN_MAINUIWIN_UIWORKDIRECTORY_H_
#define KORRIN_MAINUIWIN_UIWORKDIRECTORY_H_

#include <string>

// Makes a new private directory (mode 0700) and locks it: *lockFd holds the
// lock until it is closed, which the caller does after removing the
// directory. "" when it cannot be made, with errno set.
std::string CreateUiWorkDirectory(int* lockFd);

// Removes the directories of servers that ended without removing theirs:
// every KorrinUi.* directory of this user in the temporary directory whose
// lock file exists and is held by no process. Directories without the lock
// file (another program's, or a server that is just starting) are left
// alone. Returns the number removed.
int RemoveAbandonedUiWorkDirectories();

#endif  // KORRIN_MAINUIWIN_UIWORKDIRECTORY_H_
