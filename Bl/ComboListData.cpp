// Choice lists: one contiguous block of ComboListData items from the tracked
// allocator, closed by a terminator item whose Value is NULLFLOAT. A small
// header before the first item keeps the list's count and capacity, so that
// an insertion neither counts the list nor resizes it each time: the block
// grows by doubling, and a long list costs amortised constant time per
// item. A failed resize leaves the caller's list as it was.
#include <cmath>
#include <cstdint>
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

// Directly before a list's first item. 16 bytes, so that the items keep the
// allocator's alignment.
struct ListHeader {
  int32_t count;     // items before the terminator
  int32_t capacity;  // items the block holds besides the terminator
  int64_t reserved;
};
static_assert(sizeof(ListHeader) == 16, "the items follow at the allocator's alignment");

// The smallest block holds this many items besides the terminator.
const int32_t kFirstCapacity = 4;
// A list never holds more items than this (a block of about 1.4 GiB).
const int32_t kMaxItems = 1 << 21;

ListHeader* HeaderOf(ComboListData* items) { return reinterpret_cast<ListHeader*>(items) - 1; }
const ListHeader* HeaderOf(const ComboListData* items) {
  return reinterpret_cast<const ListHeader*>(items) - 1;
}
ComboListData* ItemsOf(ListHeader* header) { return reinterpret_cast<ComboListData*>(header + 1); }

// Number of items before the terminator; 0 for a null list.
int CountItems(const ComboListData* list) { return list == nullptr ? 0 : HeaderOf(list)->count; }

// A list with room for at least one more item: the same block, or a larger
// one holding the same items. Null when memory is short (the list is then
// as it was).
ComboListData* WithRoomForOne(ComboListData* list) {
  ListHeader* header = list == nullptr ? nullptr : HeaderOf(list);
  const int32_t count = header == nullptr ? 0 : header->count;
  const int32_t capacity = header == nullptr ? 0 : header->capacity;
  if (count < capacity) return list;
  if (count >= kMaxItems) return nullptr;
  const int32_t grown = capacity < kFirstCapacity ? kFirstCapacity
                        : capacity > kMaxItems / 2 ? kMaxItems
                                                   : capacity * 2;
  // The items and the terminator behind them.
  const std::size_t bytes =
      sizeof(ListHeader) + sizeof(ComboListData) * (static_cast<std::size_t>(grown) + 1);
  void* block = header == nullptr ? MT_Alloc(bytes, kSource, __LINE__)
                                  : MT_Realloc(header, bytes, kSource, __LINE__);
  // On failure the tracked allocator keeps the old block, so the caller's
  // list stays complete and is still released by FreeComboListData.
  if (block == nullptr) return nullptr;
  header = static_cast<ListHeader*>(block);
  header->count = count;
  header->capacity = grown;
  header->reserved = 0;
  return ItemsOf(header);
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
  ComboListData* items = WithRoomForOne(*list);
  if (items == nullptr) return -1;
  *list = items;
  const int count = HeaderOf(items)->count;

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
  HeaderOf(items)->count = count + 1;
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
  if (*list != nullptr) MT_Free(HeaderOf(*list), kSource, __LINE__);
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
