// libFuzzer target: any bytes as the CAD project's ductwork system file,
// read by the library's reader (which loads it through the XML layer) and
// parsed as a text by the XML layer, whose whole tree is then walked. Every
// entry the reader keeps must come from a "DuctworkSystem" element, and
// FindSystemType must find each entry's ID.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Bl/XmlDocument.h"
#include "LibraryFuzzSupport.h"

namespace {

using korrin_fuzz::Require;

std::string g_path;

// Visits the elements below element (the children that share the first
// child's name, recursively) with their attributes and texts.
std::size_t Walk(const xml::Element& element, std::size_t depth) {
  std::size_t seen = element.Name().size() + element.Text().size();
  for (const xml::Attribute& a : element.Attributes()) seen += a.name.size() + a.value.size();
  if (depth >= xml::kMaxNestingDepth) return seen;
  try {
    const std::string name = element.FirstChildElement().Name();
    for (const xml::Element& child : element.ChildElements(name)) seen += Walk(child, depth + 1);
  } catch (const xml::Exception&) {
  }
  return seen;
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korrin_fuzz::SharedLibrary();
  g_path = korrin_fuzz::WorkDirectory() + "/systems.xml";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!korrin_fuzz::WriteBytes(g_path, data, size)) return 0;
  C_BLDll2* library = korrin_fuzz::SharedLibrary();
  DuctworkSystemList systems;
  Require(library->ReadDuctworkSystems(&systems, g_path.c_str()), "the reader answers true");
  const std::string text(reinterpret_cast<const char*>(data), size);
  Require(systems.size() <= Occurrences(text, "DuctworkSystem"),
          "every entry comes from an element");
  for (std::size_t i = 0; i < systems.size(); ++i) {
    const DuctworkSystem entry = systems.at(i);
    std::size_t first = 0;
    while (systems.at(first).ID != entry.ID) ++first;
    Require(C_BLDll2::FindSystemType(systems, entry.ID) == systems.at(first).TypeID,
            "the type of the first entry with an ID is found");
  }

  xml::Document document;
  try {
    document.Parse(text);
    Walk(document.FirstChildElement(), 1);
  } catch (const xml::Exception&) {
  }
  return 0;
}
