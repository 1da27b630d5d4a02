// Whole-file saves: a new or replaced file holds exactly the bytes, keeps the
// mode of the file it replaces and the symbolic link that names it; a path
// that is not a regular file or cannot be written is refused with nothing
// written and nothing left beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "UtilityLib/ReplaceFile.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

TEST(ReplaceFileTest, WritesNewFilesAndReplacesFilesBehindLinksKeepingTheirMode) {
  const std::string dir = MakeTempDir("replace-file");
  std::string problem;
  ASSERT_TRUE(ReplaceFileContent(dir + "/new.ifc", std::string("a\0b", 3), &problem)) << problem;
  EXPECT_EQ(ReadFile(dir + "/new.ifc"), std::string("a\0b", 3));

  WriteFile(dir + "/old.ifc", "earlier, longer content");
  ASSERT_EQ(chmod((dir + "/old.ifc").c_str(), 0640), 0);
  ASSERT_EQ(symlink("old.ifc", (dir + "/link.ifc").c_str()), 0);
  ASSERT_TRUE(ReplaceFileContent(dir + "/link.ifc", "new", &problem)) << problem;
  EXPECT_EQ(ReadFile(dir + "/old.ifc"), "new");
  struct stat status;
  ASSERT_EQ(lstat((dir + "/link.ifc").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(stat((dir + "/old.ifc").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(DirectoryEntries(dir), (Strings{"link.ifc", "new.ifc", "old.ifc"}));
}

TEST(ReplaceFileTest, RefusesWhatIsNotARegularFileOrCannotBeWritten) {
  const std::string dir = MakeTempDir("replace-file");
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0700), 0);
  const struct {
    std::string path;
    std::string problem;
  } cases[] = {
      {dir + "/pipe", "is not a regular file but a named pipe; it is left untouched"},
      {dir + "/folder", "is not a regular file but a directory; it is left untouched"},
      {dir + "/missing/file.ifc", "No such file or directory"},
      {"", "no file name"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_FALSE(ReplaceFileContent(c.path, "bytes", &problem)) << c.path;
    EXPECT_EQ(problem, c.problem) << c.path;
  }
  struct stat status;
  ASSERT_EQ(stat((dir + "/pipe").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(DirectoryEntries(dir), (Strings{"folder", "pipe"}));
}

}  // namespace
}  // namespace korrin_test
