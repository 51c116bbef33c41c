/*
 * Finds where the reader's files are. InitAppDir sets the shared AppDir, and every lookup here
 * reads it, so it must run first (or a TAppDirGuard must set it). FindResourceFile tries AppDir,
 * then the share folder that InstalledDataDir derives from it; HelpFilePath and AboutPageUrl are
 * built on that lookup. ChooseHistoryPath and LibraryPath fall back to UserDataDir, whose folder
 * MakeFolders creates.
 */
#include "AppPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

std::string AppDir;

namespace {

// Keeps the trailing slash, so "/usr/bin/tavinel" gives "/usr/bin/"; a bare name with no slash
// gives "./".
std::string FolderOf(const std::string& Path) {
  const size_t slash = Path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : Path.substr(0, slash + 1);
}

bool IsFile(const std::string& Path) {
  struct stat st;
  return ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// mkdir -p for an absolute path; true when the folder exists afterwards.
bool MakeFolders(const std::string& Dir) {
  // Stops at each '/' and at the end. Starting at 1 skips the root, so "/a/b" makes "/a", then
  // "/a/b".
  for (size_t i = 1; i <= Dir.size(); ++i) {
    if (i < Dir.size() && Dir[i] != '/') continue;
    const std::string part = Dir.substr(0, i);
    // EEXIST is accepted even when a file holds the name; the closing stat is what demands a
    // folder.
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return ::stat(Dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The history is replaced by renaming a new file over it, so what counts is whether new files
// can be made in its folder.
bool CanWriteIn(const std::string& Dir) {
  return !Dir.empty() && ::access(Dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

void InitAppDir(const char* Argv0) {
  std::vector<char> buf(4096);
  // readlink adds no terminating 0, so the length it returns is used, and one byte is held back.
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n > 0) {
    AppDir = FolderOf(std::string(buf.data(), static_cast<size_t>(n)));
  } else {
    AppDir = FolderOf(Argv0 ? Argv0 : "");
  }
}

std::string InstalledDataDir(const std::string& ExeDir) {
  std::string dir = ExeDir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.empty()) return {};
  const size_t slash = dir.find_last_of('/');
  // "bin" alone (a relative folder) has the current folder as its parent; "." has "..".
  std::string prefix;
  if (slash != std::string::npos)
    prefix = dir.substr(0, slash + 1);
  else if (dir == ".")
    prefix = "../";
  else if (dir == "..")
    prefix = "../../";
  return prefix + "share/tavinel/";
}

std::string FindResourceFile(const std::string& Name) {
  const std::string here = AppDir + Name;
  if (IsFile(here)) return here;
  const std::string shared = InstalledDataDir(AppDir);
  if (!shared.empty() && IsFile(shared + Name)) return shared + Name;
  return {};
}

std::string HelpFilePath() {
  for (const char* name : {"Tavinel.chm", "Tavinel.html"}) {
    const std::string path = FindResourceFile(name);
    if (!path.empty()) return path;
  }
  return AppDir + "Tavinel.chm";
}

std::string FileUrl(const std::string& Path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : Path) {
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                       b == '-' || b == '.' || b == '_' || b == '~' || b == '/';
    if (plain) {
      url += c;
    } else {
      url += '%';
      // High nibble, then low: a space (0x20) becomes "%20" and '#' becomes "%23".
      url += kHex[b >> 4];
      url += kHex[b & 15];
    }
  }
  return url;
}

std::string AboutPageUrl(std::string& Path) {
  Path = FindResourceFile("Tavinel.html");
  if (Path.empty()) {
    Path = AppDir + "Tavinel.html";
    return {};
  }
  return FileUrl(Path) + "#about";
}

std::string UserDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Adds a '/' only when the variable lacks one, so the result never has "//".
  if (xdg && xdg[0] == '/')
    return std::string(xdg) + (std::string(xdg).back() == '/' ? "" : "/") + "Tavinel/";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/Tavinel/";
  return {};
}

std::string LibraryPath() {
  const std::string data = UserDataDir();
  // MakeFolders is given the folder without its trailing slash.
  if (data.empty() || !MakeFolders(data.substr(0, data.size() - 1))) return {};
  return data + "library.sqlite3";
}

std::string ChooseHistoryPath(const std::string& Dir) {
  // An installed copy shares its prefix with other programs: its bin/ is no place for our data
  // even where the user owns it.
  const std::string shared = InstalledDataDir(Dir);
  // Installed means Tavinel.dat is absent beside the executable but present in the share folder; a
  // copy with neither counts as portable.
  const bool installed =
      !IsFile(Dir + "Tavinel.dat") && !shared.empty() && IsFile(shared + "Tavinel.dat");
  if (!installed && CanWriteIn(Dir)) return Dir + "History.dat";
  const std::string data = UserDataDir();
  if (!data.empty() && MakeFolders(data.substr(0, data.size() - 1)) && CanWriteIn(data))
    return data + "History.dat";
  return {};
}
