// Choice lists: one contiguous block of ComboListData items from the tracked
// allocator, closed by a terminator item whose Value is NULLFLOAT. Every
// insertion resizes the block to exactly one more item; a failed resize
// leaves the caller's list as it was.
#include <cmath>
#include <cstring>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "Bl/Report.h"
#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/Strings.h"
#include "UtilityLib/TextAPI.h"

namespace {

// Source name under which list blocks are allocated and reports are made.
const char kSource[] = "Bl\\ComboListData";

// Two values are the same choice when they differ by less than this.
const double kValueTolerance = 0.0001;

// Number of items before the terminator; 0 for a null list.
int CountItems(const ComboListData* list) {
  if (list == nullptr) return 0;
  int count = 0;
  while (list[count].Value != NULLFLOAT) ++count;
  return count;
}

}  // namespace

int C_BLDll2::InsertComboListDataItem(ComboListData** list, double value, int textNumber,
                                      const char* text) {
  return InsertComboListDataItem(list, value, textNumber, text, nullptr, nullptr, nullptr);
}

int C_BLDll2::InsertComboListDataItem(ComboListData** list, double value, int textNumber,
                                      const char* text, const char* familyID,
                                      const char* productKey, const char* qmdParams) {
  if (list == nullptr) {
    KORRIN_ERROR("Wrong parameter ComboListData == NULL", kSource,
                 "C_BLDll2::InsertComboListDataItem");
    return -1;
  }
  const int count = CountItems(*list);
  // The new item and the terminator behind it.
  const std::size_t bytes = sizeof(ComboListData) * (static_cast<std::size_t>(count) + 2);
  void* block = *list == nullptr ? MT_Alloc(bytes, kSource, __LINE__)
                                 : MT_Realloc(*list, bytes, kSource, __LINE__);
  // On failure the tracked allocator keeps the old block, so the caller's
  // list stays complete and is still released by FreeComboListData.
  if (block == nullptr) return -1;
  ComboListData* items = static_cast<ComboListData*>(block);
  *list = items;

  ComboListData& item = items[count];
  std::memset(&item, 0, sizeof(item));
  item.Value = static_cast<float>(value);
  const char* shown = text;
  if (shown == nullptr || shown[0] == '\0') {
    shown = textNumber < 0 ? " " : TextAPI_Str(TextHandle, textNumber);
  }
  CopyFixedText(item.Text, sizeof(item.Text), shown);
  CopyFixedText(item.FamilyID, sizeof(item.FamilyID), familyID);
  CopyFixedText(item.ProductKey, sizeof(item.ProductKey), productKey);
  CopyFixedText(item.qmdParams, sizeof(item.qmdParams), qmdParams);

  ComboListData& terminator = items[count + 1];
  std::memset(&terminator, 0, sizeof(terminator));
  terminator.Value = NULLFLOAT;
  return 0;
}

int C_BLDll2::GetComboListDataCount(ComboListData** list) {
  if (list == nullptr) return 0;
  return CountItems(*list);
}

ComboListData* C_BLDll2::GetComboListDataItem(ComboListData** list, int position) {
  if (list == nullptr || *list == nullptr) return nullptr;
  if (position < 1 || position > CountItems(*list)) return nullptr;
  return *list + (position - 1);
}

ComboListData* C_BLDll2::FindComboListDataItem(ComboListData** list, double value) {
  if (list == nullptr || *list == nullptr) return nullptr;
  for (ComboListData* item = *list; item->Value != NULLFLOAT; ++item) {
    if (std::fabs(static_cast<double>(item->Value) - value) < kValueTolerance) return item;
  }
  return nullptr;
}

int C_BLDll2::FreeComboListData(ComboListData** list) {
  if (list == nullptr) return 0;
  MT_Free(*list, kSource, __LINE__);
  *list = nullptr;
  return 0;
}

int C_BLDll2::FreeItemArray(AccessoryItem** array) {
  if (array == nullptr) return 0;
  MT_Free(*array, nullptr, 0);
  *array = nullptr;
  return 0;
}

char* C_BLDll2::TrimRight(char* text, int size) {
  if (text == nullptr || size <= 0) return text;
  for (int i = size - 1; i >= 0; --i) {
    const char c = text[i];
    if (c != ' ' && c != '\n' && c != '\r' && c != '\0') break;
    text[i] = '\0';
  }
  return text;
}
