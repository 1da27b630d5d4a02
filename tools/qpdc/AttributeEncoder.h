// Turns the JSON value of one attribute into its typed, little-endian bytes.
// Value forms (docs/product-database.md):
//   {"text": "..."}                          element size 1, no terminator
//   {"int16": [..]} {"int32": [..]}          whole numbers in range
//   {"float32": [..]} {"float64": [..]}      numbers
//   {"u8": [..]}                             whole numbers 0..255
//   {"struct": "i16 f32 u8x8", "elements": [[..], ..]}
// A numeric type also takes a single number for a one-element value.
#ifndef KORRIN_TOOLS_QPDC_ATTRIBUTEENCODER_H_
#define KORRIN_TOOLS_QPDC_ATTRIBUTEENCODER_H_

#include <string>

#include "qpdc/JsonLocator.h"
#include "qpdc/ProductRecords.h"

namespace qpdc {

// Encodes value as attribute number into *out. On failure returns false with
// *problem ("attribute 1658: float32 expects numbers") and *where, the node
// the problem is found in (for its line).
bool EncodeAttributeValue(int number, const Json& value, ProductAttribute* out,
                          std::string* problem, const Json** where);

// Appends one value in little-endian byte order.
void AppendInt16(std::string* bytes, int value);
void AppendInt32(std::string* bytes, long value);
void AppendFloat32(std::string* bytes, double value);
void AppendFloat64(std::string* bytes, double value);

}  // namespace qpdc

#endif  // KORRIN_TOOLS_QPDC_ATTRIBUTEENCODER_H_
