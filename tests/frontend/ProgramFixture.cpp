/*
 * Shared helpers for the program's front-end tests: the demo family list, two product databases
 * compiled from JSON templates through CompileProductFixture, a reader of "text" members, and the
 * ProgramFixture methods. SetUp gives each test fresh settings and data directories. Run points
 * XDG_CONFIG_HOME and XDG_DATA_HOME at those directories, so every other method depends on SetUp
 * having run first. RunJson, StoredSettings and ExpectRefusedWithoutChange are built on Run and on
 * the settings file under the settings directory.
 */
#include "frontend/ProgramFixture.h"

#include "support/ProductFixture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {

const std::vector<std::string> kDemoFamilies = {
    "KORRIN 410 QC", "KORRIN 410 QV", "KORRIN 415 QC", "KORRIN 415 QV",
    "KORRIN 420 QV", "KORRIN 430 EC", "KORRIN 455 QV",
};

// The template below marks the header with $H and the product code with $C; the loop swaps every
// marker before compiling.
std::string CompileMarkerDatabase(const std::string& code, const std::string& header) {
  // $H is the header text, $C the family's product code.
  std::string source = R"({"format": "korrin-products/1", "records": [
    {"class": "000", "key": "FILEHEADER", "attributes": {"1503": {"text": "$H"}}},
    {"class": "AFA", "key": "$C", "attributes": {"1150": {"int32": [2]}, "1505": {"text": "$C"}},
     "members": ["$C R"]},
    {"class": "AFA", "key": "$C R", "attributes": {"1150": {"int32": [1]},
     "1507": {"text": "TYP=R;SIL=0;EPH=0;WPH=0;EAH=0;WAH=0;KAT=0;D=160;"}}}]})";
  // Each '$' starts a two-character marker that is replaced whole; with code "KORRIN 410 QC", "$C
  // R" becomes "KORRIN 410 QC R".
  for (std::size_t at = source.find('$'); at != std::string::npos; at = source.find('$', at)) {
    // Any marker letter other than H takes the product code.
    const std::string& value = source[at + 1] == 'H' ? header : code;
    source.replace(at, 2, value);
    // Scanning resumes after the inserted text, so a '$' inside header or code is never taken as a
    // marker; without this, a header holding "$H" would be replaced again and again.
    at += value.size();
  }
  return CompileProductFixture(source, "products.qpd");
}

std::string CompileBuiltInOptionsDatabase() {
  return CompileProductFixture(R"({"format": "korrin-products/1", "records": [
    {"class": "000", "key": "FILEHEADER", "attributes": {"1503": {"text": "Korrin"}}},
    {"class": "AFA", "key": "KORRIN 990 QV", "attributes": {"1150": {"int32": [2]},
     "1505": {"text": "KORRIN 990 QV"}}, "members": ["KORRIN 990 QV L", "KORRIN 990 QV R EH K"]},
    {"class": "AFA", "key": "KORRIN 990 QV L", "attributes": {"1150": {"int32": [1]},
     "1507": {"text": "TYP=L;SIL=2;EPH=0;WPH=0;EAH=0;WAH=0;KAT=0;D=160;"}}},
    {"class": "AFA", "key": "KORRIN 990 QV R EH K", "attributes": {"1150": {"int32": [1]},
     "1507": {"text": "TYP=R;SIL=0;EPH=1;WPH=0;EAH=0;WAH=0;KAT=1;D=160;"}}}]})",
                               "products.qpd");
}

// A value that is not an array gives an empty vector; an item without "text" contributes "".
std::vector<std::string> Texts(const nlohmann::json& list) {
  std::vector<std::string> texts;
  if (!list.is_array()) return texts;
  for (const nlohmann::json& item : list) texts.push_back(item.value("text", ""));
  return texts;
}

void ProgramFixture::SetUp() {
  config_ = MakeTempDir("config");
  data_ = MakeTempDir("data");
}

// environment_ is copied because this method is const; the two XDG variables are added to the copy
// for this run only.
ProcessResult ProgramFixture::Run(const std::vector<std::string>& arguments) const {
  std::vector<std::pair<std::string, std::string>> environment = environment_;
  environment.emplace_back("XDG_CONFIG_HOME", config_);
  environment.emplace_back("XDG_DATA_HOME", data_);
  return RunProcess(ProgramDir() + "/Korrin", arguments, environment, options_);
}

// The arguments are taken by value, so appending --json leaves the caller's vector unchanged.
nlohmann::json ProgramFixture::RunJson(std::vector<std::string> arguments) const {
  arguments.push_back("--json");
  const ProcessResult result = Run(arguments);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  // Parsing without exceptions marks bad output as discarded; an empty object is then returned, so
  // later lookups in the test fail as expectations rather than crashing.
  nlohmann::json json = nlohmann::json::parse(result.output, nullptr, false);
  EXPECT_FALSE(json.is_discarded()) << result.output;
  return json.is_discarded() ? nlohmann::json::object() : json;
}

std::string ProgramFixture::StoredSettings() const {
  const std::string path = config_ + "/Korrin/registry";
  return PathExists(path) ? ReadFile(path) : "";
}

// Each run's message and the unchanged settings are checked against the snapshot taken before any
// run; arguments[1] labels failures, so each run needs at least two arguments.
void ProgramFixture::ExpectRefusedWithoutChange(const std::vector<RefusedRun>& runs) const {
  const std::string settings = StoredSettings();
  for (const RefusedRun& run : runs) {
    const ProcessResult result = Run(run.arguments);
    EXPECT_EQ(result.exitCode, run.exitCode) << run.arguments[1];
    EXPECT_NE(result.errors.find(run.message), std::string::npos) << result.errors;
    EXPECT_EQ(StoredSettings(), settings) << run.arguments[1];
  }
}

}  // namespace korrin_test
