// "폴더 추가": a folder walked for books (.txt and .cap files, any case) a little at a time, so the
// window's event loop runs between the steps and the reader can cancel. Folders behind symbolic
// links are not entered (no loops); folders that cannot be read are passed over.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "LibraryStore.h"

class TFolderScan {
 public:
  explicit TFolderScan(const std::string& Root);

  // Looks at up to Budget entries and appends the books found among them to Found (canonical
  // paths and fingerprints). False once the whole folder has been walked.
  bool Step(int Budget, std::vector<TLibraryStore::TFoundBook>& Found);
  bool Done() const { return FDone; }
  int Folders() const { return FFolders; }
  int Books() const { return FBooks; }

  // Whether a file name is a book's: ends in .txt or .cap, any case.
  static bool IsBookName(const std::string& Name);

 private:
  std::filesystem::recursive_directory_iterator FWalk;
  bool FDone = false;
  int FFolders = 0;
  int FBooks = 0;
};
