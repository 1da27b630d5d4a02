/*
 * Reads the XML text with TinyXML into an ExportDocument. The DuctworkSystem entries come first,
 * then the first Block's attributes, props and Connection elements, then its gm_model node count
 * and Base64 geometry. Any missing or malformed part stops the read with one message in *error.
 * The number helpers accept only whole texts: std::from_chars is independent of locale, and
 * leftover characters fail.
 */
#include "OutputLib/ExportDocument.h"

#ifndef TIXML_USE_STL
#define TIXML_USE_STL
#endif
#include <tinyxml.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "OutputLib/Base64Decode.h"

namespace output {

namespace {

// Bytes per geometry node, so nodes must hold exactly nodeCount times 28 bytes.
const int kNodeBytes = 28;
// The export never holds more nodes than the geometry library allows.
const int kMaxNodes = 1 << 22;

std::string Attribute(const TiXmlElement* element, const char* name) {
  const char* value = element->Attribute(name);
  return value != nullptr ? value : "";
}

// True only when the whole text is one integer: "" fails, and so does "12 " because the blank is
// left over.
bool ParseInteger(const std::string& text, int* out) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, *out);
  return result.ec == std::errc() && result.ptr == end;
}

// A prop repeated with the same id overwrites the earlier one, since operator[] returns the same
// entry and all three fields are assigned again; a prop without an id is stored under "".
std::map<std::string, ExportProperty> Properties(const TiXmlElement* parent) {
  std::map<std::string, ExportProperty> properties;
  for (const TiXmlElement* prop = parent->FirstChildElement("prop"); prop != nullptr;
       prop = prop->NextSiblingElement("prop")) {
    ExportProperty& property = properties[Attribute(prop, "id")];
    property.text = prop->GetText() != nullptr ? prop->GetText() : "";
    property.info = Attribute(prop, "info");
    property.units = Attribute(prop, "units");
  }
  return properties;
}

bool ReadConnection(const TiXmlElement* element, ExportConnection* connection, std::string* error) {
  connection->id = Attribute(element, "id");
  connection->system = Attribute(element, "system");
  connection->properties = Properties(element);
  // Both system numbers must be integers, otherwise the connection and with it the whole document
  // is refused.
  if (!ParseInteger(Attribute(element, "zk_system"), &connection->systemId) ||
      !ParseInteger(Attribute(element, "zk_system_type"), &connection->systemType)) {
    *error = connection->id + " has no system numbers";
    return false;
  }
  const struct {
    const char* id;
    double* out;
  } vectors[] = {{"Dimension", connection->dimension},
                 {"Position", connection->position},
                 {"Direction", connection->direction},
                 {"Normal", connection->normal}};
  // Each of the four vector props must exist and parse to exactly three numbers; its text is
  // written straight into the connection's array.
  for (const auto& vector : vectors) {
    const auto found = connection->properties.find(vector.id);
    if (found == connection->properties.end() || !ParseVector(found->second.text, vector.out)) {
      *error = connection->id + " has no " + vector.id + " of three numbers";
      return false;
    }
  }
  return true;
}

}  // namespace

// Blanks may lead, trail or repeat, and an empty or all-blank text gives no numbers and true. Each
// number must end at a blank or the end, so "1,2" and "1 2x" fail.
bool ParseNumbers(const std::string& text, std::vector<double>* out) {
  out->clear();
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    double value = 0;
    const auto result = std::from_chars(p, end, value);
    if (result.ec != std::errc() || (result.ptr < end && *result.ptr != ' ')) return false;
    out->push_back(value);
    p = result.ptr;
  }
  return true;
}

bool ParseVector(const std::string& text, double out[3]) {
  std::vector<double> numbers;
  // An empty text passes ParseNumbers but fails here on the count.
  if (!ParseNumbers(text, &numbers) || numbers.size() != 3) return false;
  for (int i = 0; i < 3; ++i) out[i] = numbers[i];
  return true;
}

bool ReadExportDocument(const std::string& text, ExportDocument* document, std::string* error) {
  *document = ExportDocument();
  TiXmlDocument xml;
  xml.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (xml.Error()) {
    *error = std::string("the export document is not well-formed XML: ") + xml.ErrorDesc();
    return false;
  }
  const TiXmlElement* root = xml.RootElement();
  if (root == nullptr || root->ValueStr() != "Korrin") {
    *error = "the export document has no Korrin root element";
    return false;
  }
  for (const TiXmlElement* system = root->FirstChildElement("DuctworkSystem"); system != nullptr;
       system = system->NextSiblingElement("DuctworkSystem")) {
    ExportSystem entry;
    entry.name = Attribute(system, "Name");
    // A system whose ID or TypeID is not an integer is left out without failing the read.
    if (ParseInteger(Attribute(system, "ID"), &entry.id) &&
        ParseInteger(Attribute(system, "TypeID"), &entry.typeId)) {
      document->systems.push_back(entry);
    }
  }
  // Only the first Block is read; any later Blocks are ignored.
  const TiXmlElement* block = root->FirstChildElement("Block");
  if (block == nullptr) {
    *error = "the export document holds no product (no Block: the model has no geometry)";
    return false;
  }
  for (const TiXmlAttribute* a = block->FirstAttribute(); a != nullptr; a = a->Next()) {
    document->blockAttributes[a->Name()] = a->Value();
  }
  document->properties = Properties(block);
  for (const TiXmlElement* element = block->FirstChildElement("Connection"); element != nullptr;
       element = element->NextSiblingElement("Connection")) {
    ExportConnection connection;
    // One bad connection fails the whole document; *error was already set by ReadConnection.
    if (!ReadConnection(element, &connection, error)) return false;
    document->connections.push_back(connection);
  }
  const TiXmlElement* model = block->FirstChildElement("gm_model");
  // The count must be an integer from 0 to kMaxNodes.
  if (model == nullptr || !ParseInteger(Attribute(model, "nNodes"), &document->nodeCount) ||
      document->nodeCount < 0 || document->nodeCount > kMaxNodes) {
    *error = "the export document has no geometry node count";
    return false;
  }
  const char* encoded = model->GetText();
  // A gm_model without text decodes to no bytes, which matches only a count of zero.
  if (!DecodeBase64(encoded != nullptr ? encoded : "", &document->nodes) ||
      document->nodes.size() != static_cast<std::size_t>(document->nodeCount) * kNodeBytes) {
    *error = "the export document's geometry does not decode to " +
             std::to_string(document->nodeCount) + " nodes";
    return false;
  }
  return true;
}

std::string ProductCodeOf(const ExportDocument& document) {
  const auto found = document.properties.find("Name");
  return found != document.properties.end() ? found->second.text : "";
}

// Order: the Description prop's text, else its info, else the product code; a missing Description
// falls straight back to the code.
std::string ProductNameOf(const ExportDocument& document) {
  const auto found = document.properties.find("Description");
  if (found == document.properties.end()) return ProductCodeOf(document);
  if (!found->second.text.empty()) return found->second.text;
  return found->second.info.empty() ? ProductCodeOf(document) : found->second.info;
}

}  // namespace output
