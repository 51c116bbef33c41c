// The settings store: one group of named values per user (the registry key on one desktop, a
// settings file on another).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

// A value could not be read or written.
class ESettingsError : public std::runtime_error {
 public:
  enum class TKind {
    Missing,    // no value of that name
    WrongType,  // the value exists but is not of the type asked for
    Io,         // the store could not be read or written
  };
  ESettingsError(TKind Kind, const std::string& What, std::string File = {})
      : std::runtime_error(What), FKind(Kind), FFile(std::move(File)) {}
  TKind Kind() const { return FKind; }
  // The store's file, when it has one (Io errors).
  const std::string& File() const { return FFile; }

 private:
  TKind FKind;
  std::string FFile;
};

// One open group. Writes are kept until the object is destroyed or Flush() runs.
class TPlatformSettings {
 public:
  virtual ~TPlatformSettings() = default;

  virtual bool ValueExists(const std::string& Name) const = 0;
  // A 32-bit integer. Throws ESettingsError (Missing or WrongType); a number out of the 32-bit
  // range or with trailing characters is WrongType.
  virtual std::int32_t ReadInteger(const std::string& Name) const = 0;
  // A string (UTF-8 for texts; file paths in the desktop's file-name encoding). Throws
  // ESettingsError (Missing). A reader that wants "missing reads as empty" asks ValueExists first.
  virtual std::string ReadString(const std::string& Name) const = 0;

  virtual void WriteInteger(const std::string& Name, std::int32_t Value) = 0;
  virtual void WriteString(const std::string& Name, const std::string& Value) = 0;
  // Put the writes into the store now. Throws ESettingsError (Io) when that fails.
  virtual void Flush() = 0;
};
