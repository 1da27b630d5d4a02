// The product database compiler: JSON sources or the synthetic generator in,
// a product database file out. The command-line tool korrin-qpdc and the
// tests use this interface. Messages name the file, the line and the
// problem ("data/products/x.json:12: attribute 1658: float32 expects
// numbers"). The output is replaced only by a complete database.
#ifndef KORRIN_TOOLS_QPDC_PRODUCTCOMPILER_H_
#define KORRIN_TOOLS_QPDC_PRODUCTCOMPILER_H_

#include <string>
#include <vector>

#include "qpdc/ProductRecords.h"

namespace qpdc {

// A source document held in memory: the name used in messages and its text.
struct SourceText {
  std::string name;
  std::string text;
};

// Checks a merged set: no two records with the same class and key (trailing
// blanks of keys do not count), every family member names a record of the
// family's class. False with *error at the first problem.
bool CheckProductSet(const ProductSet& records, std::string* error);

// Compiles the source files, merged in the order given, into outPath.
bool CompileProductSources(const std::vector<std::string>& files, const std::string& outPath,
                           std::string* error);

// The same for documents held in memory (model "file" paths resolve against
// the current directory).
bool CompileProductJsonTexts(const std::vector<SourceText>& sources, const std::string& outPath,
                             std::string* error);
bool CompileProductJsonText(const std::string& name, const std::string& text,
                            const std::string& outPath, std::string* error);

// Writes a synthetic database of families AHU families (1 to 100000), each
// with four member units, plus the header record. Deterministic: the same
// count gives the same file content.
bool GenerateSyntheticDatabase(int families, const std::string& outPath, std::string* error);

}  // namespace qpdc

#endif  // KORRIN_TOOLS_QPDC_PRODUCTCOMPILER_H_
