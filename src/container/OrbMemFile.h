#pragma once
// One decompressed item of the resource container: its name and its bytes.

#include <cstdint>
#include <string>

#include "OrbBZip2.h"

class TOrbMemFile {
 public:
  // Takes ownership of Data (Size bytes).
  TOrbMemFile(std::string Name, TOrbBytes Data, int32_t Size)
      : FData(std::move(Data)), FName(std::move(Name)), FSize(Size) {}

  const uint8_t* Data() const { return FData.get(); }
  const std::string& Name() const { return FName; }
  int32_t Size() const { return FSize; }  // bytes at Data()

 private:
  TOrbBytes FData;
  std::string FName;
  int32_t FSize;
};
