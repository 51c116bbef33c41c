#pragma once
// Reading a book file apart from the window: the checks and the load OpenBook makes, with the
// outcome kept instead of said, so that they can run on a thread of their own. The book named on
// the command line is read this way while the window is being made and shown; on a large book
// that is most of the wait for its first page.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ReaderMessages.h"
#include "TovaParagraphFinder.h"

class TTovaText;

// What reading a book file gave: the document, or why there is none.
struct TBookFile {
  TBookFile();
  ~TBookFile();
  TBookFile(TBookFile&&) noexcept;
  TBookFile& operator=(TBookFile&&) noexcept;

  std::string Canonical;            // the file's one path (realpath), once found
  std::unique_ptr<TTovaText> Text;  // the book; null when it could not be read
  int64_t Size = 0;
  TParagraphMode Mode = TParagraphMode::BlankLines;  // how its paragraphs were found
  TOpenFailure Why = TOpenFailure::ReadError;        // when Text is null
  std::string System;  // the system's words for the failure, for standard error
  // The file read: a later look at the same path tells whether it is still that file as it was.
  dev_t Device = 0;
  ino_t Inode = 0;
  timespec Modified{};
};

// Checks and reads FileName as a book, its paragraphs found as ModeFor(canonical path) says; a
// read whose Stop turns true ends there, failed.
TBookFile ReadBookFile(const std::string& FileName,
                       const std::function<TParagraphMode(const std::string&)>& ModeFor,
                       const std::atomic<bool>* Stop = nullptr);

// Whether the file at Book.Canonical is still the one Book was read from, unchanged.
bool StillTheFileRead(const TBookFile& Book);

// One book read on a thread of its own from construction on.
class TBookPreload {
 public:
  TBookPreload(std::string FileName, TParagraphMode Mode);
  ~TBookPreload();  // stops the read and waits for it to end
  TBookPreload(const TBookPreload&) = delete;
  TBookPreload& operator=(const TBookPreload&) = delete;

  const std::string& FileName() const { return FFileName; }
  TParagraphMode Mode() const { return FMode; }
  // Waits for the read to end and hands over what it gave (once).
  TBookFile Take();

 private:
  std::string FFileName;
  TParagraphMode FMode;
  TBookFile FBook;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};
