#include "Bl/XmlDocument.h"

// The distribution's TinyXML is built with its STL interface; its header
// defines TIXML_USE_STL itself. Defining it here as well keeps this file's
// view of the classes identical to the library's should the header change.
#ifndef TIXML_USE_STL
#define TIXML_USE_STL
#endif
#include <tinyxml.h>

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "UtilityLib/ReplaceFile.h"
#include "UtilityLib/WholeFile.h"

namespace xml {

namespace {

bool StartsWith(const std::string& text, std::size_t at, const char* prefix) {
  return text.compare(at, std::strlen(prefix), prefix) == 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A character that begins an element name for TinyXML: an ASCII letter,
// '_' or any byte from 127 up.
bool StartsElementName(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 127 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

// Position just after the first occurrence of end at or after from; npos
// when there is none.
std::size_t After(const std::string& text, std::size_t from, const char* end) {
  std::size_t found = text.find(end, from);
  return found == std::string::npos ? found : found + std::strlen(end);
}

// Position just after the '>' that ends a tag starting at from, skipping '>'
// inside quoted values; npos when the tag does not end. *selfClosing tells
// whether the tag ends with "/>".
std::size_t AfterTag(const std::string& text, std::size_t from, bool* selfClosing) {
  char quote = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      *selfClosing = text[i - 1] == '/';
      return i + 1;
    }
  }
  return std::string::npos;
}

// Position after the XML declaration that starts at from, read the way
// TinyXML reads it: the quoted values of its version, encoding and
// standalone attributes may hold '>', anything else ends at the first '>'.
std::size_t AfterDeclaration(const std::string& text, std::size_t from) {
  std::size_t i = from + 5;  // "<?xml"
  while (i < text.size()) {
    if (text[i] == '>') return i + 1;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool named = false;
    for (const char* name : {"version", "encoding", "standalone"}) {
      named = named || strncasecmp(text.c_str() + i, name, std::strlen(name)) == 0;
    }
    if (named) {
      std::size_t equals = text.find('=', i);
      if (equals == std::string::npos) return equals;
      std::size_t value = equals + 1;
      while (value < text.size() && IsBlank(text[value])) ++value;
      if (value < text.size() && (text[value] == '"' || text[value] == '\'')) {
        std::size_t close = text.find(text[value], value + 1);
        if (close == std::string::npos) return close;
        i = close + 1;
        continue;
      }
      i = value;
    }
    while (i < text.size() && text[i] != '>' && !IsBlank(text[i])) ++i;
  }
  return std::string::npos;
}

// The deepest element nesting of text, following TinyXML's reading of
// markup: comments, CDATA sections, declarations and other markup are
// skipped, start tags count one level deeper unless they close themselves,
// end tags one level back. Counting stops at the first unterminated
// construct, where TinyXML stops too.
std::size_t NestingDepth(const std::string& text) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    if (StartsWith(text, i, "<?xml")) {
      i = AfterDeclaration(text, i);
    } else if (StartsWith(text, i, "<!--")) {
      i = After(text, i + 4, "-->");
    } else if (StartsWith(text, i, "<![CDATA[")) {
      i = After(text, i + 9, "]]>");
    } else if (StartsWith(text, i, "</")) {
      if (depth > 0) --depth;
      i = After(text, i + 2, ">");
    } else if (i + 1 < text.size() && StartsElementName(text[i + 1])) {
      bool selfClosing = false;
      i = AfterTag(text, i + 1, &selfClosing);
      if (i != std::string::npos && !selfClosing && ++depth > deepest) deepest = depth;
    } else {
      i = After(text, i + 1, ">");
    }
  }
  return deepest;
}

// Throws unless the text nests shallowly enough for the recursive parser.
void CheckNesting(const std::string& text, const std::string& what) {
  if (NestingDepth(text) > kMaxNestingDepth) {
    throw Exception(what + ": elements nest deeper than " + std::to_string(kMaxNestingDepth) +
                    " levels");
  }
}

// The text with every line end made a single line feed, as the XML rules
// ask of a file's line ends ("\r\n" and a lone "\r" both become "\n").
std::string WithLineFeeds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
      continue;
    }
    out += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

// TinyXML steps over a UTF-8 sequence by the length its first byte
// announces, without looking for the terminating zero in between: a
// sequence cut off by the end of the text would make it read past the
// terminator into memory that is not the text's. It only ever parses this
// copy of ours, which ends with more zeros than the longest sequence has
// bytes, so any such step still lands on a zero and the parser stops there.
// As always, the parser reads up to the first zero byte.
std::vector<char> PaddedCopy(const std::string& text) {
  const std::size_t kLongestUtf8Sequence = 4;
  const std::size_t used = std::min(text.size(), std::strlen(text.c_str()));
  std::vector<char> copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(used));
  copy.insert(copy.end(), kLongestUtf8Sequence + 1, '\0');
  return copy;
}

std::string ParseFailure(const TiXmlDocument& document, const std::string& what) {
  return what + ": " + document.ErrorDesc() + " (line " + std::to_string(document.ErrorRow()) +
         ", column " + std::to_string(document.ErrorCol()) + ")";
}

}  // namespace

// --- Element ---

std::string Element::Name() const { return element_->ValueStr(); }

Element Element::FirstChildElement() const {
  TiXmlElement* child = element_->FirstChildElement();
  if (child == nullptr) throw Exception("Element '" + Name() + "' has no child element");
  return Element(document_, child);
}

Element Element::FirstChildElement(const std::string& name) const {
  TiXmlElement* child = element_->FirstChildElement(name.c_str());
  if (child == nullptr) {
    throw Exception("Element '" + Name() + "' has no child element '" + name + "'");
  }
  return Element(document_, child);
}

std::vector<Element> Element::ChildElements(const std::string& name) const {
  std::vector<Element> children;
  for (TiXmlElement* child = element_->FirstChildElement(name.c_str()); child != nullptr;
       child = child->NextSiblingElement(name.c_str())) {
    children.push_back(Element(document_, child));
  }
  return children;
}

std::vector<Attribute> Element::Attributes() const {
  // One block of exactly the attributes' number: an element is read once
  // per entry of a file that may hold hundreds of thousands.
  std::size_t count = 0;
  for (const TiXmlAttribute* a = element_->FirstAttribute(); a != nullptr; a = a->Next()) ++count;
  std::vector<Attribute> attributes;
  attributes.reserve(count);
  for (const TiXmlAttribute* a = element_->FirstAttribute(); a != nullptr; a = a->Next()) {
    attributes.push_back(Attribute{a->NameTStr(), a->ValueStr()});
  }
  return attributes;
}

bool Element::HasAttribute(const std::string& name) const {
  return element_->Attribute(name.c_str()) != nullptr;
}

std::string Element::GetAttribute(const std::string& name) const {
  const char* value = element_->Attribute(name.c_str());
  if (value == nullptr) {
    throw Exception("Element '" + Name() + "' has no attribute '" + name + "'");
  }
  return value;
}

void Element::SetAttribute(const std::string& name, const std::string& value) {
  element_->SetAttribute(name, value);
}

void Element::SetAttribute(const std::string& name, int value) {
  element_->SetAttribute(name, value);
}

std::string Element::Text() const {
  const char* text = element_->GetText();
  return text == nullptr ? std::string() : std::string(text);
}

void Element::SetText(const std::string& text) {
  TiXmlNode* first = element_->FirstChild();
  if (first != nullptr && first->ToText() != nullptr) {
    first->SetValue(text);
  } else if (first != nullptr) {
    element_->InsertBeforeChild(first, TiXmlText(text));
  } else {
    element_->LinkEndChild(new TiXmlText(text));
  }
}

void Element::LinkEndChild(Element child) { document_->Link(element_, child); }

// --- Document ---

Document::Document() : document_(new TiXmlDocument) {}

Document::~Document() = default;

void Document::LoadFile(const std::string& path, std::size_t maxSize) {
  document_->Clear();
  const std::string what = "Cannot load XML file '" + path + "'";
  std::string text, problem;
  if (!ReadWholeRegularFile(path, maxSize, &text, &problem)) throw Exception(what + ": " + problem);
  ParseText(WithLineFeeds(text), what);
}

void Document::Parse(const std::string& text) { ParseText(text, "Cannot parse XML text"); }

void Document::ParseText(const std::string& text, const std::string& what) {
  document_->Clear();
  CheckNesting(text, what);
  const std::vector<char> padded = PaddedCopy(text);
  document_->Parse(padded.data(), nullptr, TIXML_DEFAULT_ENCODING);
  if (document_->Error()) {
    const std::string failure = ParseFailure(*document_, what);
    document_->Clear();
    throw Exception(failure);
  }
}

Element Document::FirstChildElement() const {
  TiXmlElement* root = document_->FirstChildElement();
  if (root == nullptr) throw Exception("XML document has no root element");
  return Element(const_cast<Document*>(this), root);
}

Element Document::CreateElement(const std::string& name) {
  unlinked_.emplace_back(new TiXmlElement(name));
  return Element(this, unlinked_.back().get());
}

void Document::LinkEndChild(Element child) { Link(nullptr, child); }

void Document::Link(TiXmlElement* parent, Element child) {
  if (child.document_ != this) throw Exception("Element belongs to another XML document");
  for (TiXmlNode* up = parent; up != nullptr; up = up->Parent()) {
    if (up == child.element_) {
      throw Exception("Element '" + child.Name() + "' cannot become its own descendant");
    }
  }
  for (auto it = unlinked_.begin(); it != unlinked_.end(); ++it) {
    if (it->get() != child.element_) continue;
    TiXmlElement* element = it->release();
    unlinked_.erase(it);
    if (parent != nullptr) {
      parent->LinkEndChild(element);
    } else {
      document_->LinkEndChild(element);
    }
    return;
  }
  throw Exception("Element '" + child.Name() + "' is linked already");
}

std::string Document::Print() const {
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) throw Exception("Cannot print XML document: out of memory");
  const bool written = document_->SaveFile(stream);
  const bool closed = std::fclose(stream) == 0;
  std::string text = written && closed && buffer != nullptr ? std::string(buffer, size) : "";
  std::free(buffer);
  if (!written || !closed) throw Exception("Cannot print XML document: out of memory");
  return text;
}

void Document::SaveFile(const std::string& path) const {
  std::string problem;
  if (!ReplaceFileContent(path, Print(), &problem)) {
    throw Exception("Cannot save XML file '" + path + "': " + problem);
  }
}

}  // namespace xml
