// Decoding of standard Base64 (RFC 4648: "+/" alphabet, "=" padding, no line
// breaks), the form of the export's geometry text.
#ifndef KORRIN_OUTPUTLIB_BASE64DECODE_H_
#define KORRIN_OUTPUTLIB_BASE64DECODE_H_

#include <string>

namespace output {

// The bytes text encodes, into *bytes. False for a text whose length is not
// a multiple of four, with a character outside the alphabet, or with padding
// anywhere but at its end.
bool DecodeBase64(const std::string& text, std::string* bytes);

}  // namespace output

#endif  // KORRIN_OUTPUTLIB_BASE64DECODE_H_
