// Paths that name something other than a regular file. As an output (the
// export, the IFC file, the report, the diagrams, the model and the
// previews) a device node, a named pipe or a symbolic link to one is
// refused with exit code 1 and stays what it was, with nothing left beside
// it; renaming over it would put a regular file in its place (as root,
// over the system's /dev/null). As an input (the ductwork system file, a
// product database) it is refused before anything reads it, so a run never
// waits on a pipe or reads a device without end, and a refused ductwork
// file is never kept for the next run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"
#include "korrin/DuctworkSystem.h"
#include "support/Process.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

// Every output a command writes on request, with the name its target must
// have (the diagrams and previews take their format from the extension).
struct Output {
  const char* what;
  Strings arguments;  // the target's path follows them
  const char* name;
};

std::vector<Output> Outputs() {
  const Strings atd = {"atd", "--type", "supply", "--supply-flow", "40"};
  const Strings model = {"model", "--class", "AFA", "--product", "KORRIN 410 QC R",
                         "--family", "KORRIN 410 QC"};
  return {
      {"--export", With(kAhuSelection, {"--export"}), "unit.xml"},
      {"--ifc", With(kAhuSelection, {"--ifc"}), "unit.ifc"},
      {"--report", With(kAhuSelection, {"--report"}), "unit.pdf"},
      {"--fan-diagram", With(kAhuSelection, {"--fan-diagram"}), "fan.png"},
      {"--sound-diagram", With(kAhuSelection, {"--sound-diagram"}), "sound.svg"},
      {"atd --model-preview", With(atd, {"--model-preview"}), "atd.png"},
      {"model -o", With(model, {"-o"}), "unit.stl"},
      {"model --preview", With(model, {"--preview"}), "unit.png"},
  };
}

mode_t FileType(const std::string& path, bool followLink) {
  struct stat status;
  const int result = followLink ? stat(path.c_str(), &status) : lstat(path.c_str(), &status);
  return result == 0 ? (status.st_mode & S_IFMT) : 0;
}

class NotRegularFilesTest : public ProgramFixture {
 protected:
  // Runs every output into a target that make places at the path it is
  // given, and expects each refused, the target as it was (of type kind,
  // reached through a link when linked) and nothing else in its directory.
  void ExpectEveryOutputRefused(const std::function<bool(const std::string&)>& make,
                                mode_t kind, bool linked) {
    for (const Output& output : Outputs()) {
      SCOPED_TRACE(output.what);
      const std::string dir = MakeTempDir("not-regular-output");
      const std::string target = dir + "/" + output.name;
      std::string node = target;
      if (linked) {
        node = dir + "/node";
        ASSERT_EQ(symlink(node.c_str(), target.c_str()), 0);
      }
      ASSERT_TRUE(make(node));
      const ProcessResult run = Run(With(output.arguments, {target}));
      EXPECT_EQ(run.exitCode, 1) << run.errors;
      EXPECT_NE(run.errors.find("is not a regular file"), std::string::npos) << run.errors;
      EXPECT_EQ(FileType(node, false), kind);
      if (linked) {
        EXPECT_EQ(FileType(target, false), static_cast<mode_t>(S_IFLNK));
      }
      Strings left = {output.name};
      if (linked) left.push_back("node");
      std::sort(left.begin(), left.end());
      EXPECT_EQ(DirectoryEntries(dir), left) << "a temporary file was left";
    }
  }
};

TEST_F(NotRegularFilesTest, OutputsRefuseANamedPipeAndALinkToOne) {
  const auto makePipe = [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; };
  ExpectEveryOutputRefused(makePipe, S_IFIFO, false);
  ExpectEveryOutputRefused(makePipe, S_IFIFO, true);
}

// A copy of /dev/null (character device 1,3) in the test's own directory:
// the system's own is never put at risk.
TEST_F(NotRegularFilesTest, OutputsRefuseADeviceNodeAndALinkToOne) {
  const std::string probe = MakeTempDir("not-regular-probe") + "/null";
  if (mknod(probe.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "device nodes cannot be made here: " << std::strerror(errno);
  }
  const auto makeDevice = [](const std::string& path) {
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  };
  ExpectEveryOutputRefused(makeDevice, S_IFCHR, false);
  ExpectEveryOutputRefused(makeDevice, S_IFCHR, true);
}

// A device that never ends, a pipe without a writer, a directory and a
// sparse file one byte beyond the limit: each refused at once with the
// reason, the run saving nothing, and the ductwork file kept from before.
TEST_F(NotRegularFilesTest, DuctworkFilesThatAreNotRegularOrTooLargeAreRefusedAndNotKept) {
  const std::string dir = MakeTempDir("not-regular-input");
  const std::string good = dir + "/systems.xml";
  WriteFile(good, R"(<DuctworkSystems><DuctworkSystem ID="7" Name="SUP-07" TypeID="0" /></DuctworkSystems>)");
  ASSERT_EQ(RunJson({"ahu", "--ductwork-file", good})["inputs"]["ductworkFile"], good);
  const std::string pipe = dir + "/pipe.xml";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string large = dir + "/large.xml";
  WriteFile(large, "<DuctworkSystems/>");
  ASSERT_EQ(truncate(large.c_str(), kMaxDuctworkFileBytes + 1), 0);
  // A hang is a failure here, not a wait for the test's own time limit.
  options_.timeLimitSeconds = 60;
  std::vector<RefusedRun> runs;
  for (const char* command : {"ahu", "atd", "cp", "box"}) {
    runs.push_back({{command, "--ductwork-file", "/dev/zero"}, 2,
                    "--ductwork-file: /dev/zero is not a regular file but a character device"});
  }
  runs.push_back({{"ahu", "--ductwork-file", pipe}, 2,
                  "--ductwork-file: " + pipe + " is not a regular file but a named pipe"});
  runs.push_back({{"atd", "--ductwork-file", dir}, 2,
                  "--ductwork-file: " + dir + " is not a regular file but a directory"});
  runs.push_back({{"ahu", "--ductwork-file", large}, 2,
                  "--ductwork-file: " + large + " is too large (" +
                      std::to_string(kMaxDuctworkFileBytes + 1) + " bytes; at most " +
                      std::to_string(kMaxDuctworkFileBytes) + ")"});
  ExpectRefusedWithoutChange(runs);
  EXPECT_EQ(RunJson({"ahu"})["inputs"]["ductworkFile"], good);
}

// A kept ductwork file that a pipe replaced later (or a settings file
// edited by hand) neither holds a run up nor stops it: the run warns and
// offers no systems.
TEST_F(NotRegularFilesTest, AKeptDuctworkFileThatBecameAPipeIsNamedAndSkipped) {
  const std::string file = MakeTempDir("not-regular-kept") + "/systems.xml";
  WriteFile(file, R"(<DuctworkSystems><DuctworkSystem ID="7" Name="SUP-07" TypeID="0" /></DuctworkSystems>)");
  ASSERT_EQ(Run({"atd", "--ductwork-file", file}).exitCode, 0);
  ASSERT_EQ(unlink(file.c_str()), 0);
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  options_.timeLimitSeconds = 60;
  for (const char* command : {"ahu", "atd"}) {
    SCOPED_TRACE(command);
    const ProcessResult run = Run({command});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("the ductwork system file " + file +
                              " cannot be read (it is not a regular file but a named pipe)"),
              std::string::npos)
        << run.errors;
  }
}

// A product database that is a pipe or a device is refused unread. The
// dialogs go on with the database in use, as for a damaged file, and never
// keep the refused path; the model command, which has no other, fails.
TEST_F(NotRegularFilesTest, AProductDatabaseThatIsNotARegularFileIsRefusedUnreadAndNotKept) {
  const std::string pipe = MakeTempDir("not-regular-database") + "/pipe.qpd";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  options_.timeLimitSeconds = 60;
  for (const std::string& path : {pipe, std::string("/dev/zero")}) {
    for (const char* command : {"ahu", "atd"}) {
      SCOPED_TRACE(std::string(command) + " " + path);
      const ProcessResult run = Run({command, "--database-file", path});
      EXPECT_EQ(run.exitCode, 0) << run.errors;
      EXPECT_NE(run.errors.find("Product database '" + path +
                                "' is missing or not a database of this program"),
                std::string::npos)
          << run.errors;
      EXPECT_EQ(StoredSettings().find(path), std::string::npos);
    }
  }
  const ProcessResult model =
      Run({"model", "--database-file", pipe, "--class", "AFA", "--product", "KORRIN 410 QC R",
           "-o", MakeTempDir("not-regular-model") + "/unit.stl"});
  EXPECT_EQ(model.exitCode, 1);
  EXPECT_NE(model.errors.find("Cannot open product database " + pipe +
                              ": the file is not a regular file but a named pipe"),
            std::string::npos)
      << model.errors;
}

}  // namespace
}  // namespace korrin_test
