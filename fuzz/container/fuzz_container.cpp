// Feeds arbitrary bytes to the container reader. Random bytes almost never pass the checksum, so
// the input is first made into a container with a right checksum and a usable key: the fuzzer then
// explores the item list and the bzip2 streams. An input starting with '!' is read as it stands.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ByteReader.h"
#include "OrbBZip2.h"
#include "OrbContainerWriter.h"
#include "OrbEncryptionFile.h"
#include "OrbScramble.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file;
  if (size > 0 && data[0] == '!') {
    file.assign(data + 1, data + size);
  } else {
    // Plain item list from the input; scramble it and put the checksum in front.
    file.resize(8 + size);
    const uint32_t keyWord = DefaultContainerKeyWord;
    StoreLE32(file.data() + 4, keyWord);
    if (size) std::memcpy(file.data() + 8, data, size);
    TDescrambleTable table;
    if (!BuildDescrambleTable(keyWord ^ KeyMask, table)) std::abort();
    Scramble(file.data() + 8, size, table);
    const uint32_t sum = ContainerChecksum(file.data() + 4, file.size() - 4);
    StoreLE32(file.data(), sum);
  }
  TOrbEncryptionFile reader;
  try {
    reader.LoadFromMemory(file.data(), file.size());
  } catch (const EBZDecompressionError&) {
  } catch (const EBZip2Error&) {}
  for (int i = 0; i < reader.Count(); ++i) {
    const TOrbMemFile* item = reader.Items(i);
    if (!item || item->Size() < 0 ||
        static_cast<size_t>(item->Size()) > TOrbEncryptionFile::MaxItemSize)
      std::abort();
    volatile uint8_t sink = 0;
    if (item->Size() > 0) sink = item->Data()[item->Size() - 1];  // the bytes are really there
    (void)sink;
  }
  if (reader.Items(reader.Count()) != nullptr) std::abort();
  return 0;
}
