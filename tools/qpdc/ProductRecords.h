// The compiler's in-memory form of a product database: records with their
// encoded attributes, family members and model data, in scan order. Sources
// (JSON files, the synthetic generator) produce it; DatabaseWriter writes it.
#ifndef KORRIN_TOOLS_QPDC_PRODUCTRECORDS_H_
#define KORRIN_TOOLS_QPDC_PRODUCTRECORDS_H_

#include <string>
#include <vector>

#include "ProductDbLib/ProductDb.h"

namespace qpdc {

struct ProductAttribute {
  int number = 0;  // positive
  PdbType type = kPdbText;
  int elementSize = 1;  // bytes of one element
  int count = 0;        // elements; bytes.size() == elementSize * count
  std::string layout;   // struct field list; empty for other types
  std::string bytes;    // little-endian element values
};

struct ProductRecord {
  std::string recordClass;
  std::string key;
  std::vector<ProductAttribute> attributes;  // numbers unique
  std::vector<std::string> members;          // member keys of a family, in order
  bool hasModel = false;
  std::string model;   // model data bytes
  std::string origin;  // "file:line" for messages; may be empty
};

using ProductSet = std::vector<ProductRecord>;

}  // namespace qpdc

#endif  // KORRIN_TOOLS_QPDC_PRODUCTRECORDS_H_
