// "Korrin ui" as a client meets it over HTTP: who may use it, what a change
// of a dialog answers, the pictures and exports, the settings it shares with
// the command line, and the database update with its progress.
#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/ProgramFixture.h"
#include "frontend/UiServer.h"
#include "support/TestEnvironment.h"
#include "support/TestPortal.h"

namespace korrin_test {
namespace {

class WebServerTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    work_ = MakeTempDir("ui-work");
  }

  // Passes the same configuration and data directories as the fixture's commands, so that browser
  // and command line share one settings store.
  void StartServer() {
    std::vector<std::pair<std::string, std::string>> environment = environment_;
    environment.emplace_back("XDG_CONFIG_HOME", config());
    environment.emplace_back("XDG_DATA_HOME", data());
    ASSERT_TRUE(server_.Start(environment, work_)) << "Korrin ui printed no address";
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_.port());
    client_->set_read_timeout(60, 0);
  }

  // A change of a dialog through the page's call: its answer.
  nlohmann::json Change(const std::string& dialog,
                        const std::vector<std::pair<std::string, std::string>>& changes) {
    // Each change becomes a two-string array, e.g. {"changes": [["supply-flow", "150"]]}, posted
    // to "api/<dialog>" under the token.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& change : changes) list.push_back({change.first, change.second});
    auto response = client_->Post((server_.base() + "api/" + dialog).c_str(),
                                  nlohmann::json({{"changes", list}}).dump(), "application/json");
    EXPECT_TRUE(response) << "no answer";
    // With no answer the test goes on with an empty object, so the value() lookups that follow
    // give their defaults.
    if (!response) return nlohmann::json::object();
    EXPECT_EQ(response->status, 200) << response->body;
    // Parsing without exceptions gives a discarded value for a body that is not JSON, which the
    // callers' checks then fail on.
    return nlohmann::json::parse(response->body, nullptr, false);
  }

  // The address comes without a leading slash, because base() already ends with one.
  httplib::Result Get(const std::string& address) {
    return client_->Get((server_.base() + address).c_str());
  }

  std::string work_;
  UiServer server_;
  std::unique_ptr<httplib::Client> client_;
};

// Splits text at '\n' and drops empty lines: "a\n\nb" gives {"a", "b"}, and a last line without
// '\n' is kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    if (!line.empty()) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST_F(WebServerTest, OnlyTheTokenOnTheOwnHostIsServedAndOnlyOnLoopback) {
  StartServer();
  // The base "/abc/" gives the token "abc".
  const std::string token = server_.base().substr(1, server_.base().size() - 2);
  const std::string own = "127.0.0.1:" + std::to_string(server_.port());
  const struct {
    const char* what;
    std::string path;
    std::string host;
    int status;
  } cases[] = {
      {"the page with its token", server_.base(), own, 200},
      {"the page by the name localhost", server_.base() + "ahu", "localhost:" + std::to_string(server_.port()), 200},
      {"no token", "/", own, 403},
      {"no token, a dialog call", "/api/ahu", own, 403},
      {"a wrong token", "/" + std::string(token.size(), '0') + "/", own, 403},
      {"the token without its slash", "/" + token, own, 403},
      {"a token one digit short", "/" + token.substr(1) + "/", own, 403},
      {"the token in the query", "/?token=" + token, own, 403},
      {"another site's name for this address", server_.base(), "attacker.example:" + std::to_string(server_.port()), 403},
  };
  for (const auto& c : cases) {
    // Sets the Host header itself, so the server's check of the name it is reached by can be
    // exercised.
    httplib::Headers headers = {{"Host", c.host}};
    auto response = client_->Get(c.path.c_str(), headers);
    ASSERT_TRUE(response) << c.what;
    EXPECT_EQ(response->status, c.status) << c.what;
  }
  // A refused change runs nothing.
  const std::string settings = StoredSettings();
  auto refused = client_->Post("/api/ahu", R"({"changes": [["supply-flow", "150"]]})",
                               "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);
  EXPECT_EQ(StoredSettings(), settings);

  // Another loopback address of this computer reaches nothing.
  const int socketFd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(socketFd, 0);
  sockaddr_in other = {};
  other.sin_family = AF_INET;
  other.sin_port = htons(static_cast<uint16_t>(server_.port()));
  inet_pton(AF_INET, "127.0.0.2", &other.sin_addr);
  EXPECT_NE(connect(socketFd, reinterpret_cast<sockaddr*>(&other), sizeof(other)), 0)
      << "the server listens beyond 127.0.0.1";
  close(socketFd);
}

TEST_F(WebServerTest, BadInputGetsTheCommandLinesAnswerAndChangesNothing) {
  StartServer();
  const nlohmann::json start = Change("ahu", {{"supply-flow", "150"}, {"extract-flow", "140"}});
  ASSERT_EQ(start.value("status", -1), 0) << start.dump();
  // Each dialog opened once, as a user would have, so that its record is
  // stored.
  for (const char* dialog : {"atd", "cp", "box"}) Change(dialog, {});
  const std::string settings = StoredSettings();
  const struct {
    const char* dialog;
    const char* option;
    const char* value;
  } cases[] = {
      {"ahu", "supply-flow", "-5"},   {"ahu", "supply-flow", "0x10"}, {"ahu", "extract-flow", "inf"},
      {"ahu", "height", "12 mm"},     {"ahu", "unit", "KORRIN 999"},  {"ahu", "pre-heater", "electric"},
      {"ahu", "flow-unit", "gallons"}, {"ahu", "supply-flow", "--help"},
      {"atd", "user-code", "ELEVENCHARS"}, {"cp", "orientation", "sideways"},
      {"box", "f", "maybe"},
  };
  for (const auto& c : cases) {
    const nlohmann::json answer = Change(c.dialog, {{c.option, c.value}});
    // The "--option=value" form keeps a value such as "--help" a value, not a second option.
    const ProcessResult cli = Run({c.dialog, std::string("--") + c.option + "=" + c.value});
    EXPECT_NE(cli.exitCode, 0) << c.option << " " << c.value;
    // The page's status is the command's exit code for the same bad value.
    EXPECT_EQ(answer.value("status", -1), cli.exitCode) << c.option << " " << c.value;
    const std::vector<std::string> messages = answer.value("messages", std::vector<std::string>());
    // The page says what the command says, in its own words: no command
    // name, no option flags.
    EXPECT_GE(messages.size(), Lines(cli.errors).size()) << cli.errors;
    for (const std::string& message : messages) {
      EXPECT_EQ(message.find(std::string("Korrin ") + c.dialog + ":"), std::string::npos)
          << message;
      EXPECT_EQ(message.find(std::string("--") + c.option), std::string::npos) << message;
    }
    // The dialog is shown as it was, not left empty.
    EXPECT_TRUE(answer["view"].is_object()) << c.option << " " << c.value;
  }
  // After all the refused values, the flow from the first change is still in force.
  EXPECT_EQ(Change("ahu", {}).at("view").at("inputs").at("supplyFlow"), 150.0);

  // The messages name the page's fields by their labels, in the page's
  // language.
  const auto says = [this](const std::string& dialog, const std::pair<std::string, std::string>& change,
                           const std::string& expected) {
    const std::vector<std::string> messages =
        Change(dialog, {change}).value("messages", std::vector<std::string>());
    EXPECT_NE(std::find(messages.begin(), messages.end(), expected), messages.end())
        << expected << " is not among:\n" << nlohmann::json(messages).dump(1);
  };
  says("ahu", {"supply-flow", "-5"}, "Supply flow: '-5' is negative; flows and pressures are 0 or more");
  says("box", {"f", "maybe"}, "F: outlets on the front face: expected on or off, not 'maybe'");
  says("cp", {"orientation", "sideways"},
       "Orientation: expected left, right, up or down, not 'sideways'");
  const nlohmann::json german = Change("ahu", {{"language", "1503"}});
  // Text "20001" is the supply flow label in the chosen language; it must differ from the label
  // asserted before.
  const std::string label = german.at("texts").at("20001").get<std::string>();
  ASSERT_NE(label, "Supply flow");
  says("ahu", {"supply-flow", "-5"}, label + ": '-5' is negative; flows and pressures are 0 or more");
  // 1512 is set before the next check, whose expected wording is the English one.
  Change("ahu", {{"language", "1512"}});
  // So do the reasons under the state.
  const nlohmann::json atd = Change("atd", {{"supply-flow", ""}});
  const std::vector<std::string> obstacles =
      atd.at("view").value("placementObstacles", std::vector<std::string>());
  ASSERT_FALSE(obstacles.empty()) << atd.dump();
  EXPECT_EQ(obstacles[0], "no supply air flow above 0 l/s (Supply flow)");

  const nlohmann::json unknown = Change("ahu", {{"export", "/tmp/elsewhere.xml"}});
  // A change that names a file path is answered with status 2.
  EXPECT_EQ(unknown.value("status", -1), 2);
  // A change whose entries are numbers, not strings, is refused as a bad request (400).
  auto malformed = client_->Post((server_.base() + "api/ahu").c_str(), "{\"changes\": [[1, 2]]}",
                                 "application/json");
  ASSERT_TRUE(malformed);
  EXPECT_EQ(malformed->status, 400);
  auto cut = client_->Post((server_.base() + "api/ahu").c_str(),
                           R"({"changes": [["supply-flow", "1\u00005"]]})", "application/json");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->status, 400) << "a value with a NUL was taken";
  // None of the refused or failed changes above reached the settings store.
  EXPECT_EQ(StoredSettings(), settings);
}

TEST_F(WebServerTest, ASelectionStartedInTheBrowserContinuesOnTheCommandLine) {
  StartServer();
  const nlohmann::json answer =
      Change("ahu", {{"flow-unit", "m3/h"},
                     {"supply-flow", "540"},
                     {"extract-flow", "504"},
                     {"unit", "KORRIN 420 QV"},
                     {"pre-heater", "electric"}});
  ASSERT_EQ(answer.value("status", -1), 0) << answer.dump();
  const nlohmann::json page = answer.at("view");
  const nlohmann::json cli = RunJson({"ahu"});
  // The page's view and the command's JSON must agree on each of these parts.
  for (const char* pointer : {"/selection", "/inputs", "/units", "/lists", "/identity", "/results"}) {
    const nlohmann::json::json_pointer at(pointer);
    EXPECT_EQ(cli.at(at), page.at(at)) << pointer;
  }
  // And back: a change on the command line is what the page shows next.
  RunJson({"ahu", "--after-heater", "electric"});
  EXPECT_EQ(Change("ahu", {}).at("view").at("lists"), RunJson({"ahu"}).at("lists"));
}

// The Compare view's call is the command's comparison of the stored duty,
// which saves nothing; choosing a row is the page's unit type change.
TEST_F(WebServerTest, TheComparisonIsTheCommandsAndChoosingARowSelectsItsUnit) {
  StartServer();
  ASSERT_EQ(Change("ahu", {{"supply-flow", "150"}, {"extract-flow", "140"}}).value("status", -1), 0);
  const std::string stored = StoredSettings();
  // The page's comparison must equal the command's --compare output, and must not save anything.
  auto compared = Get("api/ahu/compare?sort=size");
  ASSERT_TRUE(compared);
  ASSERT_EQ(compared->status, 200) << compared->body;
  const nlohmann::json answer = nlohmann::json::parse(compared->body);
  EXPECT_EQ(answer["comparison"], RunJson({"ahu", "--compare", "--sort", "size"}));
  EXPECT_EQ(StoredSettings(), stored);
  const nlohmann::json& units = answer["comparison"]["units"];
  ASSERT_GE(units.size(), 2u);
  // The last row's familyId is chosen as the unit, and the view must then show that row's identity
  // and sound.
  const std::string last = units.back()["identity"]["familyId"];
  const nlohmann::json chosen = Change("ahu", {{"unit", last}});
  EXPECT_EQ(chosen["view"]["identity"], units.back()["identity"]);
  EXPECT_EQ(chosen["view"]["sound"], units.back()["sound"]);

  auto badSort = Get("api/ahu/compare?sort=loud");
  ASSERT_TRUE(badSort);
  const nlohmann::json refused = nlohmann::json::parse(badSort->body);
  // An unknown sort gets status 2 and no comparison. Only the ahu dialog has a compare call, so
  // atd gets 404.
  EXPECT_EQ(refused["status"], 2);
  EXPECT_TRUE(refused["comparison"].is_null());
  auto otherDialog = Get("api/atd/compare");
  ASSERT_TRUE(otherDialog);
  EXPECT_EQ(otherDialog->status, 404);
}

TEST_F(WebServerTest, AnOptionOfTheUnitUnlikeTheChoicesIsSaidOnThePage) {
  StartServer();
  const std::string database = CompileBuiltInOptionsDatabase();
  const struct {
    const char* side;
    const char* preHeater;
    bool plate;
    std::string message;
    const char* member;  // the JSON member that names the option
  } cases[] = {
      {"right", "electric", false,
       "KORRIN 990 QV R EH K has the ceiling mounting plate built in, although it was "
       "declined",
       "builtInDeclined"},
      {"left", "none", true,
       "KORRIN 990 QV L has no ceiling mounting plate, although it was chosen; the "
       "model parameters carry it all the same",
       "chosenMissing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    // Each case loads the database from CompileBuiltInOptionsDatabase and picks a side, pre-heater
    // and plate choice that conflict with the unit found.
    const nlohmann::json answer = Change("ahu", {{"database-file", database},
                                                 {"unit", "KORRIN 990 QV"},
                                                 {"inspection-side", c.side},
                                                 {"pre-heater", c.preHeater},
                                                 {"ceiling-plate", c.plate ? "yes" : "no"}});
    ASSERT_EQ(answer.value("status", -1), 0) << answer.dump();
    const std::vector<std::string> messages =
        answer.value("messages", std::vector<std::string>());
    EXPECT_NE(std::find(messages.begin(), messages.end(), c.message), messages.end())
        << answer.dump();
    const nlohmann::json& view = answer.at("view");
    EXPECT_EQ(view.at("inputs").at("ceilingPlate"), c.plate);
    EXPECT_EQ(view.at(c.member).size(), 1u) << view.dump();
    // In both cases the first accessory, the plate, is shown unticked.
    EXPECT_EQ(view.at("accessories").at(0).at("checked"), false)
        << "the plate is ticked on a unit that has it declined, or that does not have it";
  }
}

TEST_F(WebServerTest, PicturesFollowTheSelectionAndExportsDownload) {
  StartServer();
  nlohmann::json answer = Change("ahu", {{"supply-flow", "150"}, {"extract-flow", "140"}});
  // Before a unit is chosen, no pictures or model exist and the exports answer 409.
  EXPECT_TRUE(answer.at("pictures").empty()) << "pictures of a unit not selected";
  auto none = Get("api/ahu/picture/fan");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 404);
  EXPECT_TRUE(answer.at("model").is_null()) << "a 3D model of a unit not selected";
  for (const char* call : {"api/ahu/export", "api/ahu/ifc", "api/ahu/model"}) {
    auto noExport = Get(call);
    ASSERT_TRUE(noExport);
    EXPECT_EQ(noExport->status, 409) << call;
  }

  answer = Change("ahu", {{"unit", "KORRIN 415 QV"}});
  ASSERT_TRUE(answer.at("pictures").contains("fan")) << answer.dump();
  ASSERT_TRUE(answer.at("pictures").contains("sound"));
  // The answer names the picture's address relative to the token's base.
  auto fan = client_->Get((server_.base() + answer["pictures"]["fan"].get<std::string>()).c_str());
  ASSERT_TRUE(fan);
  EXPECT_EQ(fan->get_header_value("Content-Type"), "image/svg+xml");
  EXPECT_NE(fan->body.find("<svg"), std::string::npos);
  // The pictures are drawn into the private directory, whose path must never show up in a message.
  for (const std::string& message : answer.value("messages", std::vector<std::string>())) {
    EXPECT_EQ(message.find(work_), std::string::npos) << "a private file shown: " << message;
  }

  const nlohmann::json moved = Change("ahu", {{"supply-flow", "180"}});
  // The picture's address changes with the flow, and so does the diagram served.
  EXPECT_NE(moved["pictures"]["fan"], answer["pictures"]["fan"]);
  auto fanMoved = Get("api/ahu/picture/fan");
  ASSERT_TRUE(fanMoved);
  EXPECT_NE(fanMoved->body, fan->body) << "the fan diagram did not follow the flow";

  // In other units and another language the page's pictures are the
  // command line's pictures of the same selection (whose operating point,
  // units and texts the diagram tests read back).
  Change("ahu", {{"supply-pressure", "100"}, {"flow-unit", "m3/h"}, {"language", "1503"}});
  const std::string drawn = MakeTempDir("drawn");
  ProcessResult command =
      Run({"ahu", "--fan-diagram", drawn + "/fan.svg", "--sound-diagram", drawn + "/sound.svg"});
  ASSERT_EQ(command.exitCode, 0) << command.errors;
  for (const char* picture : {"fan", "sound"}) {
    SCOPED_TRACE(picture);
    auto served = Get(std::string("api/ahu/picture/") + picture);
    ASSERT_TRUE(served);
    ASSERT_EQ(served->status, 200);
    std::ifstream file(drawn + "/" + picture + ".svg", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty());
    // Cairo numbers its surfaces and clips per process.
    const std::regex counter("(surface|clip)[0-9]+");
    EXPECT_TRUE(std::regex_replace(served->body, counter, "$1") ==
                std::regex_replace(bytes, counter, "$1"))
        << "the page's " << picture << " diagram is not the command line's";
  }

  auto exported = Get("api/ahu/export");
  ASSERT_TRUE(exported);
  ASSERT_EQ(exported->status, 200) << exported->body;
  // The file name is the unit name with spaces turned to hyphens: "KORRIN 415 QV R" gives
  // "Korrin-ahu-KORRIN-415-QV-R.xml".
  EXPECT_EQ(exported->get_header_value("Content-Disposition"),
            "attachment; filename=\"Korrin-ahu-KORRIN-415-QV-R.xml\"");
  EXPECT_NE(exported->body.find("<prop id=\"Name\" info=\"Name of unit\">KORRIN 415 QV R</prop>"),
            std::string::npos);
  auto ifc = Get("api/ahu/ifc");
  ASSERT_TRUE(ifc);
  ASSERT_EQ(ifc->status, 200) << ifc->body;
  EXPECT_EQ(ifc->get_header_value("Content-Disposition"),
            "attachment; filename=\"Korrin-ahu-KORRIN-415-QV-R.ifc\"");
  EXPECT_EQ(ifc->get_header_value("Content-Type"), "application/x-step");
  EXPECT_NE(ifc->body.find("=IFCUNITARYEQUIPMENT('"), std::string::npos);
  EXPECT_NE(ifc->body.find(",'KORRIN 415 QV R',"), std::string::npos);

  // The 3D view's model: binary glTF of the selected unit, at the address
  // the answer names.
  const nlohmann::json shown = Change("ahu", {});
  ASSERT_TRUE(shown.at("model").is_string()) << shown.dump();
  auto model = client_->Get((server_.base() + shown["model"].get<std::string>()).c_str());
  ASSERT_TRUE(model);
  ASSERT_EQ(model->status, 200) << model->body;
  EXPECT_EQ(model->get_header_value("Content-Type"), "model/gltf-binary");
  // A binary glTF file starts with the magic bytes "glTF".
  EXPECT_EQ(model->body.compare(0, 4, "glTF"), 0);
  EXPECT_NE(model->body.find("\"code\":\"KORRIN 415 QV R\""), std::string::npos);
  // The renderer's modules are the program's own files.
  for (const char* module :
       {"static/viewer.js", "static/three/three.module.js", "static/three/GLTFLoader.js"}) {
    auto served = Get(module);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200) << module;
    EXPECT_EQ(served->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
    // No bare import of 'three', which a browser cannot resolve without an import map.
    EXPECT_EQ(served->body.find("from 'three'"), std::string::npos) << module;
    // Only the renderer's own modules, which never change during a run,
    // may be kept by the browser.
    const bool renderer = std::string(module).find("/three/") != std::string::npos;
    EXPECT_EQ(served->get_header_value("Cache-Control"),
              renderer ? "private, max-age=86400, immutable" : "no-store")
        << module;
    // Exactly one Cache-Control header, so the browser gets no second, conflicting instruction.
    EXPECT_EQ(served->get_header_value_count("Cache-Control"), 1u) << module;
  }

  // A room-side product's preview is a PNG.
  const nlohmann::json part = Change("cp", {{"type", "1"}});
  ASSERT_TRUE(part.at("pictures").contains("preview")) << part.dump();
  auto preview = Get("api/cp/picture/preview");
  ASSERT_TRUE(preview);
  // The eight-byte PNG signature.
  EXPECT_EQ(preview->body.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);

  EXPECT_EQ(server_.Stop(), 0);
  // A normal stop removes the server's private directory.
  EXPECT_TRUE(std::filesystem::is_empty(work_)) << "the private directory was left behind";
}

TEST_F(WebServerTest, TheDatabaseUpdateReportsItsProgressAndTheDialogsUseTheNewDatabase) {
  TestPortal* portal = SharedPortal();
  ASSERT_NE(portal, nullptr) << "the test portal does not run";
  // Publishes a database that lists the given unit type and makes the portal offer only that file.
  // The bytes are returned so that the received count can be compared with their size.
  const auto offer = [portal](const std::string& name, const std::string& code) {
    const std::string database = ReadFile(CompileMarkerDatabase(code));
    portal->PublishFile(name, database);
    PortalBehaviour behaviour;
    behaviour.answer = PortalAnswer({name});
    portal->Configure(behaviour);
    return database;
  };
  environment_ = {{"KORRIN_PORTAL_URL", portal->BaseUrl()},
                  {"KORRIN_PORTAL_CA_BUNDLE", portal->CaBundle()}};
  StartServer();
  const auto progress = [this] {
    auto polled = Get("api/update-database");
    EXPECT_TRUE(polled);
    return polled ? nlohmann::json::parse(polled->body) : nlohmann::json::object();
  };

  // Choosing the portal in a dialog downloads its newest database in that
  // pass, which reports the download.
  const std::string first = offer("Korrin_30a.qpd", "KORRIN WEB 1");
  const nlohmann::json portalChosen = Change("ahu", {{"database", "portal"}});
  EXPECT_EQ(Texts(portalChosen.at("view").at("lists").at("unitType")),
            std::vector<std::string>({"KORRIN WEB 1"}))
      << portalChosen.dump();
  // The download in that pass is reported as done, with every byte of the file received.
  EXPECT_EQ(progress().value("received", 0), static_cast<int64_t>(first.size()));
  EXPECT_FALSE(progress().value("downloading", true));

  // The update fetches a newer one on its own thread.
  const std::string second = offer("Korrin_31a.qpd", "KORRIN WEB 2");
  auto started = client_->Post((server_.base() + "api/update-database").c_str(), "", "text/plain");
  ASSERT_TRUE(started);
  // 202: the update runs on in the background, and its state is polled up to 600 times, 50 ms
  // apart (about 30 s), until it has ended.
  EXPECT_EQ(started->status, 202);
  nlohmann::json state;
  for (int i = 0; i < 600; ++i) {
    state = progress();
    if (state.value("ended", false)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(state.value("ended", false)) << state.dump();
  EXPECT_EQ(state.value("status", -1), 0) << state.dump();
  EXPECT_EQ(state.value("received", 0), static_cast<int64_t>(second.size()));

  // An ordinary change after the update lists the unit type of the newer database.
  const nlohmann::json answer = Change("ahu", {});
  EXPECT_EQ(Texts(answer.at("view").at("lists").at("unitType")),
            std::vector<std::string>({"KORRIN WEB 2"}));
}

TEST_F(WebServerTest, APageOpeningSaysWhatTheStartChangedAndBadPortsAreRefused) {
  const std::string gone = config() + "/gone.qpd";
  std::filesystem::create_directories(config() + "/Korrin");
  // A settings store that names a database file that does not exist, so the start has to name
  // another one.
  WriteFile(config() + "/Korrin/registry",
            "# Korrin settings store, format 1\n\n"
            "[Software\\\\Korrin\\\\Korrin\\\\General\\\\Settings]\n"
            "ZK_DB_Local_Name=" + gone + "\n");
  StartServer();
  const std::string notice = "Korrin ui: the product database " + gone +
                             " named in the settings does not exist; the settings now name " +
                             ProgramDir() + "/Korrin_19d.qpd";
  const auto says = [&](const nlohmann::json& answer) {
    const std::vector<std::string> messages = answer.value("messages", std::vector<std::string>());
    return std::find(messages.begin(), messages.end(), notice) != messages.end();
  };
  // The notice comes with the answer to each dialog's opening without changes, but not with the
  // answer to a change.
  EXPECT_TRUE(says(Change("ahu", {}))) << Change("ahu", {}).dump();
  EXPECT_TRUE(says(Change("cp", {})));
  EXPECT_FALSE(says(Change("ahu", {{"supply-flow", "100"}}))) << "repeated with every change";

  // A port that is taken, and ports that are none.
  const int taken = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(taken, 1), 0);
  socklen_t length = sizeof(address);
  getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string takenPort = std::to_string(ntohs(address.sin_port));
  // A taken port ends with 1; a value that is no port from 1 to 65535 ends with 2.
  const RefusedRun runs[] = {
      {{"ui", "--port", takenPort}, 1, "Korrin ui: cannot listen on 127.0.0.1:" + takenPort},
      {{"ui", "--port", "0"}, 2, "Korrin ui: --port: '0' is not a port number (1 to 65535)"},
      {{"ui", "--port", "65536"}, 2, "is not a port number"},
      {{"ui", "--port", "80.5"}, 2, "is not a port number"},
      {{"ui", "--port", "http"}, 2, "is not a port number"},
  };
  for (const RefusedRun& run : runs) {
    const ProcessResult result = Run(run.arguments);
    EXPECT_EQ(result.exitCode, run.exitCode) << run.arguments[2];
    EXPECT_NE(result.errors.find(run.message), std::string::npos) << result.errors;
  }
  // Closed only after all runs, so the port stays taken for the first one.
  close(taken);

  // An address that cannot be shown is not served.
  options_.standardOutput = "/dev/full";
  const ProcessResult unseen = Run({"ui"});
  EXPECT_EQ(unseen.exitCode, 1);
  EXPECT_NE(unseen.errors.find("Korrin ui: the output could not be written"), std::string::npos)
      << unseen.errors;
}

}  // namespace
}  // namespace korrin_test
