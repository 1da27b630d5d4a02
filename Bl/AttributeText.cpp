/*
 * Reads product database text attributes into fixed-width record fields: both public readers hand
 * ReadIntoField a lambda that does the actual read, either by class and key or from a record
 * already found, so the width limit, zeroed buffer and copy rule stay in one place.
 * ReadTextOrClear builds on ReadTextIntoField.
 */
#include "Bl/AttributeText.h"

#include <cstring>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "ProductDbLib/ProductDb.h"

namespace {

// Reads a text with read (count out, buffer, width) into a zeroed buffer and
// copies it into the field when the attribute is there.
template <typename Read>
int ReadIntoField(Read read, char* field, int width) {
  // A wider field only has its first 512 bytes written, which keeps the read inside the local
  // buffer.
  if (width > kMaxAttributeTextWidth) width = kMaxAttributeTextWidth;
  char buffer[kMaxAttributeTextWidth + 1];
  // The buffer is one byte longer than any read, so a text of full width still ends in a zero.
  std::memset(buffer, 0, sizeof(buffer));
  int16_t count = 0;
  read(&count, buffer, width);
  // A count of 0 or less means the attribute is absent, and the field keeps its old contents.
  if (count > 0) CopyFixedText(field, static_cast<std::size_t>(width), buffer);
  return count;
}

}  // namespace

int ReadTextIntoField(int16_t database, const std::string& recordClass, const std::string& key,
                      int number, char* field, int width) {
  return ReadIntoField(
      [&](int16_t* count, char* buffer, int size) {
        pdb_read_attribute(database, recordClass.c_str(), key.c_str(), number, count, buffer,
                           size);
      },
      field, width);
}

int ReadRecordTextIntoField(int16_t database, PdbRecord* record, int number, char* field,
                            int width) {
  return ReadIntoField(
      [&](int16_t* count, char* buffer, int size) {
        pdb_get_record_attribute(database, record, number, count, buffer, size);
      },
      field, width);
}

int ReadTextOrClear(int16_t database, const std::string& recordClass, const std::string& key,
                    int number, char* field, int width) {
  const int count = ReadTextIntoField(database, recordClass, key, number, field, width);
  if (count < 1) std::memset(field, 0, static_cast<std::size_t>(width));
  return count;
}

void TrimFieldText(char* field, int width) {
  // strnlen stops at the first zero, so a 10-character text in a 512-byte field is trimmed over 10
  // bytes, not 512.
  C_BLDll2::TrimRight(field, static_cast<int>(strnlen(field, static_cast<std::size_t>(width))));
}
