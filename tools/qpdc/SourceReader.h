// Reads one JSON source document of the product database into records.
// The document format ("korrin-products/1") is described in
// docs/product-database.md. Every problem is reported as "NAME:LINE: problem"
// with the line of the object or array it concerns.
#ifndef KORRIN_TOOLS_QPDC_SOURCEREADER_H_
#define KORRIN_TOOLS_QPDC_SOURCEREADER_H_

#include <string>

#include "qpdc/ProductRecords.h"

namespace qpdc {

// The format marker every source document carries.
constexpr const char* kSourceFormat = "korrin-products/1";

// Appends the records of the document text to *records. name is the file
// name used in messages; baseDir resolves the paths of model "file" entries
// (empty: the current directory). False with *error on the first problem;
// *records may then hold part of the document.
bool ReadProductSource(const std::string& name, const std::string& text, const std::string& baseDir,
                       ProductSet* records, std::string* error);

// Checks a class text or key text against the length and character rules;
// false with a short reason.
bool CheckClassText(const std::string& recordClass, std::string* reason);
bool CheckKeyText(const std::string& key, std::string* reason);

// Decodes standard base64 (with or without padding, no other characters).
bool DecodeBase64(const std::string& text, std::string* bytes);

}  // namespace qpdc

#endif  // KORRIN_TOOLS_QPDC_SOURCEREADER_H_
