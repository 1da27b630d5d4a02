// Helpers of the export tests: records filled by hand, and an export file
// read back as short texts that a test compares whole.
#ifndef KORRIN_TESTS_BL_EXPORTSUPPORT_H_
#define KORRIN_TESTS_BL_EXPORTSUPPORT_H_

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Bl/FixedText.h"
#include "Bl/XmlDocument.h"
#include "korrin/SelectionRecords.h"

namespace korrin_test {

// A record of all zero bytes (a valid empty ductwork system list).
template <class Record>
std::unique_ptr<Record> ZeroRecord() {
  auto record = std::make_unique<Record>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof(Record));
  return record;
}

// One element as "name a=v a=v" followed by its props, one per line, as
// "  id[info|units]=text" (info and units only when present).
inline std::string Describe(const xml::Element& element) {
  std::string text = element.Name();
  for (const xml::Attribute& a : element.Attributes()) text += " " + a.name + "=" + a.value;
  for (const xml::Element& prop : element.ChildElements("prop")) {
    text += "\n  " + prop.GetAttribute("id");
    const bool info = prop.HasAttribute("info");
    const bool units = prop.HasAttribute("units");
    if (info || units) {
      text += "[" + (info ? prop.GetAttribute("info") : std::string()) + "|" +
              (units ? prop.GetAttribute("units") : std::string()) + "]";
    }
    text += "=" + prop.Text();
  }
  return text;
}

// The export file's Block (its attributes and props) and its connections,
// each described as above.
struct ExportedFile {
  std::vector<std::string> systems;
  std::string block;
  std::vector<std::string> connections;
  int nodes = -1;
  std::string geometryText;
  bool hasBlock = false;
};

inline ExportedFile ReadExport(const std::string& path) {
  xml::Document document;
  document.LoadFile(path);
  ExportedFile file;
  xml::Element root = document.FirstChildElement();
  for (const xml::Element& system : root.ChildElements("DuctworkSystem")) {
    file.systems.push_back(Describe(system));
  }
  std::vector<xml::Element> blocks = root.ChildElements("Block");
  if (blocks.empty()) return file;
  file.hasBlock = true;
  file.block = Describe(blocks[0]);
  for (const xml::Element& connection : blocks[0].ChildElements("Connection")) {
    file.connections.push_back(Describe(connection));
  }
  xml::Element model = blocks[0].FirstChildElement("gm_model");
  file.nodes = std::stoi(model.GetAttribute("nNodes"));
  file.geometryText = model.Text();
  return file;
}

}  // namespace korrin_test

#endif  // KORRIN_TESTS_BL_EXPORTSUPPORT_H_
