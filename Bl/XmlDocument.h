// A small document model over TinyXML for the library's XML files: the
// ductwork system file of the CAD project (loaded and read), the update
// portal's answer (parsed and read) and the export file (built and saved).
//
// Every failure throws xml::Exception, so callers deal with one exception
// type of ours and never with TinyXML itself; this header does not include
// TinyXML. Texts are passed through byte for byte (the files hold UTF-8 or
// the program's single-byte texts); markup characters are escaped on save.
//
// Ownership: a Document owns all of its elements, linked into the tree or
// not yet linked. An Element is a cheap, copyable handle to an element of
// one Document and is valid as long as that Document lives and is not
// reloaded. Neither class is thread-safe; use one Document per thread.
//
// Damaged input never crashes the reader: besides TinyXML's own checks,
// loading and parsing refuse a text whose elements nest deeper than
// kMaxNestingDepth, because the parser descends recursively, and TinyXML
// only ever parses a copy of ours whose end it cannot step over, even when
// the text ends inside a UTF-8 sequence.
#ifndef KORRIN_BL_XMLDOCUMENT_H_
#define KORRIN_BL_XMLDOCUMENT_H_

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

namespace xml {

// Elements may nest at most this deep in a loaded or parsed text.
const std::size_t kMaxNestingDepth = 256;

// A failure of the XML layer: a file that cannot be read or written, a text
// that is not well-formed XML, or a required element or attribute that is
// missing. what() describes the failure and names the file, element or
// attribute concerned.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One attribute of an element.
struct Attribute {
  std::string name;
  std::string value;
};

class Document;

// Handle to an element of a Document.
class Element {
 public:
  // The element's tag name.
  std::string Name() const;

  // The first child element; with a name, the first child element of that
  // name. Throws when there is none.
  Element FirstChildElement() const;
  Element FirstChildElement(const std::string& name) const;
  // The child elements of that name, in document order (maybe none).
  std::vector<Element> ChildElements(const std::string& name) const;

  // All attributes, in document order.
  std::vector<Attribute> Attributes() const;
  bool HasAttribute(const std::string& name) const;
  // The value of the attribute; throws when the element has none of that
  // name.
  std::string GetAttribute(const std::string& name) const;
  // Sets the attribute, appending it after the others when it is new.
  void SetAttribute(const std::string& name, const std::string& value);
  void SetAttribute(const std::string& name, int value);  // decimal text

  // The element's text: the text that directly follows its start tag, ""
  // when it begins with a child element or is empty.
  std::string Text() const;
  // Sets that text; the element's child elements are kept after it. An
  // empty text is written as an element with start and end tag.
  void SetText(const std::string& text);

  // Appends child, an element made by CreateElement of the same document
  // and not linked yet, as the last child of this element. Throws for an
  // element that is linked already, belongs to another document, or would
  // become its own ancestor.
  void LinkEndChild(Element child);

 private:
  friend class Document;
  Element(Document* document, TiXmlElement* element) : document_(document), element_(element) {}

  Document* document_;
  TiXmlElement* element_;
};

class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // The largest file LoadFile reads unless told otherwise (bytes).
  static constexpr std::size_t kMaxXmlFileBytes = 64u * 1024 * 1024;

  // Replaces the content by the XML file at path, read with TinyXML's
  // default encoding detection (UTF-8 when the file says so or starts with
  // its byte order mark, else bytes as they are). Throws when the file
  // cannot be read, is not a regular file (a device or a pipe is refused
  // before any read), is larger than maxSize bytes or is not well-formed;
  // the document is then empty.
  void LoadFile(const std::string& path, std::size_t maxSize = kMaxXmlFileBytes);
  // Replaces the content by the XML text. Throws as LoadFile does.
  void Parse(const std::string& text);

  // The root element (the first element at top level). Throws when there is
  // none.
  Element FirstChildElement() const;

  // A new element, owned by the document until it is linked.
  Element CreateElement(const std::string& name);
  // Appends child (see Element::LinkEndChild) at top level.
  void LinkEndChild(Element child);

  // The document as TinyXML saves it: every top-level node on its own line,
  // child elements indented by four blanks.
  std::string Print() const;
  // Writes Print()'s text to the file at path, creating or replacing it.
  // The text goes to a new file beside the target first, which then takes
  // the target's place, so a failed save leaves an existing file untouched.
  // Throws when the file cannot be written.
  void SaveFile(const std::string& path) const;

 private:
  friend class Element;
  // Parses text into the document; what begins the exception's text.
  void ParseText(const std::string& text, const std::string& what);
  // Moves child out of the unlinked elements and appends it to parent (an
  // element of this document, or null for top level).
  void Link(TiXmlElement* parent, Element child);

  std::unique_ptr<TiXmlDocument> document_;
  std::vector<std::unique_ptr<TiXmlElement>> unlinked_;
};

}  // namespace xml

#endif  // KORRIN_BL_XMLDOCUMENT_H_
