#include <istream>
#include <iterator>
#include <vector>

#include "OrbDIB32.h"

void TOrbDIB32::LoadFromStream(std::span<const uint8_t> Data) {
  (void)Data;
  throw EOrbImageError("BMP reading is not built yet");
}

void TOrbDIB32::LoadFromStream(std::istream& Stream) {
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
  LoadFromStream(std::span<const uint8_t>(bytes));
}

void TOrbDIB32::SaveToBMP(const std::string& FileName) const { (void)FileName; }
void TOrbDIB32::SaveToBMPStream(std::ostream& Stream) const { (void)Stream; }
