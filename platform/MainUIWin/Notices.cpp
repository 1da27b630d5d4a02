/*
 * Command-line notices on stderr about the product database, the ductwork system file and the
 * final flush of stdout. Say ends any download progress line first, so each notice starts on its
 * own line. OpenDatabase runs the record's update under a progress bar and, if no database handle
 * is open afterwards, runs it once more, collecting both messages; ReportDatabaseMessage prints
 * the collected text with the file DatabaseInUse names. ReportStartupDatabaseChange compares the
 * setting read before the library starts with the one read after.
 */
#include "MainUIWin/Notices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "MainUIWin/DialogView.h"
#include "MainUIWin/DownloadProgress.h"
#include "MainUIWin/FrontEndSettings.h"
#include "MainUIWin/LibrarySession.h"
#include "UtilityLib/WholeFile.h"
#include "korrin/DuctworkSystem.h"

namespace {

// The VRadioGroupDatabase value for which DatabaseInUse names the internet database instead of the
// local one.
const float kPortalRoute = 2.0f;

void Say(const char* prefix, const std::string& text) {
  EndProgressLine();
  std::fprintf(stderr, "%s: %s\n", prefix, text.c_str());
}

// Why the file cannot give ductwork systems, or "" when it may.
std::string DuctworkFileProblem(const std::string& path) {
  const std::string unreadable = UnreadableFileProblem(path);
  if (!unreadable.empty()) return "cannot be read (" + unreadable + ")";
  // Checked again as it is opened: a pipe may have taken the file's place.
  std::string problem;
  // The size limit is kMaxDuctworkFileBytes; a negative descriptor comes back with the reason
  // already in problem.
  const int fd = OpenRegularFile(path, kMaxDuctworkFileBytes, &problem);
  if (fd < 0) return problem;
  char head[64];
  // Only the first 64 bytes are examined, enough to reach the first tag after a short lead-in.
  const ssize_t count = read(fd, head, sizeof(head));
  close(fd);
  if (count < 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
  std::size_t i = 0;
  // A UTF-8 byte order mark and blanks may come before the first tag.
  if (count >= 3 && std::memcmp(head, "\xEF\xBB\xBF", 3) == 0) i = 3;
  while (i < static_cast<std::size_t>(count) && std::isspace(static_cast<unsigned char>(head[i]))) {
    ++i;
  }
  // An empty file, one of blanks only, or one whose first other byte is not '<' is refused. A
  // leading '<' is all it takes to pass, so faults in the content surface later through
  // ReportDuctworkFile's fallback text.
  if (i >= static_cast<std::size_t>(count) || head[i] != '<') return "is not an XML file";
  return "";
}

}  // namespace

std::string ReadStoredLocalDatabase() { return ReadLibrarySetting("ZK_DB_Local_Name"); }

void ReportStartupDatabaseChange(const std::string& before, const char* prefix) {
  const std::string after = ReadStoredLocalDatabase();
  // An empty before means nothing was stored to compare, so nothing is said.
  if (before.empty() || before == after) return;
  Say(prefix, "the product database " + before + " named in the settings does not exist; the " +
                  "settings now name " + after);
}

bool OpenDatabase(C_BLDll* library, DlgVar* record, std::string* message, const char* prefix) {
  {
    DownloadProgressBar progress(stderr);
    // The braces confine the progress bar to this first update.
    library->DlgVar_UpdateVar(record, true, true, false, true);
  }
  *message = ItemText(record->DatabaseMessage);
  // A negative handle means no database is open, so the same update is run again. Its message is
  // appended on a new line: "A" and "B" give "A\nB".
  if (library->GetDatabaseHandle() < 0) {
    library->DlgVar_UpdateVar(record, true, true, false, true);
    const std::string more = ItemText(record->DatabaseMessage);
    if (!more.empty()) *message += (message->empty() ? "" : "\n") + more;
  }
  if (library->GetDatabaseHandle() >= 0) return true;
  Say(prefix, "no product database could be opened\n" + *message);
  return false;
}

std::string DatabaseInUse(const DlgVar* record) {
  return record->VRadioGroupDatabase == kPortalRoute ? ItemText(record->ZK_DB_Internet_Name)
                                                     : ItemText(record->ZK_DB_Local_Name);
}

void ReportDatabaseMessage(const std::string& message, const DlgVar* record, const char* prefix) {
  if (message.empty()) return;
  std::string text = message;
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  // The library's message ends with a sentence or with the file it named.
  const bool sentence = !text.empty() && text.back() == '.';
  // Newlines were turned into spaces so the notice stays on one line. For example, "File x.db not
  // found" continues "; the product database in use is ...", while a message ending in '.'
  // continues " The product database ...".
  Say(prefix, text + (sentence ? " The" : "; the") + " product database in use is " +
                  DatabaseInUse(record) + ".");
}

void ReportDuctworkFile(const DlgVar* record, const char* prefix) {
  const std::string path = ItemText(record->DuctworkSystemFile);
  // Silent when no file is named, or when the system list already has entries.
  if (path.empty() || ListItems(record->SystemForAHUList).size() > 0) return;
  std::string problem = DuctworkFileProblem(path);
  // The file itself passed the checks, so the empty list is blamed on its content.
  if (problem.empty()) problem = "holds no ductwork systems (no DuctworkSystem elements, or XML that is not well-formed)";
  Say(prefix, "the ductwork system file " + path + " " + problem + "; the system and duct lists stay empty");
}

bool OutputWritten(const char* prefix) {
  // errno is cleared so a stale value is not reported; if it is still 0 after a failure, "write
  // error" stands in.
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  const int error = errno;
  std::fprintf(stderr, "%s: the output could not be written: %s\n", prefix,
               error != 0 ? std::strerror(error) : "write error");
  return false;
}
