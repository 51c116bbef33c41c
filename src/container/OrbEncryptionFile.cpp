#include "OrbEncryptionFile.h"

#include "ByteReader.h"
#include "InputFile.h"
#include "OrbScramble.h"

TOrbMemFile* TOrbEncryptionFile::Items(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(Index)].get();
}

void TOrbEncryptionFile::LoadFromFile(const std::string& FileName) {
  Clear();
  // A missing or unreadable file (a folder among them) is an unusable container, not an error.
  TFileBytes file = ReadWholeFile(FileName);
  if (file.Error == 0) Load(file.Bytes.data(), file.Bytes.size());
}

void TOrbEncryptionFile::LoadFromMemory(const void* Data, size_t Size) {
  Clear();
  std::vector<uint8_t> bytes(static_cast<const uint8_t*>(Data),
                             static_cast<const uint8_t*>(Data) + Size);
  Load(bytes.data(), bytes.size());
}

void TOrbEncryptionFile::Load(uint8_t* Data, size_t Size) {
  Clear();
  TByteReader head(Data, Size);
  uint32_t checksum = 0, keyWord = 0;
  if (!head.U32(checksum) || !head.U32(keyWord)) return;
  if (ContainerChecksum(Data + 4, Size - 4) != checksum) return;

  TDescrambleTable table;
  if (!BuildDescrambleTable(keyWord ^ KeyMask, table)) return;
  Descramble(Data + 8, Size - 8, table);

  TByteReader in(Data, Size);
  in.Skip(8);
  while (in.Left() > 0) {
    std::string name;
    int32_t size = 0;
    std::span<const uint8_t> packed;
    if (!in.CString(name)) return;          // name without its 0
    if (!in.I32(size) || size < 0) return;  // size field cut short, or negative
    if (!in.Bytes(static_cast<size_t>(size), packed)) return;
    TBZResult item = BZDecompress(packed.data(), packed.size(), MaxItemSize);
    if (item.Status != TBZStatus::Complete) return;  // payload ends before its stream, or a bomb
    FItems.push_back(std::make_unique<TOrbMemFile>(std::move(name), std::move(item.Data),
                                                   static_cast<int32_t>(item.Size)));
  }
}
