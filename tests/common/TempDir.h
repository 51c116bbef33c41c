#pragma once
// A fresh folder of its own under the system's temporary folder, removed with everything in it
// when the object goes (a test's fixture member: gone when the test ends, failed or not). The name
// is made by mkdtemp, so tests running at once never share a folder.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

class TTempDir {
 public:
  explicit TTempDir(const std::string& Tag = "tav") {
    std::string name = (std::filesystem::temp_directory_path() / (Tag + "_XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr)
      throw std::runtime_error("cannot make a temporary folder: " + name);
    FPath = name;
  }
  ~TTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  // The path of Name inside the folder (the file need not exist).
  std::string File(const std::string& Name) const { return (FPath / Name).string(); }
  // Writes Bytes to Name inside the folder, replacing what was there; returns its path.
  std::string Write(const std::string& Name, std::string_view Bytes) const {
    const std::string path = File(Name);
    std::ofstream(path, std::ios::binary)
        .write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    return path;
  }
  std::string Write(const std::string& Name, std::span<const uint8_t> Bytes) const {
    return Write(Name, std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()));
  }

 private:
  std::filesystem::path FPath;
};
