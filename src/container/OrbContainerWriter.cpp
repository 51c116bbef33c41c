#include "OrbContainerWriter.h"

#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "OrbBZip2.h"
#include "OrbScramble.h"

namespace {

void PutLE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

std::vector<uint8_t> WriteContainer(const std::vector<TOrbContainerItem>& Items, uint32_t KeyWord) {
  TDescrambleTable table;
  if (!BuildDescrambleTable(KeyWord ^ KeyMask, table))
    throw std::invalid_argument("container key word gives no usable scrambling table");

  std::vector<uint8_t> out(8);
  PutLE32(out.data() + 4, KeyWord);
  for (const TOrbContainerItem& item : Items) {
    if (std::memchr(item.Name.data(), 0, item.Name.size()))
      throw std::invalid_argument("container item name holds a 0 byte");
    const std::vector<uint8_t> packed = BZCompress(item.Data.data(), item.Data.size());
    if (packed.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      throw std::invalid_argument("container item too large");
    out.insert(out.end(), item.Name.begin(), item.Name.end());
    out.push_back(0);
    const size_t at = out.size();
    out.resize(at + 4);
    PutLE32(out.data() + at, static_cast<uint32_t>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
  }
  Scramble(out.data() + 8, out.size() - 8, table);
  PutLE32(out.data(), ContainerChecksum(out.data() + 4, out.size() - 4));
  return out;
}

void WriteContainerFile(const std::string& FileName, const std::vector<TOrbContainerItem>& Items,
                        uint32_t KeyWord) {
  const std::vector<uint8_t> bytes = WriteContainer(Items, KeyWord);
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("Cannot write container \"" + FileName + "\"");
}
