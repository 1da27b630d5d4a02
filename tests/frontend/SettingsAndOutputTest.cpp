// The program where its surroundings fail it: a settings directory it may
// only read, a settings file it may not read, output that cannot be
// written, and a ductwork system file that gives no systems.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

const Strings& kSelection = kAhuSelection;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

class SettingsAndOutputTest : public ProgramFixture {
 protected:
  void TearDown() override {
    // Gives the directory back to the test run's clean-up.
    chmod((config() + "/Korrin").c_str(), 0700);
    chmod((config() + "/Korrin/registry").c_str(), 0600);
  }
};

// A configuration directory the user may only read: the stored inputs are
// used, the result is shown, and the failed save is one clear message and
// exit code 1.
TEST_F(SettingsAndOutputTest, ReadOnlySettingsDirectoryIsReadAndAFailedSaveIsReported) {
  const ProcessResult first = Run(kSelection);
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  const std::string stored = StoredSettings();
  ASSERT_EQ(chmod((config() + "/Korrin").c_str(), 0500), 0);
  options_.obeyFileModes = true;

  const ProcessResult again = Run({"ahu", "--supply-flow", "160"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.output.find("Unit:              KORRIN 415 QV R\n"), std::string::npos)
      << again.output;
  EXPECT_NE(again.output.find("Supply flow:       160.00 l/s\n"), std::string::npos);
  EXPECT_EQ(Count(again.errors, "\n"), 1u) << again.errors;
  EXPECT_EQ(again.errors.find("Korrin ahu: the inputs could not be saved for the next run: "
                              "Settings file " + config() + "/Korrin/registry cannot be"),
            0u)
      << again.errors;
  EXPECT_EQ(StoredSettings(), stored);

  // Reading needs no write access: info and a run without changes work.
  const ProcessResult info = Run({"info"});
  EXPECT_EQ(info.exitCode, 0) << info.errors;
  EXPECT_EQ(info.errors, "");
  EXPECT_EQ(Run({"ahu", "--help"}).exitCode, 0);
}

TEST_F(SettingsAndOutputTest, InfoNamesWhyTheSettingsStoreCannotBeRead) {
  ASSERT_EQ(Run(kSelection).exitCode, 0);
  ASSERT_EQ(chmod((config() + "/Korrin/registry").c_str(), 0), 0);
  options_.obeyFileModes = true;
  const ProcessResult info = Run({"info"});
  EXPECT_EQ(info.exitCode, 0) << info.errors;
  EXPECT_NE(info.output.find("                    not readable: Settings file " + config() +
                             "/Korrin/registry cannot be read: Permission denied\n"),
            std::string::npos)
      << info.output;
}

// Output that does not reach its destination fails the command, and a run
// whose result was lost keeps nothing.
TEST_F(SettingsAndOutputTest, OutputThatCannotBeWrittenIsAFailure) {
  ASSERT_EQ(Run(kSelection).exitCode, 0);
  const std::string stored = StoredSettings();
  options_.standardOutput = "/dev/full";
  for (const Strings& arguments :
       {Strings{"ahu", "--supply-flow", "160"}, Strings{"ahu", "--supply-flow", "160", "--json"},
        Strings{"info"}, Strings{"--help"}, Strings{"ahu", "--help"}}) {
    SCOPED_TRACE(arguments.back());
    const ProcessResult result = Run(arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("the output could not be written"),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(StoredSettings(), stored);
  }
}

TEST_F(SettingsAndOutputTest, DuctworkFileIsKeptAndOneThatGivesNoSystemsIsNamed) {
  const std::string directory = MakeTempDir("ductwork");
  const std::string good = directory + "/systems.xml";
  WriteFile(good, R"(<DuctworkSystems><DuctworkSystem ID="7" Name="SUP-07" TypeID="0" /></DuctworkSystems>)");
  ASSERT_EQ(Texts(RunJson({"ahu", "--ductwork-file", good})["lists"]["system"]),
            Strings{"SUP-07"});
  // Kept for the next run like the other inputs.
  nlohmann::json json = RunJson({"ahu"});
  EXPECT_EQ(Texts(json["lists"]["system"]), Strings{"SUP-07"});
  EXPECT_EQ(json["inputs"]["ductworkFile"], good);

  const std::string notXml = directory + "/notes.txt";
  WriteFile(notXml, "ID;Name;TypeID\n7;SUP-07;0\n");
  const std::string broken = directory + "/broken.xml";
  WriteFile(broken, "<DuctworkSystems><DuctworkSystem ID=\"7\"");
  const struct {
    std::string file;
    std::string problem;
  } cases[] = {
      {directory + "/missing.xml", "cannot be read (No such file or directory)"},
      {notXml, "is not an XML file"},
      {broken, "holds no ductwork systems"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    const ProcessResult result = Run({"ahu", "--ductwork-file", c.file});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(result.errors.find("Korrin ahu: the ductwork system file " + c.file + " " +
                                 c.problem),
              std::string::npos)
        << result.errors;
  }
  // An empty path names no file.
  const ProcessResult none = Run({"ahu", "--ductwork-file", ""});
  EXPECT_EQ(none.errors, "");
  EXPECT_EQ(RunJson({"ahu"})["inputs"]["ductworkFile"], "");
}

// Texts that are not UTF-8 (a system name in Latin-1) never break the JSON
// output: the bytes are replaced.
TEST_F(SettingsAndOutputTest, JsonIsValidUtf8WhateverTheTextsHold) {
  const std::string file = MakeTempDir("ductwork") + "/latin1.xml";
  WriteFile(file, "<DuctworkSystems><DuctworkSystem ID=\"7\" Name=\"Zuluft K\xFC" "che\" "
                  "TypeID=\"0\" /></DuctworkSystems>");
  const ProcessResult result = Run({"ahu", "--ductwork-file", file, "--json"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  nlohmann::json json = nlohmann::json::parse(result.output, nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << result.output;
  EXPECT_EQ(Texts(json["lists"]["system"]), Strings{"Zuluft K\xEF\xBF\xBD" "che"});
}

}  // namespace
}  // namespace korrin_test
