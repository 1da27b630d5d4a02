// A caller of the library object that knows only the published slot numbers
// and the calling convention, not the class: it is compiled as C, apart from
// the interface's declaration, and finds each operation in the object's
// table at entry slot + 1 (the destructor, slot 0, fills entries 0 and 1).
#ifndef KORRIN_TESTS_BL_SLOTCALLER_H_
#define KORRIN_TESTS_BL_SLOTCALLER_H_

#ifdef __cplusplus
extern "C" {
#endif

int CallSlotReturningInt(void* object, int slot);
short CallSlotReturningShort(void* object, int slot);
const char* CallSlotReturningText(void* object, int slot);
// An operation taking one record address (InitVar, FreeVar).
int CallRecordSlot(void* object, int slot, void* record);
// An update operation: record, check database A and B, the third flag and
// refresh, all set except the third.
int CallUpdateSlot(void* object, int slot, void* record);
// Entry 1: the deleting destructor.
void CallDeletingDestructor(void* object);

#ifdef __cplusplus
}
#endif

#endif  // KORRIN_TESTS_BL_SLOTCALLER_H_
