// The Korrin program as a user starts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/Process.h"
#include "support/TestEnvironment.h"
#include "UtilityLib/PRegistryApp.h"

namespace {

using korrin_test::ProgramDir;
using korrin_test::RunProcess;

TEST(Program, InfoShowsTitleVersionLocationsAndDemoFamilies) {
  auto result = RunProcess(ProgramDir() + "/Korrin", {});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output.find("Korrin - Ventilation product selection 2020.6.1\n"), 0u)
      << result.output;
  EXPECT_NE(result.output.find("Version:            2020.6.1"), std::string::npos);
  EXPECT_NE(result.output.find("Program directory:  " + ProgramDir() + "\n"), std::string::npos);
  EXPECT_NE(result.output.find("Text file:          " + ProgramDir() + "/Korrin_Readme.txt"),
            std::string::npos);
  EXPECT_NE(result.output.find("Product database:   " + ProgramDir() + "/Korrin_19d.qpd"),
            std::string::npos);
  EXPECT_NE(result.output.find("KORRIN 410 QC"), std::string::npos);
  EXPECT_NE(result.output.find("KORRIN 420 QV"), std::string::npos);
  // "info" is the same job.
  EXPECT_EQ(RunProcess(ProgramDir() + "/Korrin", {"info"}).output, result.output);
}

// The portal client and the web server are modules that only the database
// update and "ui" load, Cairo is opened only to draw and FreeType only for
// the model preview's text: a selection starts without them.
TEST(Program, ASelectionStartsWithoutTheDownloadClientTheWebServerOrCairo) {
  auto result = RunProcess(ProgramDir() + "/Korrin", {"ahu", "--supply-flow", "150", "--json"},
                           {{"LD_DEBUG", "libs"}});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // The loader's report names every library it loads.
  EXPECT_NE(result.errors.find("libsqlite3"), std::string::npos) << result.errors;
  for (const char* library :
       {"libcurl", "httplib", "libKorrinPortal", "libKorrinWebServer", "libcairo", "libX11",
        "libfreetype"}) {
    EXPECT_EQ(result.errors.find(library), std::string::npos) << library << " was loaded";
  }
}

// The model preview draws with the program's own rasteriser, its text
// from the glyph table rendered when the program was built: a preview
// whose text is all in the table loads neither Cairo and the font
// configuration nor FreeType and the libraries it needs.
TEST(Program, AModelPreviewIsDrawnWithoutCairoOrFreeType) {
  const std::string picture = korrin_test::MakeTempDir("preview") + "/atd.png";
  auto result = RunProcess(ProgramDir() + "/Korrin", {"atd", "--model-preview", picture},
                           {{"LD_DEBUG", "libs"}});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // The loader's report names every library it loads.
  EXPECT_NE(result.errors.find("libsqlite3"), std::string::npos) << result.errors;
  for (const char* library : {"libcairo", "libpixman", "libfontconfig", "libX11", "libfreetype",
                              "libpng16", "libbrotli"}) {
    EXPECT_EQ(result.errors.find(library), std::string::npos) << library << " was loaded";
  }
  const std::string png = korrin_test::ReadFile(picture);
  ASSERT_GT(png.size(), 1000u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

TEST(Program, HelpVersionAndUnknownCommands) {
  auto help = RunProcess(ProgramDir() + "/Korrin", {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("Usage: Korrin"), std::string::npos);
  EXPECT_NE(help.output.find("info"), std::string::npos);

  auto version = RunProcess(ProgramDir() + "/Korrin", {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "Korrin 2020.6.1\n");

  // Every command explains itself.
  for (const char* command : {"info", "ahu", "update-database"}) {
    auto commandHelp = RunProcess(ProgramDir() + "/Korrin", {command, "--help"});
    EXPECT_EQ(commandHelp.exitCode, 0) << command << commandHelp.errors;
    EXPECT_EQ(commandHelp.output.find(std::string("Usage: Korrin ") + command), 0u) << command;
    EXPECT_NE(commandHelp.output.find("--help"), std::string::npos) << command;
  }

  auto unknown = RunProcess(ProgramDir() + "/Korrin", {"no-such-command"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.errors.find("unknown command 'no-such-command'"), std::string::npos);
}

// The settings name a database that is not there or not a product
// database: the program says which file was named and which one it uses.
TEST(Program, SaysWhichProductDatabaseIsUsedInsteadOfTheNamedOne) {
  const std::string config = korrin_test::MakeTempDir("config");
  const std::string notADatabase = config + "/not-a-database.qpd";
  korrin_test::WriteFile(notADatabase, "just some text");
  const std::string demo = ProgramDir() + "/Korrin_19d.qpd";
  const struct {
    std::string named;
    std::string notice;
  } cases[] = {
      {notADatabase, "Korrin info: The product database could not be opened: " + notADatabase +
                         "; the product database in use is " + demo + "."},
      {config + "/gone.qpd", "Korrin info: the product database " + config +
                                 "/gone.qpd named in the settings does not exist; the settings "
                                 "now name " + demo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    {
      korrin_test::ScopedSettingsDirectory settings;
      settings.Use(config);
      std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
      ASSERT_EQ(registry->SelectKey("Software\\Korrin\\Korrin\\General\\Settings"), 0);
      registry->WriteText("ZK_DB_Local_Name", c.named.c_str());
    }
    auto result = RunProcess(ProgramDir() + "/Korrin", {}, {{"XDG_CONFIG_HOME", config}});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(result.errors.find(c.notice), std::string::npos) << result.errors;
    EXPECT_NE(result.output.find("Product database:   " + demo + "\n"), std::string::npos);
  }
}

}  // namespace
