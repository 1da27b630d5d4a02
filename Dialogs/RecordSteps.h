// Steps that the operations of every selection record kind share, written
// once over the fields the kinds have in common: the database choice that
// starts every record, the language, the picture buttons, and the lists and
// accessory arrays the library allocates into a record.
//
// The records are byte-packed. The templates read and write members by
// name; list pointers are handed on through aligned working copies
// (PackedField), never as pointers to the packed members themselves.
#ifndef KORRIN_DIALOGS_RECORDSTEPS_H_
#define KORRIN_DIALOGS_RECORDSTEPS_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "Bl/PackedField.h"
#include "Dialogs/UpdateCommon.h"
#include "UtilityLib/TextAPI.h"

// Control states of the dialogs' controls.
const int32_t kStateEnabled = 1;
const int32_t kStateDisabled = -2;
const int32_t kStateThird = -3;

// The check every record operation starts with: a null record is reported
// as an error with the message under the source name, the caller's line
// and the function name; true when it was null, and the operation then does
// nothing else.
bool MissingRecord(const void* record, const std::string& message, const char* source, int line,
                   const char* function);

// The defaults of the database choice fields (offsets 0 to 807 in every
// kind): no file chosen, the local file route, every control enabled.
template <class Record>
void InitDatabaseChoice(Record* record) {
  record->Reserved = 0;
  record->ZK_DB_Local_Name[0] = '\0';
  record->ZK_DB_Internet_Name[0] = '\0';
  record->ZK_DB_Name[0] = '\0';
  record->StateDatabaseGroup = kStateEnabled;
  record->StateDatabaseButton1 = kStateEnabled;
  record->StateDatabaseButton2 = kStateEnabled;
  record->VRadioGroupDatabase = 1.0f;
  record->DatabaseButton1Value = 1.0f;
  record->DatabaseButton2Value = 2.0f;
}

// The defaults that end every record: English texts, picture mode 1, scale
// 1, view direction 4, no database message.
template <class Record>
void InitLanguageAndView(Record* record) {
  record->LanguageID = kTextLanguageEnglish;
  record->PictureMode = 1;
  record->ScaleFactor = 1.0;
  record->ViewDirection = 4;
  record->DatabaseMessage[0] = '\0';
}

// The database step of an update: when a check is asked for and the
// record's choice is not the open database, the chosen one is opened
// (OpenProductDatabase writes its message into the record). True when it
// was called: the lists must then be rebuilt whatever the caller asked.
template <class Record>
bool OpenChosenDatabase(C_BLDll2& library, Record* record, bool checkDatabaseA,
                        bool checkDatabaseB) {
  if (!checkDatabaseA && !checkDatabaseB) return false;
  if (!DatabaseChoiceDiffers(library.DatabasePath, record->VRadioGroupDatabase,
                             record->ZK_DB_Local_Name, record->ZK_DB_Internet_Name)) {
    return false;
  }
  auto source = KORRIN_PACKED_FIELD(record, VRadioGroupDatabase);
  library.OpenProductDatabase(source.get(), record->ZK_DB_Local_Name, record->ZK_DB_Name,
                              record->ZK_DB_Internet_Name, record->DatabaseMessage);
  return true;
}

// The record's language, held to the text database's range, becomes the
// language of the user texts.
template <class Record>
void ApplyLanguage(C_BLDll2& library, Record* record) {
  record->LanguageID = ValidLanguage(record->LanguageID);
  TextAPI_SetLanguage(library.TextHandle, static_cast<int16_t>(record->LanguageID));
}

// The database buttons are always enabled; the group only while the local
// file is chosen.
template <class Record>
void SetDatabaseStates(Record* record) {
  record->StateDatabaseButton1 = kStateEnabled;
  record->StateDatabaseButton2 = kStateEnabled;
  record->StateDatabaseGroup = record->VRadioGroupDatabase == 1.0f ? kStateEnabled : kStateDisabled;
}

// The picture buttons are enabled for a real product only.
template <class Record>
void SetPictureStates(Record* record) {
  const int32_t state = IsRealProductId(record->ID) ? kStateEnabled : kStateDisabled;
  record->StatePictureButton1 = state;
  record->StatePictureButton2 = state;
}

// Refills systems (a sequence of the record) from the ductwork system file
// that the record names.
template <class Record>
void ReadRecordDuctworkSystems(C_BLDll2& library, const Record* record,
                               DuctworkSystemList* systems) {
  const std::string file = FixedFieldText(record->DuctworkSystemFile);
  library.ReadDuctworkSystems(systems, file.c_str());
}

// Clears the record's bytes from member offset begin up to member offset
// end (exclusive): blocks of texts and arrays that start empty.
void ClearRecordBytes(void* record, std::size_t begin, std::size_t end);

// Releases the choice lists held at the given member offsets of a record,
// in that order; each pointer is null afterwards.
void FreeListsAt(C_BLDll2& library, void* record, std::initializer_list<std::size_t> offsets);
// The same for the accessory array held at the member offset.
void FreeAccessoriesAt(C_BLDll2& library, void* record, std::size_t offset);

// A list operation of the library object for one record kind.
template <class Record>
using RecordListOperation = int (C_BLDll2::*)(ComboListData**, Record*);

// Rebuilds the list held at the member offset with the operation, through
// an aligned copy of the pointer.
template <class Record>
void RebuildListAt(C_BLDll2& library, Record* record, std::size_t listOffset,
                   RecordListOperation<Record> operation) {
  PackedField<ComboListData*> list(reinterpret_cast<unsigned char*>(record) + listOffset);
  (library.*operation)(list.get(), record);
}

#endif  // KORRIN_DIALOGS_RECORDSTEPS_H_
