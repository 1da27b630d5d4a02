// libFuzzer target: any bytes as a product database file. The input is
// written to a private temporary file and opened; when the open succeeds,
// every record is scanned and every attribute read in both forms, with the
// family members and the model data, before the database is closed. Damaged
// files must be rejected with a report, never crash or leak.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "ProductDbLib/ProductDb.h"

namespace {

using korrin_fuzz::Touch;

std::string g_path;

unsigned ReadRecord(int16_t handle, PdbRecord* record) {
  unsigned sum = 0;
  char cls[8], key[32];
  if (pdb_get_record_id(handle, record, cls, sizeof cls, key, sizeof key) != 0) return 0;
  pdb_convert_key(handle, key, sizeof key);

  std::vector<int> numbers;
  pdb_list_attributes(handle, record, &numbers);
  for (int number : numbers) {
    PdbType type;
    int elementSize = 0;
    if (!pdb_get_attribute_type(handle, record, number, &type, &elementSize)) continue;
    int16_t count = 0;
    const void* value = pdb_get_record_attribute(handle, record, number, &count, nullptr, 0);
    if (value != nullptr) sum += Touch(value, static_cast<std::size_t>(count) * elementSize);
    unsigned char small[7], large[512];
    pdb_get_record_attribute(handle, record, number, &count, small, sizeof small);
    pdb_read_attribute(handle, cls, key, number, &count, large, sizeof large);
    sum += Touch(small, 0) + large[0];
  }

  std::vector<std::string> members;
  pdb_get_family_members(handle, cls, key, &members);
  for (const std::string& member : members) {
    if (pdb_find_record(handle, cls, member.c_str(), 0) != nullptr) ++sum;
  }
  // The views name the same keys as the copies.
  const std::string_view* keys = nullptr;
  const int keyCount = pdb_get_family_member_keys(handle, cls, key, &keys);
  if (keyCount != static_cast<int>(members.size())) abort();
  for (int i = 0; i < keyCount; ++i) {
    if (keys[i] != members[static_cast<std::size_t>(i)]) abort();
  }

  int32_t size = pdb_get_model_size(handle, record);
  void* model = qbgetahm(handle, record, &size);
  if (model != nullptr) {
    sum += Touch(model, static_cast<std::size_t>(size));
    pdb_free_model(model);
  }
  pdb_free_record(record);
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_path = korrin_fuzz::PrepareWorkDirectory() + "/input.qpd";
  pdb_initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!korrin_fuzz::WriteBytes(g_path, data, size)) return 0;

  const int16_t handle = pdb_open_database(nullptr, g_path.c_str(), 0);
  if (handle < 0) return 0;
  volatile unsigned sink = 0;
  pdb_begin_scan(handle);
  pdb_rewind_scan(handle);
  for (PdbRecord* record = pdb_first_record(handle); record != nullptr;) {
    PdbRecord* next = pdb_next_record(handle, record);
    sink = sink + ReadRecord(handle, record);
    record = next;
  }
  pdb_rewind_scan(handle);
  pdb_end_scan(handle);
  pdb_close_database(handle);
  return 0;
}
