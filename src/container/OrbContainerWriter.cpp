/*
 * Builds a container in memory in the layout the reader expects: a 4-byte checksum slot, the key
 * word, then per item its name, a 0 byte, a 32-bit length and its bzip2 stream. Everything after
 * byte 8 is scrambled with the key's table, and the checksum is stored last.
 */
#include "OrbContainerWriter.h"

#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "ByteReader.h"
#include "OrbBZip2.h"
#include "OrbScramble.h"

std::vector<uint8_t> WriteContainer(const std::vector<TOrbContainerItem>& Items, uint32_t KeyWord) {
  TDescrambleTable table;
  // Same key derivation as the reader, so a key refused here could never be read back.
  if (!BuildDescrambleTable(KeyWord ^ KeyMask, table))
    throw std::invalid_argument("container key word gives no usable scrambling table");

  std::vector<uint8_t> out(4);
  AppendLE32(out, KeyWord);
  for (const TOrbContainerItem& item : Items) {
    if (std::memchr(item.Name.data(), 0, item.Name.size()))
      throw std::invalid_argument("container item name holds a 0 byte");
    const std::vector<uint8_t> packed = BZCompress(item.Data.data(), item.Data.size());
    // The reader takes this field as a signed 32-bit size and rejects negatives.
    if (packed.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      throw std::invalid_argument("container item too large");
    out.insert(out.end(), item.Name.begin(), item.Name.end());
    out.push_back(0);
    AppendLE32(out, static_cast<uint32_t>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
  }
  // Scrambling comes first because the reader checks the checksum on the stored, still scrambled
  // bytes.
  Scramble(out.data() + 8, out.size() - 8, table);
  StoreLE32(out.data(), ContainerChecksum(out.data() + 4, out.size() - 4));
  return out;
}

void WriteContainerFile(const std::string& FileName, const std::vector<TOrbContainerItem>& Items,
                        uint32_t KeyWord) {
  const std::vector<uint8_t> bytes = WriteContainer(Items, KeyWord);
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  if (out)
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  out.close();
  // A file that failed to open also leaves the stream failed, so it is reported here too.
  if (!out) throw std::runtime_error("Cannot write container \"" + FileName + "\"");
}
