/* Reaches the library object's operations by table position only. */
#include "SlotCaller.h"

#include <stdbool.h>

/* Finds each operation through the table pointer stored in the object's first word, then casts
   that entry to the operation's signature and calls it with the object as first argument, since
   member functions take their object as a hidden first parameter. */
typedef void (*Entry)(void);

static Entry EntryOf(void* object, int slot) {
  Entry* table = *(Entry**)object;
  /* Entries 0 and 1 hold the destructor, so slot k is read from entry k + 1; slot 13, for example,
     is entry 14. */
  return table[slot + 1];
}

int CallSlotReturningInt(void* object, int slot) {
  return ((int (*)(void*))EntryOf(object, slot))(object);
}

short CallSlotReturningShort(void* object, int slot) {
  return ((short (*)(void*))EntryOf(object, slot))(object);
}

const char* CallSlotReturningText(void* object, int slot) {
  return ((const char* (*)(void*))EntryOf(object, slot))(object);
}

int CallRecordSlot(void* object, int slot, void* record) {
  return ((int (*)(void*, void*))EntryOf(object, slot))(object, record);
}

int CallUpdateSlot(void* object, int slot, void* record) {
  typedef int (*Update)(void*, void*, bool, bool, bool, bool);
  return ((Update)EntryOf(object, slot))(object, record, true, true, false, true);
}

void CallDeletingDestructor(void* object) {
  Entry* table = *(Entry**)object;
  ((void (*)(void*))table[1])(object);
}
