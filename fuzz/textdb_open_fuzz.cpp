// libFuzzer target: any bytes as the pair of text database files. The input
// is a flag byte, the data file's size (4 bytes, little-endian), the data
// file and then the index file. With flag bit 0 the target first puts the
// right checksums into both headers, so that the fuzzer gets past them to
// the structure behind. A pair that opens must answer every lookup with a
// terminated, well-formed UTF-8 text, in the entries' languages and in the
// fallback language.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "UtilityLib/TextAPI.h"
#include "UtilityLib/TextDatabaseFormat.h"

namespace {

using namespace korrin_textdb;

std::string g_dataPath;
std::string g_indexPath;

void RepairChecksums(std::string* dataFile, std::string* indexFile) {
  if (dataFile->size() >= kDataHeaderSize) {
    StoreU32(dataFile, kDataTextCrcOffset,
             Crc32(dataFile->data() + kDataHeaderSize, dataFile->size() - kDataHeaderSize));
    StoreU32(dataFile, kDataHeaderCrcOffset, Crc32(dataFile->data(), kDataHeaderCrcOffset));
  }
  if (indexFile->size() >= kIndexHeaderSize) {
    StoreU32(indexFile, kIndexDataSizeOffset, static_cast<uint32_t>(dataFile->size()));
    StoreU32(indexFile, kIndexDataCrcOffset, Crc32(dataFile->data(), dataFile->size()));
    StoreU32(indexFile, kIndexEntriesCrcOffset,
             Crc32(indexFile->data() + kIndexHeaderSize, indexFile->size() - kIndexHeaderSize));
    StoreU32(indexFile, kIndexHeaderCrcOffset, Crc32(indexFile->data(), kIndexHeaderCrcOffset));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& directory = korrin_fuzz::PrepareWorkDirectory();
  g_dataPath = directory + "/input.db";
  g_indexPath = directory + "/input.ddq";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  korrin_fuzz::Input input(data, size);
  const uint8_t flags = input.Byte();
  std::string dataFile = input.Bytes(input.U32());
  std::string indexFile = input.Rest();
  if (flags & 1) RepairChecksums(&dataFile, &indexFile);
  if (!korrin_fuzz::WriteBytes(g_dataPath, dataFile.data(), dataFile.size()) ||
      !korrin_fuzz::WriteBytes(g_indexPath, indexFile.data(), indexFile.size())) {
    return 0;
  }

  const int handle = TextAPI_Open(g_dataPath.c_str(), g_indexPath.c_str());
  if (handle == 0) return 0;
  // Every number the index names, in the language it names and in the
  // fallback language, and the numbers on either side of it.
  const unsigned char* index = reinterpret_cast<const unsigned char*>(indexFile.data());
  for (std::size_t at = kIndexHeaderSize; at + kIndexEntrySize <= indexFile.size();
       at += kIndexEntrySize) {
    const uint32_t number = ReadU32(index + at + 4);
    for (int language : {static_cast<int>(ReadU16(index + at)), kEnglish}) {
      TextAPI_SetLanguage(handle, static_cast<int16_t>(language));
      for (int64_t probe : {int64_t{number} - 1, int64_t{number}, int64_t{number} + 1}) {
        const char* text = TextAPI_Str(handle, static_cast<int>(probe));
        korrin_fuzz::Require(text != nullptr, "every lookup gives a text");
        korrin_fuzz::Require(IsValidUtf8(text, std::strlen(text)), "every text is UTF-8");
      }
    }
  }
  TextAPI_Close(handle);
  return 0;
}
