/*
 * Keeps a copy of the container's bytes, checks the checksum and descrambles the item list in
 * place. It then either decompresses each item into a TOrbMemFile at once or records where each
 * stream lies, so that Items() can decompress it later. On demand, FItems and FEntries match by
 * index; at load time FEntries stays empty and FPacked is dropped when Load ends.
 */
#include "OrbEncryptionFile.h"

#include "ByteReader.h"
#include "InputFile.h"
#include "OrbScramble.h"

TOrbMemFile* TOrbEncryptionFile::Items(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  const size_t i = static_cast<size_t>(Index);
  // Decompresses only an empty slot whose entry exists (on-demand loads only) and was not found
  // cut short or too large; an exception leaves Unusable false, so the next call tries again.
  if (!FItems[i] && i < FEntries.size() && !FEntries[i].Unusable) {
    TEntry& entry = FEntries[i];
    TBZResult item = Decompress(FPacked.data() + entry.Offset, entry.Size);
    if (item.Status != TBZStatus::Complete) {
      // Remembered, so later calls give nullptr without decompressing again.
      entry.Unusable = true;
      return nullptr;
    }
    FItems[i] = std::make_unique<TOrbMemFile>(entry.Name, std::move(item.Data),
                                              static_cast<int32_t>(item.Size));
  }
  return FItems[i].get();
}

void TOrbEncryptionFile::Release(int Index) {
  if (Index >= 0 && Index < Count()) FItems[static_cast<size_t>(Index)].reset();
}

void TOrbEncryptionFile::Clear() {
  FItems.clear();
  FEntries.clear();
  FPacked.clear();
  // clear alone keeps the capacity; shrink_to_fit returns the file's memory.
  FPacked.shrink_to_fit();
}

void TOrbEncryptionFile::LoadFromFile(const std::string& FileName, TDecompress When) {
  // Cleared first, so a failed read leaves an empty reader rather than the previous items.
  Clear();
  // A missing or unreadable file (a folder among them) is an unusable container, not an error.
  TFileBytes file = ReadWholeFile(FileName);
  if (file.Error != 0) return;
  FPacked = std::move(file.Bytes);
  Load(FPacked.data(), FPacked.size(), When);
}

void TOrbEncryptionFile::LoadFromMemory(const void* Data, size_t Size, TDecompress When) {
  Clear();
  // Copied because Load descrambles in place and on-demand entries point into FPacked.
  FPacked.assign(static_cast<const uint8_t*>(Data), static_cast<const uint8_t*>(Data) + Size);
  Load(FPacked.data(), FPacked.size(), When);
}

TBZResult TOrbEncryptionFile::Decompress(const uint8_t* Packed, size_t Size) {
  return BZDecompress(Packed, Size, MaxItemSize);
}

void TOrbEncryptionFile::Load(uint8_t* Data, size_t Size, TDecompress When) {
  // Data is FPacked's: whatever happens, only the on-demand items keep it.
  struct TDropUnlessKept {
    TOrbEncryptionFile& File;
    TDecompress When;
    // Runs on every return and on an exception: the bytes stay only for an on-demand load that
    // recorded at least one entry.
    ~TDropUnlessKept() {
      if (When == TDecompress::AtLoad || File.FEntries.empty()) {
        File.FPacked.clear();
        File.FPacked.shrink_to_fit();
      }
    }
  } drop{*this, When};
  TByteReader head(Data, Size);
  uint32_t checksum = 0, keyWord = 0;
  // Fewer than 8 bytes stop here, which also keeps Size - 4 and Size - 8 below from wrapping.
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
    if (When == TDecompress::OnDemand) {
      FEntries.push_back(
          TEntry{std::move(name), static_cast<size_t>(packed.data() - Data), packed.size()});
      // An empty slot, so Count() includes the item before it is decompressed.
      FItems.emplace_back();
      continue;
    }
    // Exceptions propagate from here; items already pushed remain.
    TBZResult item = Decompress(packed.data(), packed.size());
    if (item.Status != TBZStatus::Complete) return;  // payload ends before its stream, or a bomb
    FItems.push_back(std::make_unique<TOrbMemFile>(std::move(name), std::move(item.Data),
                                                   static_cast<int32_t>(item.Size)));
  }
}
