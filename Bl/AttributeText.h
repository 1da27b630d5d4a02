// Text attributes of product database records read into the fixed-width
// text fields of the selection records (the model parameter strings, the
// notes and the descriptions), the way every record kind reads them.
#ifndef KORRIN_BL_ATTRIBUTETEXT_H_
#define KORRIN_BL_ATTRIBUTETEXT_H_

#include <cstdint>
#include <string>

struct PdbRecord;

// Widest field read this way, in bytes (the model parameter fields).
constexpr int kMaxAttributeTextWidth = 512;

// Reads text attribute number of (recordClass, key) into a fixed field of
// width bytes (at most kMaxAttributeTextWidth), as a direct read into the
// field would: an absent attribute leaves the field as it was, a text as
// wide as the field fills it without terminator. Returns the attribute's
// count.
int ReadTextIntoField(int16_t database, const std::string& recordClass, const std::string& key,
                      int number, char* field, int width);

// The same, but an absent attribute (a count below 1) clears the whole
// field: a note or description that the record does not have is no text.
int ReadTextOrClear(int16_t database, const std::string& recordClass, const std::string& key,
                    int number, char* field, int width);

// The same for an attribute of a record already found: no second lookup.
int ReadRecordTextIntoField(int16_t database, PdbRecord* record, int number, char* field,
                            int width);

// Removes the trailing blanks and line ends of a text read into a field of
// width bytes whose bytes after the text are zero. The same result as
// trimming the whole field, but without walking the zeros, which the
// per-unit reads would otherwise spend most of their time on.
void TrimFieldText(char* field, int width);

#endif  // KORRIN_BL_ATTRIBUTETEXT_H_
