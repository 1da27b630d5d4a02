// Walking the member units of the air handling unit family that a record
// names, the way the identity and the lists all do it: the members of
// (ClassID, FamilyID), read again after ClassID is set to the AHU class when
// none were found.
#ifndef KORRIN_BL_FAMILYMEMBERS_H_
#define KORRIN_BL_FAMILYMEMBERS_H_

#include "Bl/C_BLDll2.h"
#include "PressureLib/FamilyMembers.h"

class AhuFamilyMembers {
 public:
  AhuFamilyMembers();
  ~AhuFamilyMembers();  // releases the reader
  AhuFamilyMembers(const AhuFamilyMembers&) = delete;
  AhuFamilyMembers& operator=(const AhuFamilyMembers&) = delete;

  // Reads the members of the record's family; their number.
  int Read(C_BLDll2& library, DlgVar* record);
  // Writes the name of member index into id (a 32-byte field): terminated,
  // trailing blanks removed. False for an index out of range.
  bool Name(int index, char* id);

 private:
  unsigned char reader_[kFamilyReaderSize];
};

#endif  // KORRIN_BL_FAMILYMEMBERS_H_
