/*
 * Loads the held skin image when a new name of an existing regular file is assigned.
 */
#include "OrbDIBCapsule.h"

#include <filesystem>
#include <system_error>

void TOrbDIBCapsule::SetFileName(const std::string& Value) {
  if (Value == FFileName) return;
  std::error_code ec;
  if (Value.empty() || !std::filesystem::is_regular_file(Value, ec)) return;
  FFileName = Value;
  FImage.LoadFromFile(FFileName);
}
