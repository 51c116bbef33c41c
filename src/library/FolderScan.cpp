/*
 * Walks a folder tree in bounded steps, counting folders and collecting each regular file with a
 * book's extension as its canonical path and fingerprint. The constructor starts the walk, and
 * each Step call advances it until FDone is set.
 */
#include "FolderScan.h"

#include <stdlib.h>

namespace fs = std::filesystem;

TFolderScan::TFolderScan(const std::string& Root) {
  std::error_code error;
  FWalk =
      fs::recursive_directory_iterator(Root, fs::directory_options::skip_permission_denied, error);
  // A root that cannot be opened ends the scan at once with no folders counted. An empty root also
  // ends it, but with the root counted.
  FDone = error || FWalk == fs::recursive_directory_iterator();
  if (!error) FFolders = 1;
}

bool TFolderScan::IsBookName(const std::string& Name) {
  if (Name.size() < 5) return false;
  std::string ext = Name.substr(Name.size() - 4);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext == ".txt" || ext == ".cap";
}

bool TFolderScan::Step(int Budget, std::vector<TLibraryStore::TFoundBook>& Found) {
  for (int n = 0; n < Budget && !FDone; ++n) {
    const fs::directory_entry& entry = *FWalk;
    std::error_code error;
    if (entry.is_directory(error) && !entry.is_symlink(error)) {
      ++FFolders;
    } else if (entry.is_regular_file(error) && IsBookName(entry.path().filename().string())) {
      // A file whose real path or fingerprint cannot be had is passed over without stopping the
      // walk.
      if (char* real = ::realpath(entry.path().c_str(), nullptr)) {
        TLibraryStore::TFoundBook book;
        book.Path = real;
        ::free(real);
        if (TBookFingerprint::OfFile(book.Path, book.Fingerprint) == 0) {
          Found.push_back(std::move(book));
          ++FBooks;
        }
      }
    }
    FWalk.increment(error);
    // A folder that vanished or cannot be read ends only its own part of the walk.
    if (error) FWalk.pop(error);
    if (error || FWalk == fs::recursive_directory_iterator()) FDone = true;
  }
  return !FDone;
}
