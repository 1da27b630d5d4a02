#include "MainUIWin/ReportFile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/ExportFile.h"
#include "MainUIWin/FrontEndTexts.h"
#include "MainUIWin/LibraryExport.h"
#include "MainUIWin/ModelFiles.h"
#include "MainUIWin/WebDialogs.h"
#include "ModelLib/DrawLib.h"
#include "ModelLib/GeometryLib.h"
#include "OutputLib/ExportDocument.h"
#include "OutputLib/ExportMesh.h"
#include "OutputLib/ReportWriter.h"

const FlagDescription kReportOption = {"report", "FILE.pdf",
                                       "write a printable A4 report of the selection (PDF)"};

namespace {

// The numbers of the model's connection points, which the preview shows.
const int kFirstConnectionPoint = 201;
const int kLastConnectionPoint = 217;

using output::ReportBlock;
using output::ReportBlockKind;

// What the report prints for a value --json gives as null.
const char kNone[] = "–";

// A value of the JSON document as the report prints it: texts as they are,
// numbers exactly as --json writes them, kNone for null.
std::string Shown(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return kNone;
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// value[key] when value is an object that has it, else null.
const nlohmann::json& Member(const nlohmann::json& value, const char* key) {
  static const nlohmann::json kNull;
  if (!value.is_object()) return kNull;
  const auto found = value.find(key);
  return found == value.end() ? kNull : *found;
}

// The results lines with their tab stops expanded every eight columns, as
// the text output prints them.
std::string ExpandTabs(const std::string& line) {
  std::string out;
  std::size_t column = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\t') {
      do {
        out.push_back(' ');
        ++column;
      } while (column % 8 != 0);
      continue;
    }
    out.push_back(line[i]);
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWith(const std::string& text, const char* end) {
  const std::size_t length = std::strlen(end);
  return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

// The unit of a number input of the view, for a label that does not name
// it: an air handling unit's flows, pressures and height in the view's
// units; a room-side product takes its flows in l/s.
std::string UnitOf(const std::string& member, const nlohmann::json& view) {
  const nlohmann::json& units = Member(view, "units");
  const char* unit = nullptr;
  if (EndsWith(member, "Flow")) unit = "flow";
  if (EndsWith(member, "Pressure")) unit = "pressure";
  if (member == "height") unit = "height";
  if (unit == nullptr) return "";
  const nlohmann::json& named = Member(units, unit);
  if (named.is_string()) return named.get<std::string>();
  return std::strcmp(unit, "flow") == 0 ? "l/s" : "";
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local;
  char text[16] = "";
  if (localtime_r(&now, &local) != nullptr) std::strftime(text, sizeof(text), "%Y-%m-%d", &local);
  return text;
}

// Builds the blocks in reading order.
class ReportBuilder {
 public:
  // dialog: the page of the command, whose field labels name the inputs.
  ReportBuilder(C_BLDll* library, const WebDialog* dialog) : library_(library), dialog_(dialog) {}

  std::string Text(int number) const { return FrontEndText(library_, number); }

  void Heading(int number) { Add(ReportBlockKind::kHeading, Text(number)); }

  // A line without a value says nothing, so it is left out.
  void Lines(const std::vector<std::pair<std::string, std::string>>& lines) {
    ReportBlock block;
    block.kind = ReportBlockKind::kLines;
    for (const auto& line : lines) {
      if (!line.second.empty() && line.second != kNone) block.lines.push_back(line);
    }
    if (block.lines.empty()) return;
    blocks_.push_back(block);
  }

  void Table(const std::vector<std::vector<std::string>>& rows) {
    ReportBlock block;
    block.kind = ReportBlockKind::kTable;
    block.rows = rows;
    blocks_.push_back(block);
  }

  void Add(ReportBlockKind kind, const std::string& text) {
    ReportBlock block;
    block.kind = kind;
    block.text = text;
    blocks_.push_back(block);
  }

  void Picture(const std::string& caption, cairo_surface_t* surface, double width, double height) {
    ReportBlock block;
    block.kind = ReportBlockKind::kPicture;
    block.text = caption;
    block.picture = surface;
    block.width = width;
    block.height = height;
    blocks_.push_back(block);
  }

  // The product's identity, the database, the date and the program.
  void Header(const nlohmann::json& view, const std::string& databaseName) {
    const nlohmann::json& identity = Member(view, "identity");
    Add(ReportBlockKind::kTitle, Text(kReportTitle) + ": " + Shown(Member(identity, "id")));
    Lines({{Text(kReportProduct), Shown(Member(identity, "id"))},
           {Text(kReportFamily), Shown(Member(identity, "familyId"))},
           {Text(kReportProductKey), Shown(Member(identity, "productKey"))},
           {Text(kReportDatabase), FileName(Shown(Member(view, "databaseFile")))},
           {Text(kReportDatabaseName), databaseName},
           {Text(kReportDate), Today()},
           {Text(kReportProgram), "Korrin " + ProgramVersion(library_)}});
  }

  // The field of the dialog's page that shows the view's value or list at
  // pointer ("/inputs/supplyFlow", "/lists/system"); null for none.
  const WebField* Field(const std::string& pointer) const {
    if (dialog_ == nullptr) return nullptr;
    for (const WebField& field : dialog_->fields) {
      if (pointer == field.value || pointer == field.list) return &field;
    }
    return nullptr;
  }

  // A member's name as the page labels its field; the name --json gives
  // it where the page has no label.
  std::string Label(const WebField* field, const std::string& member) const {
    const std::string label = field != nullptr ? Text(field->label) : "";
    return label.empty() ? member : label;
  }

  // An input as the page shows it: a keyword in the page's words (the
  // language's name, not its number), yes or no, a file by its name, a
  // number as --json writes it with its unit where the label does not name
  // one; "" for an input not entered.
  std::string InputValue(const WebField& field, const std::string& member,
                         const nlohmann::json& value, const nlohmann::json& view) const {
    if (value.is_null() || value == "") return "";
    if (value.is_boolean()) return Text(value == true ? kReportYes : kReportNo);
    const std::string shown = Shown(value);
    for (const auto& keyword : field.keywords) {
      if (shown != keyword.first) continue;
      const std::string word = keyword.second != 0 ? Text(keyword.second) : "";
      return word.empty() ? shown : word;
    }
    if (std::strcmp(field.control, "path") == 0) return FileName(shown);
    const std::string unit = UnitOf(member, view);
    if (std::strcmp(field.control, "number") != 0 || unit.empty() ||
        Label(&field, member).find('(') != std::string::npos) {
      return shown;
    }
    return shown + " " + unit;
  }

  // The inputs as entered, in the order and under the labels of the
  // page's fields. Members the page has no field for (whether a switch can
  // be used) are states of the dialog, not inputs.
  void Inputs(const nlohmann::json& view) {
    Heading(kReportInputs);
    std::vector<std::pair<std::string, std::string>> lines;
    const nlohmann::json& inputs = Member(view, "inputs");
    const std::string kInputs = "/inputs/";
    for (const WebField& field : dialog_ != nullptr ? dialog_->fields : std::vector<WebField>()) {
      if (std::strncmp(field.value, kInputs.c_str(), kInputs.size()) != 0) continue;
      const std::string member = field.value + kInputs.size();
      lines.emplace_back(Label(&field, member),
                         InputValue(field, member, Member(inputs, member.c_str()), view));
    }
    Lines(lines);
  }

  // The chosen item of each choice list and the accessories: an air
  // handling unit's options and accessories, a room-side product's choices.
  void Choices(const nlohmann::json& view, bool airHandlingUnit) {
    Heading(airHandlingUnit ? kReportAccessories : kReportChoices);
    std::vector<std::pair<std::string, std::string>> lines;
    const nlohmann::json& lists = Member(view, "lists");
    for (auto it = lists.begin(); lists.is_object() && it != lists.end(); ++it) {
      for (const nlohmann::json& item : it.value()) {
        if (Member(item, "chosen") == true) {
          lines.emplace_back(Label(Field("/lists/" + it.key()), it.key()),
                             Shown(Member(item, "text")));
        }
      }
    }
    // A room-side product's state, collar length and open or plugged
    // connections.
    if (Member(view, "state").is_string()) {
      lines.emplace_back(Text(kReportState), Shown(Member(view, "state")));
    }
    const nlohmann::json& collar = Member(Member(view, "collarLength"), "value");
    if (!collar.is_null()) lines.emplace_back(Text(kReportCollarLength), Shown(collar));
    for (const nlohmann::json& connection : Member(view, "connections")) {
      if (!Member(connection, "plugged").is_boolean()) continue;
      lines.emplace_back(Shown(Member(connection, "name")),
                         FrontEndText(library_, Member(connection, "plugged") == true
                                                    ? kWordPlugged
                                                    : kWordOpen));
    }
    for (const nlohmann::json& accessory : Member(view, "accessories")) {
      const bool checked = Member(accessory, "checked") == true;
      lines.emplace_back(Shown(Member(accessory, "text")), Text(checked ? kReportYes : kReportNo));
    }
    Lines(lines);
  }

  // A table of octave bands: one row per spectrum with its A-weighted
  // total where one is given.
  void BandTable(const nlohmann::json& bands,
                 const std::vector<std::pair<std::string, const nlohmann::json*>>& spectra,
                 const std::vector<const nlohmann::json*>& totals) {
    std::vector<std::vector<std::string>> rows(1);
    rows[0].push_back(Text(kReportConnection));
    for (const nlohmann::json& band : bands) rows[0].push_back(Shown(band) + " Hz");
    const bool withTotals = !totals.empty();
    if (withTotals) rows[0].push_back("dB(A)");
    for (std::size_t i = 0; i < spectra.size(); ++i) {
      if (!spectra[i].second->is_array()) continue;
      std::vector<std::string> row = {spectra[i].first};
      for (const nlohmann::json& level : *spectra[i].second) row.push_back(Shown(level));
      if (withTotals) row.push_back(Shown(*totals[i]));
      rows.push_back(row);
    }
    Table(rows);
  }

  // The air handling unit's operating point, connections and sound.
  void AirHandlingUnit(const nlohmann::json& view) {
    const nlohmann::json& units = Member(view, "units");
    const std::string flowUnit = " (" + Shown(Member(units, "flow")) + ")";
    const std::string pressureUnit = " (" + Shown(Member(units, "pressure")) + ")";
    const nlohmann::json& point = Member(view, "operatingPoint");
    const nlohmann::json& connections = Member(view, "connections");
    const char* const kSides[] = {"supply", "outdoor", "extract", "exhaust"};
    const int kSideWords[] = {kReportSupply, kReportOutdoor, kReportExtract, kReportExhaust};

    Heading(kReportOperatingPoint);
    std::vector<std::vector<std::string>> rows = {
        {Text(kReportConnection), Text(kReportFlow) + flowUnit,
         Text(kReportPressureDemand) + pressureUnit, Text(kReportFanSpeed),
         Text(kReportVoltage) + " (V)", Text(kReportInRange), Text(kReportSizeWord) + " (mm)"}};
    for (int i = 0; i < 4; ++i) {
      const nlohmann::json& side = Member(connections, kSides[i]);
      const bool fan = i == 0 || i == 2;
      const nlohmann::json& out = Member(Member(point, "outOfRange"), kSides[i]);
      rows.push_back({Text(kSideWords[i]), Shown(Member(side, "flow")),
                      Shown(Member(side, "pressureDemand")),
                      fan ? Shown(Member(Member(point, "fanSpeed"), kSides[i])) : "",
                      fan ? Shown(Member(Member(point, "voltage"), kSides[i])) : "",
                      fan && out.is_boolean() ? Text(out == true ? kReportNo : kReportYes) : "",
                      Shown(Member(side, "size"))});
    }
    Table(rows);

    const nlohmann::json& sound = Member(view, "sound");
    Heading(kReportSoundTable);
    std::vector<std::pair<std::string, const nlohmann::json*>> spectra;
    std::vector<const nlohmann::json*> totals;
    for (int i = 0; i < 4; ++i) {
      spectra.emplace_back(Text(kSideWords[i]), &Member(sound, kSides[i]));
      totals.push_back(&Member(Member(sound, "connectionTotalsA"), kSides[i]));
    }
    spectra.emplace_back(Text(kReportSurroundings), &Member(sound, "surroundings"));
    totals.push_back(&Member(sound, "totalA"));
    BandTable(Member(sound, "bandsHz"), spectra, totals);
  }

  // A room-side product's attenuation spectrum, where it has one.
  void Attenuation(const nlohmann::json& view) {
    const nlohmann::json& attenuation = Member(view, "attenuation");
    if (!Member(attenuation, "dB").is_array()) return;
    Heading(kReportAttenuation);
    // The bands and the levels as --json gives them.
    std::vector<std::pair<std::string, const nlohmann::json*>> spectra;
    spectra.emplace_back(Text(kReportProduct), &Member(attenuation, "dB"));
    BandTable(Member(attenuation, "bandsHz"), spectra, {});
  }

  // The model, its connections and its overall dimensions, from the
  // export document the CAD host gets.
  void Model(const output::ExportDocument& document, const std::vector<int>& numbers,
             cairo_surface_t* preview, double width, double height) {
    Heading(kReportModel);
    if (preview != nullptr) Picture("", preview, width, height);
    Heading(kReportConnections);
    std::vector<std::vector<std::string>> rows = {{Text(kReportNumber), Text(kReportKind),
                                                   Text(kReportSize), Text(kReportPosition)}};
    for (std::size_t i = 0; i < document.connections.size(); ++i) {
      const output::ExportConnection& connection = document.connections[i];
      const double* d = connection.dimension;
      const std::string size =
          d[1] > 0 ? Millimetres(d[0]) + " × " + Millimetres(d[1]) : "Ø " + Millimetres(d[0]);
      const double* p = connection.position;
      rows.push_back({numbers[i] != 0 ? std::to_string(numbers[i]) : "–", connection.system, size,
                      Millimetres(p[0]) + " / " + Millimetres(p[1]) + " / " + Millimetres(p[2])});
    }
    Table(rows);
    output::Mesh mesh;
    std::string error;
    if (output::ReadMesh(document.nodes, &mesh, &error) && !mesh.points.empty()) {
      double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
      for (std::size_t i = 0; i + 2 < mesh.points.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
          low[k] = std::min(low[k], mesh.points[i + k]);
          high[k] = std::max(high[k], mesh.points[i + k]);
        }
      }
      Lines({{Text(kReportDimensions), Millimetres(high[0] - low[0]) + " × " +
                                           Millimetres(high[1] - low[1]) + " × " +
                                           Millimetres(high[2] - low[2])}});
    }
  }

  void Results(const nlohmann::json& view) {
    Heading(kReportResults);
    ReportBlock block;
    block.kind = ReportBlockKind::kText;
    for (const nlohmann::json& line : Member(view, "results")) {
      block.rows.push_back({ExpandTabs(Shown(line))});
    }
    blocks_.push_back(block);
  }

  const std::vector<ReportBlock>& blocks() const { return blocks_; }

 private:
  // Millimetres of the model, to a tenth as the export document holds them.
  static std::string Millimetres(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", value == 0 ? 0.0 : value);
    std::string shown = text;
    if (shown.size() > 2 && shown.compare(shown.size() - 2, 2, ".0") == 0) shown.resize(shown.size() - 2);
    return shown == "-0" ? "0" : shown;
  }

  C_BLDll* library_;
  const WebDialog* dialog_;
  std::vector<ReportBlock> blocks_;
};

cairo_status_t ReadFromString(void* closure, unsigned char* data, unsigned int length) {
  std::pair<const std::string*, std::size_t>* source =
      static_cast<std::pair<const std::string*, std::size_t>*>(closure);
  if (source->second + length > source->first->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, source->first->data() + source->second, length);
  source->second += length;
  return CAIRO_STATUS_SUCCESS;
}

// The export's geometry as GeometryLib holds it; false when its nodes are
// not whole nodes or too many.
bool GeometryOf(const output::ExportDocument& document, GeomList* geometry) {
  std::vector<GeomNode> nodes(static_cast<std::size_t>(document.nodeCount));
  if (nodes.empty() || document.nodes.size() != nodes.size() * sizeof(GeomNode)) return false;
  std::memcpy(nodes.data(), document.nodes.data(), document.nodes.size());
  return geom_list_append(geometry, nodes.data(), static_cast<int32_t>(nodes.size())) >= 0;
}

// The number the preview shows at each of the export's connections: the
// geometry's connection point at the connection's position; 0 for none.
std::vector<int> PointNumbers(const output::ExportDocument& document, const GeomList& geometry) {
  std::vector<int> numbers;
  for (const output::ExportConnection& connection : document.connections) {
    int found = 0;
    for (int number = kFirstConnectionPoint; number <= kLastConnectionPoint && found == 0;
         ++number) {
      double position[3];
      if (geom_find_connection(&geometry, number, position, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr) != 0) {
        continue;
      }
      double distance = 0;
      for (int k = 0; k < 3; ++k) distance += std::fabs(position[k] - connection.position[k]);
      if (distance < 0.5) found = number;
    }
    numbers.push_back(found);
  }
  return numbers;
}

// The isometric preview of the geometry with its connection points
// numbered; null (said on stderr) when it cannot be drawn.
cairo_surface_t* PreviewOf(const GeomList& geometry, const std::string& caption,
                           const char* command) {
  std::string png, error;
  if (geometry.count == 0 || !DrawPreview(geometry, caption, &png, &error)) {
    std::fprintf(stderr, "%s: the report shows no model preview: %s\n", command,
                 error.empty() ? "the geometry cannot be read" : error.c_str());
    return nullptr;
  }
  std::pair<const std::string*, std::size_t> source(&png, 0);
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadFromString, &source);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

// Finishing hands back the fonts a recording holds on to, which
// destroying alone keeps.
void Release(cairo_surface_t* surface) {
  if (surface == nullptr) return;
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

const std::vector<ReportFigure> kNoFigures;

template <class Record>
int WriteReport(C_BLDll* library, Record* record, bool selected, const nlohmann::json& view,
                const std::vector<ReportFigure>& figures, const char* dialog,
                const std::string& path, const char* command) {
  const bool airHandlingUnit = std::strcmp(dialog, "ahu") == 0;
  struct Figures {
    ~Figures() {
      for (const ReportFigure& figure : *list) Release(figure.surface);
    }
    const std::vector<ReportFigure>* list;
  } release = {&figures};
  if (path.empty()) return kExitOk;
  const std::string product = ItemText(record->ID);
  if (!selected || product.empty()) {
    std::fprintf(stderr,
                 "%s: no product is selected for these inputs, so no report was written\n",
                 command);
    return kExitFailure;
  }
  std::string text, problem;
  output::ExportDocument document;
  if (!ReadLibraryExport(library, record, path, command, "report", &text)) return kExitFailure;
  if (!output::ReadExportDocument(text, &document, &problem)) {
    std::fprintf(stderr, "%s: the export document cannot be read (%s); no report was written\n",
                 command, problem.c_str());
    return kExitFailure;
  }
  GeomList geometry;
  std::memset(&geometry, 0, sizeof(geometry));
  geom_list_init(&geometry);
  if (!GeometryOf(document, &geometry)) geom_list_free(&geometry);
  cairo_surface_t* preview =
      PreviewOf(geometry, "(" + ItemText(record->ClassID) + "):" + product, command);
  const std::vector<int> numbers = PointNumbers(document, geometry);
  geom_list_free(&geometry);

  ReportBuilder report(library, FindWebDialog(dialog));
  report.Header(view, ItemText(record->ZK_DB_Name));
  report.Inputs(view);
  report.Choices(view, airHandlingUnit);
  if (airHandlingUnit) report.AirHandlingUnit(view);
  report.Attenuation(view);
  if (!figures.empty()) {
    report.Heading(kReportDiagrams);
    for (const ReportFigure& figure : figures) {
      report.Picture(figure.caption, figure.surface, figure.width, figure.height);
    }
  }
  report.Model(document, numbers, preview,
               preview != nullptr ? cairo_image_surface_get_width(preview) : 0,
               preview != nullptr ? cairo_image_surface_get_height(preview) : 0);
  report.Results(view);

  std::string bytes, error;
  const bool made = output::WriteReport(
      report.blocks(), "Korrin " + ProgramVersion(library) + " · " + product, &bytes, &error);
  Release(preview);
  for (const ReportFigure& figure : figures) Release(figure.surface);
  release.list = &kNoFigures;
  draw_release_fonts();  // the preview's font; no preview is drawn any more
  if (!made) {
    std::fprintf(stderr, "%s: no report was written for %s: %s\n", command, product.c_str(),
                 error.c_str());
    return kExitFailure;
  }
  if (!SaveMadeFile(path, bytes, command, "report")) return kExitFailure;
  std::fprintf(stderr, "%s: report of %s written to %s\n", command, product.c_str(), path.c_str());
  return kExitOk;
}

}  // namespace

bool ParseReportRequest(const Arguments& args, const std::string& workingDirectory,
                        std::string* path, std::string* error) {
  return ParseOutputPath(args, kReportOption, workingDirectory, path, error);
}

int WriteReportFile(C_BLDll* library, DlgVar* record, bool selected, const nlohmann::json& view,
                    const std::vector<ReportFigure>& figures, const std::string& path,
                    const char* command) {
  return WriteReport(library, record, selected, view, figures, "ahu", path, command);
}

int WriteReportFile(C_BLDll* library, AirTerminalDeviceDlgVar* record, bool selected,
                    const nlohmann::json& view, const std::vector<ReportFigure>& figures,
                    const std::string& path, const char* command) {
  return WriteReport(library, record, selected, view, figures, "atd", path, command);
}

int WriteReportFile(C_BLDll* library, ConnectionPartDlgVar* record, bool selected,
                    const nlohmann::json& view, const std::vector<ReportFigure>& figures,
                    const std::string& path, const char* command) {
  return WriteReport(library, record, selected, view, figures, "cp", path, command);
}

int WriteReportFile(C_BLDll* library, DistributionBoxDlgVar* record, bool selected,
                    const nlohmann::json& view, const std::vector<ReportFigure>& figures,
                    const std::string& path, const char* command) {
  return WriteReport(library, record, selected, view, figures, "box", path, command);
}
