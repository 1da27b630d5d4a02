#include "MainUIWin/WebServer.h"

#include <httplib.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>

#include "Dialogs/ProductDatabase.h"
#include "MainUIWin/CapturedRun.h"
#include "MainUIWin/DownloadProgress.h"
#include "MainUIWin/WebAccess.h"
#include "MainUIWin/WebConnection.h"
#include "MainUIWin/WebDialogs.h"
#include "MainUIWin/WebFront.h"
#include "UtilityLib/WholeFile.h"

namespace {

const char kJson[] = "application/json; charset=utf-8";
const std::size_t kLargestRequest = 64 * 1024;
// What a body may take on the wire beyond kLargestRequest: the framing of a
// chunked one.
const std::size_t kBodyFraming = 16 * 1024;
// The time an admitted request has for its body.
const int kBodySeconds = 10;
// The 3D renderer's largest module is 1.5 MiB.
const std::size_t kLargestPageFile = 4 * 1024 * 1024;

// The pages and what they load: served by name only, never by a path taken
// from the request.
struct PageFile {
  const char* address;  // after the token
  const char* file;     // in the page directory
  const char* type;
};
// Every dialog ("/ahu") is the one dialog page, which reads its name from
// the address.
const PageFile kDialogPage = {nullptr, "dialog.html", "text/html; charset=utf-8"};
const PageFile kPageFiles[] = {
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/static/korrin.css", "korrin.css", "text/css; charset=utf-8"},
    {"/static/korrin.js", "korrin.js", "text/javascript; charset=utf-8"},
    {"/static/viewer.js", "viewer.js", "text/javascript; charset=utf-8"},
    // three.js, copied beside the pages by the build with its imports made
    // relative (platform/MainUIWin/viewer).
    {"/static/three/three.core.js", "three/three.core.js", "text/javascript; charset=utf-8"},
    {"/static/three/three.module.js", "three/three.module.js", "text/javascript; charset=utf-8"},
    {"/static/three/OrbitControls.js", "three/OrbitControls.js", "text/javascript; charset=utf-8"},
    {"/static/three/GLTFLoader.js", "three/GLTFLoader.js", "text/javascript; charset=utf-8"},
    {"/static/three/BufferGeometryUtils.js", "three/BufferGeometryUtils.js",
     "text/javascript; charset=utf-8"},
    {"/static/three/SkeletonUtils.js", "three/SkeletonUtils.js", "text/javascript; charset=utf-8"},
    {"/static/three/CSS2DRenderer.js", "three/CSS2DRenderer.js", "text/javascript; charset=utf-8"},
};

// The file served at an address after the token; null for none.
const PageFile* FindPage(const std::string& address) {
  for (const PageFile& page : kPageFiles) {
    if (address == page.address) return &page;
  }
  if (!address.empty() && FindWebDialog(address.substr(1)) != nullptr) return &kDialogPage;
  return nullptr;
}

std::string Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Answer(httplib::Response& response, int status, const nlohmann::json& body) {
  response.status = status;
  response.set_content(Dump(body), kJson);
}

void Refuse(httplib::Response& response, int status, const std::string& message) {
  Answer(response, status, {{"messages", {message}}});
}

// "/api/ahu/picture/fan" -> {"api", "ahu", "picture", "fan"}
std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(path);
  while (std::getline(in, part, '/')) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

// cpp-httplib's server, answering the requests the front hands over rather
// than accepting connections itself.
class RequestServer : public httplib::Server {
 public:
  void ServeConnection(WebConnection* connection) {
    bool closed = false;
    process_request(*connection, true, closed, [](httplib::Request&) {});
  }
};

}  // namespace

struct WebServer::State {
  State(C_BLDll* library, const std::string& pages, const std::string& work,
        const std::string& accessToken)
      : pageDirectory(pages), token(accessToken), driver(library, work),
        front([this](const std::string& line) { return RequestLineHasAccessToken(line, token); },
              [this](int fd, const std::string& head) {
                WebConnection connection(fd, head, kLargestRequest + kBodyFraming, kBodySeconds);
                server.ServeConnection(&connection);
              }) {}

  std::string pageDirectory;
  std::string token;
  int port = -1;
  RequestServer server;

  // One command at a time drives the library and owns stdout and stderr.
  std::mutex library;
  WebDialogDriver driver;

  // The database update, run on its own thread.
  std::atomic<bool> updating{false};
  // A dialog pass is running: it may download the portal's database too
  // (when the portal is chosen), and reports its progress the same way.
  std::atomic<bool> passing{false};
  std::atomic<int64_t> received{0};
  std::atomic<int64_t> total{-1};
  std::mutex updateResult;  // guards the three below
  bool updated = false;     // an update has ended since the server started
  int updateStatus = 0;
  std::vector<std::string> updateMessages;
  std::thread updater;
  // Declared last: its workers use everything above.
  WebFront front;

  void Route();
  void ServePage(const std::string& rest, httplib::Response& response) const;
  void ServeApi(const httplib::Request& request, const std::vector<std::string>& parts,
                httplib::Response& response);
  void StartUpdate(httplib::Response& response);
  nlohmann::json UpdateProgress();

  // Marks a dialog pass for the progress reports; made under the library
  // lock.
  struct Pass {
    explicit Pass(State* owner) : state(owner) {
      state->received = 0;
      state->total = -1;
      state->passing = true;
    }
    ~Pass() { state->passing = false; }
    State* state;
  };

  // The download's progress, reported by the library while it updates.
  static void ReportDownload(void* context, int64_t receivedBytes, int64_t totalBytes) {
    auto* state = static_cast<State*>(context);
    state->received = receivedBytes;
    state->total = totalBytes;
  }
};

void WebServer::State::Route() {
  server.set_payload_max_length(kLargestRequest);
  server.set_default_headers({
      {"Cache-Control", "no-store"},
      {"X-Content-Type-Options", "nosniff"},
      {"Referrer-Policy", "no-referrer"},
      {"X-Frame-Options", "DENY"},
      {"Content-Security-Policy",
       "default-src 'self'; img-src 'self'; style-src 'self'; script-src 'self'; "
       "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'"},
  });
  // Access is decided before a request's body is read.
  server.set_pre_routing_handler([this](const httplib::Request& request,
                                        httplib::Response& response) {
    std::string rest;
    if (IsOwnHost(request.get_header_value("Host"), port) &&
        StripAccessToken(request.path, token, &rest)) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    response.status = 403;
    response.set_content(kAccessRefusal, "text/plain; charset=utf-8");
    return httplib::Server::HandlerResponse::Handled;
  });
  const auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
    std::string rest;
    if (!StripAccessToken(request.path, token, &rest)) {
      response.status = 403;
      return;
    }
    const std::vector<std::string> parts = Segments(rest);
    if (!parts.empty() && parts[0] == "api") {
      ServeApi(request, parts, response);
    } else if (request.method == "GET") {
      ServePage(rest, response);
    } else {
      response.status = 405;
    }
  };
  server.Get(".*", dispatch);
  server.Post(".*", dispatch);
}

void WebServer::State::ServePage(const std::string& rest, httplib::Response& response) const {
  const PageFile* page = FindPage(rest);
  if (page == nullptr) {
    response.status = 404;
    response.set_content("Not found\n", "text/plain; charset=utf-8");
    return;
  }
  const std::string path = pageDirectory + "/" + page->file;
  std::string text, problem;
  if (!ReadWholeRegularFile(path, kLargestPageFile, &text, &problem)) {
    response.status = 500;
    response.set_content("The page file " + path + " " + problem + "\n", "text/plain; charset=utf-8");
    return;
  }
  response.set_content(text, page->type);
  // The 3D renderer's modules never change while a server runs, and their
  // address holds this run's token: the browser may keep them for the run
  // instead of fetching 2 MB again on every page it opens.
  if (std::strncmp(page->file, "three/", 6) == 0) {
    response.headers.erase("Cache-Control");
    response.set_header("Cache-Control", "private, max-age=86400, immutable");
  }
}

void WebServer::State::ServeApi(const httplib::Request& request,
                                const std::vector<std::string>& parts,
                                httplib::Response& response) {
  const bool get = request.method == "GET";
  const bool post = request.method == "POST";
  if (parts.size() == 2 && parts[1] == "update-database") {
    if (post) return StartUpdate(response);
    if (get) return Answer(response, 200, UpdateProgress());
    return Refuse(response, 405, "method not allowed");
  }
  if (parts.size() == 2 && parts[1] == "dialogs" && get) {
    nlohmann::json dialogs = nlohmann::json::array();
    for (const WebDialog& dialog : WebDialogs()) {
      dialogs.push_back({{"dialog", dialog.name}, {"title", dialog.title}});
    }
    // During a database update the overview shows its own texts rather
    // than wait for the library.
    std::unique_lock<std::mutex> lock(library, std::try_to_lock);
    return Answer(response, 200,
                  {{"dialogs", dialogs},
                   {"texts", lock.owns_lock() ? driver.Texts() : nlohmann::json::object()}});
  }
  const WebDialog* dialog = parts.size() >= 2 ? FindWebDialog(parts[1]) : nullptr;
  if (dialog == nullptr) return Refuse(response, 404, "no such dialog");
  if (parts.size() == 3 && parts[2] == "form" && get) {
    return Answer(response, 200, WebDialogForm(*dialog));
  }
  if (updating) {
    return Refuse(response, 503,
                  "the product database is being updated; the dialog answers when it is done");
  }
  if (parts.size() == 2 && (get || post)) {
    WebChanges changes;
    if (post) {
      const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
      const nlohmann::json list = body.is_object() ? body.value("changes", nlohmann::json())
                                                   : nlohmann::json();
      if (!list.is_array()) return Refuse(response, 400, "expected {\"changes\": [[option, text], ...]}");
      for (const nlohmann::json& change : list) {
        if (!change.is_array() || change.size() != 2 || !change[0].is_string() ||
            !change[1].is_string()) {
          return Refuse(response, 400, "each change is [option, text], both texts");
        }
        const std::string option = change[0].get<std::string>();
        const std::string text = change[1].get<std::string>();
        // A command line cannot carry a NUL; one would cut the text short
        // unseen.
        if (option.find('\0') != std::string::npos || text.find('\0') != std::string::npos) {
          return Refuse(response, 400, "a change may not contain a NUL character");
        }
        changes.emplace_back(option, text);
      }
    }
    std::lock_guard<std::mutex> lock(library);
    const Pass pass(this);
    return Answer(response, 200, driver.Change(*dialog, changes));
  }
  if (parts.size() == 4 && parts[2] == "picture" && get) {
    std::string bytes, type;
    std::lock_guard<std::mutex> lock(library);
    if (!driver.Picture(dialog->name, parts[3], &bytes, &type)) {
      return Refuse(response, 404, "no picture: no product is selected");
    }
    response.set_content(bytes, type.c_str());
    return;
  }
  if (parts.size() == 3 && parts[2] == "compare" && get && std::string(dialog->name) == "ahu") {
    std::lock_guard<std::mutex> lock(library);
    const Pass pass(this);
    return Answer(response, 200, driver.Compare(request.get_param_value("sort")));
  }
  if (parts.size() == 3 &&
      (parts[2] == "export" || parts[2] == "ifc" || parts[2] == "report" || parts[2] == "model") &&
      get) {
    using Download = WebDialogDriver::Download;
    const Download kind = parts[2] == "ifc"      ? Download::kIfc
                          : parts[2] == "report" ? Download::kReport
                          : parts[2] == "model"  ? Download::kGltf
                                                 : Download::kExport;
    std::string bytes, name;
    std::vector<std::string> messages;
    std::lock_guard<std::mutex> lock(library);
    const Pass pass(this);
    if (!driver.Export(*dialog, kind, &bytes, &name, &messages)) {
      return Answer(response, 409, {{"messages", messages}});
    }
    // The model is for the page's 3D view; a browser saves it under the
    // product's name when the address is opened by itself.
    response.set_header("Content-Disposition",
                        std::string(kind == Download::kGltf ? "inline" : "attachment") +
                            "; filename=\"" + name + "\"");
    // IFC's STEP physical file, the PDF and glTF have their own media types.
    response.set_content(bytes, kind == Download::kIfc      ? "application/x-step"
                                : kind == Download::kReport ? "application/pdf"
                                : kind == Download::kGltf   ? "model/gltf-binary"
                                                            : "application/xml");
    return;
  }
  Refuse(response, 404, "no such call");
}

void WebServer::State::StartUpdate(httplib::Response& response) {
  bool expected = false;
  if (!updating.compare_exchange_strong(expected, true)) {
    return Refuse(response, 409, "an update is already running");
  }
  if (updater.joinable()) updater.join();
  received = 0;
  total = -1;
  updater = std::thread([this] {
    CapturedRun run;
    {
      std::lock_guard<std::mutex> lock(library);
      run = RunCaptured({"update-database"});
    }
    std::lock_guard<std::mutex> lock(updateResult);
    updated = true;
    updateStatus = run.status;
    updateMessages = MessageLines(run.out + run.err);
    updating = false;
  });
  Answer(response, 202, UpdateProgress());
}

nlohmann::json WebServer::State::UpdateProgress() {
  std::lock_guard<std::mutex> lock(updateResult);
  const bool running = updating;
  const bool downloading = running || passing;
  nlohmann::json progress = {
      {"running", running},
      {"downloading", downloading},
      {"received", received.load()},
      {"total", total.load() < 0 ? nlohmann::json() : nlohmann::json(total.load())},
      {"line", running || (passing && (received > 0 || total >= 0))
                   ? FormatDownloadProgress(received, total)
                   : ""},
      {"ended", updated && !running},
      {"status", updated && !running ? nlohmann::json(updateStatus) : nlohmann::json()},
      {"messages", updated && !running ? updateMessages : std::vector<std::string>()},
  };
  return progress;
}

WebServer::WebServer(C_BLDll* library, const std::string& pageDirectory,
                     const std::string& workDirectory, const std::string& token)
    : state_(std::make_unique<State>(library, pageDirectory, workDirectory, token)) {
  state_->Route();
  // Every download of the portal's database that a pass or the update
  // makes reports here.
  SetDatabaseDownloadProgress(State::ReportDownload, state_.get());
}

WebServer::~WebServer() {
  Stop();
  if (state_->updater.joinable()) state_->updater.join();
  SetDatabaseDownloadProgress(nullptr, nullptr);
}

int WebServer::Bind(int port, std::string* error) {
  state_->port = state_->front.Bind(port, error);
  return state_->port;
}

void WebServer::SetStartNotices(const std::vector<std::string>& notices) {
  state_->driver.SetStartNotices(notices);
}

bool WebServer::Serve() { return state_->front.Serve(); }

void WebServer::Stop() { state_->front.Stop(); }
