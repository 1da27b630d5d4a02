// A small writer of STEP physical files (ISO 10303-21), the exchange form of
// IFC: numbered entity instances in the order they are added, one a line,
// each attribute given as its ready STEP text by the helpers below.
//
// The writer checks nothing about the schema: which entities exist and how
// many attributes each has is the caller's business (and the tests').
#ifndef KORRIN_OUTPUTLIB_STEPWRITER_H_
#define KORRIN_OUTPUTLIB_STEPWRITER_H_

#include <string>
#include <vector>

namespace step {

// Attribute texts.
extern const char* const kUnset;    // "$": an optional attribute left out
extern const char* const kDerived;  // "*": an attribute a subtype derives

// "#12".
std::string Ref(int instance);
// A string: apostrophes and backslashes doubled, every character outside
// printable ASCII written as \X2\hhhh\X0\ (or \X4\ beyond the basic plane)
// from its UTF-8; a byte that is not UTF-8 becomes U+FFFD.
std::string String(const std::string& utf8);
// A real: the shortest text that reads back as the same double, always with
// a decimal point ("-60.", "247.5", "1.E-05"); -0 is written as 0.
std::string Real(double value);
std::string Integer(long long value);
// An enumeration value: ".AIRHANDLER.".
std::string Enum(const std::string& name);
// .T. or .F.
std::string Boolean(bool value);
// "(a,b,c)" of attribute texts.
std::string List(const std::vector<std::string>& items);
// A typed value for a SELECT: "IFCLABEL('x')".
std::string Typed(const std::string& type, const std::string& value);

// The file being written.
class Writer {
 public:
  // Adds an instance of entity (upper case, "IFCPROJECT") with its
  // attributes in the schema's order; returns its number (1, 2, ...).
  int Add(const std::string& entity, const std::vector<std::string>& attributes);

  // The whole file: header with the description, the file's name, time
  // stamp, originating system and schema, then the instances.
  std::string Text(const std::string& viewDefinition, const std::string& fileName,
                   const std::string& timeStamp, const std::string& originatingSystem,
                   const std::string& schema) const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace step

#endif  // KORRIN_OUTPUTLIB_STEPWRITER_H_
