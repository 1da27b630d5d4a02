// Typed access to the settings store. Values are stored as text in the
// classic "C" formatting, so the stored texts do not depend on the user's
// locale. Record fields are copied through aligned locals, because the
// selection records are byte-packed and their members sit at any offset.
#include "Bl/RegistryAccess.h"

#include "Bl/FixedText.h"

#include <cstring>
#include <locale>
#include <memory>
#include <sstream>
#include <vector>

namespace {

template <typename T>
int WriteNumber(PRegistryApp* registry, const char* name, T value) {
  if (registry == nullptr) return -1;
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << value;
  return registry->WriteText(name, text.str().c_str());
}

// Reads the text of name and parses it as a T. *field takes the parsed value
// only when the text begins with one ("12abc" gives 12, "abc" nothing).
template <typename T>
int ReadNumber(PRegistryApp* registry, const char* name, T* field) {
  if (registry == nullptr || field == nullptr) return -1;
  std::string text;
  const int result = registry->ReadText(name, text, 0);
  if (result == 0) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T parsed{};
    if (in >> parsed) *field = parsed;
  }
  return result;
}

template <typename T>
int WriteElements(PRegistryApp* registry, const char* name, const T* values, int count) {
  if (registry == nullptr || name == nullptr || values == nullptr || count <= 0) return -1;
  int result = -1;
  for (int i = 0; i < count; ++i) {
    result = RegWriteValue(registry, (name + std::to_string(i)).c_str(), values[i]);
  }
  return result;
}

template <typename T>
int ReadElements(PRegistryApp* registry, const char* name, T* values, int count) {
  if (registry == nullptr || name == nullptr || values == nullptr || count <= 0) return -1;
  int result = -1;
  for (int i = 0; i < count; ++i) {
    result = RegReadValue(registry, (name + std::to_string(i)).c_str(), &values[i]);
  }
  return result;
}

// A number field of a packed record, copied out into an aligned value.
template <typename T>
T LoadPacked(const unsigned char* address) {
  T value;
  std::memcpy(&value, address, sizeof(T));
  return value;
}

template <typename T>
void StorePacked(unsigned char* address, const T& value) {
  std::memcpy(address, &value, sizeof(T));
}

// A bool field's byte taken as any byte of the record: a byte other than 0
// or 1 (a record not yet initialised) is true, and is never loaded as a bool.
bool LoadPackedBool(const unsigned char* address) { return *address != 0; }

void WriteField(PRegistryApp* registry, const unsigned char* record, const RegField& field) {
  const unsigned char* address = record + field.offset;
  switch (field.kind) {
    case RegFieldKind::kText:
      RegWriteText(registry, field.name, reinterpret_cast<const char*>(address), field.size);
      break;
    case RegFieldKind::kInt:
      RegWriteValue(registry, field.name, LoadPacked<int>(address));
      break;
    case RegFieldKind::kFloat:
      RegWriteValue(registry, field.name, LoadPacked<float>(address));
      break;
    case RegFieldKind::kDouble:
      RegWriteValue(registry, field.name, LoadPacked<double>(address));
      break;
    case RegFieldKind::kBool:
      RegWriteValue(registry, field.name, LoadPackedBool(address));
      break;
    case RegFieldKind::kFloatArray: {
      if (field.size <= 0) break;
      std::vector<float> values(static_cast<std::size_t>(field.size));
      std::memcpy(values.data(), address, values.size() * sizeof(float));
      RegWriteArray(registry, field.name, values.data(), field.size);
      break;
    }
    case RegFieldKind::kBoolArray: {
      if (field.size <= 0) break;
      std::unique_ptr<bool[]> values(new bool[static_cast<std::size_t>(field.size)]);
      for (int i = 0; i < field.size; ++i) values[i] = LoadPackedBool(address + i);
      RegWriteArray(registry, field.name, values.get(), field.size);
      break;
    }
  }
}

template <typename T>
void ReadPacked(PRegistryApp* registry, const char* name, unsigned char* address) {
  T value = LoadPacked<T>(address);
  RegReadValue(registry, name, &value);
  StorePacked(address, value);
}

// A bool byte is written back only when the stored value differs from what
// the byte means, so that fields without a stored value keep their bytes.
void ReadPackedBool(PRegistryApp* registry, const char* name, unsigned char* address) {
  const bool before = LoadPackedBool(address);
  bool value = before;
  RegReadValue(registry, name, &value);
  if (value != before) *address = value ? 1 : 0;
}

void ReadField(PRegistryApp* registry, unsigned char* record, const RegField& field) {
  unsigned char* address = record + field.offset;
  switch (field.kind) {
    case RegFieldKind::kText:
      RegReadText(registry, field.name, reinterpret_cast<char*>(address), field.size);
      break;
    case RegFieldKind::kInt:
      ReadPacked<int>(registry, field.name, address);
      break;
    case RegFieldKind::kFloat:
      ReadPacked<float>(registry, field.name, address);
      break;
    case RegFieldKind::kDouble:
      ReadPacked<double>(registry, field.name, address);
      break;
    case RegFieldKind::kBool:
      ReadPackedBool(registry, field.name, address);
      break;
    case RegFieldKind::kFloatArray: {
      if (field.size <= 0) break;
      std::vector<float> values(static_cast<std::size_t>(field.size));
      std::memcpy(values.data(), address, values.size() * sizeof(float));
      RegReadArray(registry, field.name, values.data(), field.size);
      std::memcpy(address, values.data(), values.size() * sizeof(float));
      break;
    }
    case RegFieldKind::kBoolArray:
      for (int i = 0; i < field.size; ++i) {
        ReadPackedBool(registry, (field.name + std::to_string(i)).c_str(), address + i);
      }
      break;
  }
}

bool HasSourceName(const char* sourceName) {
  return sourceName != nullptr && sourceName[0] != '\0';
}

// A store object with the settings key selected, or null when the key
// cannot be selected.
std::unique_ptr<PRegistryApp> OpenSettingsKey() {
  std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
  if (registry == nullptr || registry->SelectKey(SettingsKeyPath().c_str()) < 0) return nullptr;
  return registry;
}

}  // namespace

std::string SettingsKeyPath() { return "Software\\Korrin\\Korrin\\General\\Settings"; }

int RegWriteText(PRegistryApp* registry, const char* name, const char* field, int width) {
  if (registry == nullptr || field == nullptr) return -1;
  const std::size_t limit = width > 0 ? static_cast<std::size_t>(width) : 0;
  return registry->WriteText(name, FixedFieldText(field, limit).c_str());
}

// A stored text that fills its whole field is read back whole, without a
// terminator inside the field, the way the field was written: reading it
// through a terminated buffer would lose its last character.
int RegReadText(PRegistryApp* registry, const char* name, char* field, int width) {
  if (registry == nullptr || field == nullptr || width <= 0) return -1;
  std::string text;
  int result = registry->ReadText(name, text, 0);
  if (result == 0) CopyFixedText(field, static_cast<std::size_t>(width), text.c_str());
  return result;
}

int RegWriteValue(PRegistryApp* registry, const char* name, int value) {
  return WriteNumber(registry, name, value);
}
int RegWriteValue(PRegistryApp* registry, const char* name, float value) {
  return WriteNumber(registry, name, value);
}
int RegWriteValue(PRegistryApp* registry, const char* name, double value) {
  return WriteNumber(registry, name, value);
}
int RegWriteValue(PRegistryApp* registry, const char* name, bool value) {
  return WriteNumber(registry, name, value);
}

int RegReadValue(PRegistryApp* registry, const char* name, int* field) {
  return ReadNumber(registry, name, field);
}
int RegReadValue(PRegistryApp* registry, const char* name, float* field) {
  return ReadNumber(registry, name, field);
}
int RegReadValue(PRegistryApp* registry, const char* name, double* field) {
  return ReadNumber(registry, name, field);
}
int RegReadValue(PRegistryApp* registry, const char* name, bool* field) {
  return ReadNumber(registry, name, field);
}

int RegWriteArray(PRegistryApp* registry, const char* name, const float* values, int count) {
  return WriteElements(registry, name, values, count);
}
int RegWriteArray(PRegistryApp* registry, const char* name, const bool* values, int count) {
  return WriteElements(registry, name, values, count);
}
int RegReadArray(PRegistryApp* registry, const char* name, float* values, int count) {
  return ReadElements(registry, name, values, count);
}
int RegReadArray(PRegistryApp* registry, const char* name, bool* values, int count) {
  return ReadElements(registry, name, values, count);
}

int SaveRecordToRegistry(const void* record, const RegField* fields, std::size_t count,
                         const char* sourceName) {
  if (HasSourceName(sourceName)) return 0;
  if (record == nullptr || fields == nullptr) return -1;
  std::unique_ptr<PRegistryApp> registry = OpenSettingsKey();
  if (registry == nullptr) return -1;
  const unsigned char* bytes = static_cast<const unsigned char*>(record);
  for (std::size_t i = 0; i < count; ++i) WriteField(registry.get(), bytes, fields[i]);
  // The writes are only batched in the object: the save has worked when
  // they are committed to the file, so the commit's result is the save's.
  return registry->Flush() == 0 ? 0 : -2;
}

int LoadRecordFromRegistry(void* record, const RegField* fields, std::size_t count,
                           const char* sourceName) {
  if (HasSourceName(sourceName) || record == nullptr || fields == nullptr) return 0;
  std::unique_ptr<PRegistryApp> registry = OpenSettingsKey();
  if (registry == nullptr) return 0;
  unsigned char* bytes = static_cast<unsigned char*>(record);
  for (std::size_t i = 0; i < count; ++i) ReadField(registry.get(), bytes, fields[i]);
  return 0;
}
