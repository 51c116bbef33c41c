#include "AppPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

std::string AppDir;

namespace {

std::string FolderOf(const std::string& Path) {
  const size_t Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? std::string("./") : Path.substr(0, Slash + 1);
}

bool IsFile(const std::string& Path) {
  struct stat St;
  return ::stat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode);
}

// mkdir -p for an absolute path; true when the folder exists afterwards.
bool MakeFolders(const std::string& Dir) {
  for (size_t I = 1; I <= Dir.size(); ++I) {
    if (I < Dir.size() && Dir[I] != '/') continue;
    const std::string Part = Dir.substr(0, I);
    if (::mkdir(Part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat St;
  return ::stat(Dir.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

// The history is replaced by renaming a new file over it, so what counts is whether new files
// can be made in its folder.
bool CanWriteIn(const std::string& Dir) {
  return !Dir.empty() && ::access(Dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

void InitAppDir(const char* Argv0) {
  std::vector<char> Buf(4096);
  const ssize_t N = ::readlink("/proc/self/exe", Buf.data(), Buf.size() - 1);
  if (N > 0) {
    AppDir = FolderOf(std::string(Buf.data(), static_cast<size_t>(N)));
  } else {
    AppDir = FolderOf(Argv0 ? Argv0 : "");
  }
}

std::string InstalledDataDir(const std::string& ExeDir) {
  std::string Dir = ExeDir;
  while (Dir.size() > 1 && Dir.back() == '/') Dir.pop_back();
  if (Dir.empty()) return {};
  const size_t Slash = Dir.find_last_of('/');
  // "bin" alone (a relative folder) has the current folder as its parent; "." has "..".
  std::string Prefix;
  if (Slash != std::string::npos)
    Prefix = Dir.substr(0, Slash + 1);
  else if (Dir == ".")
    Prefix = "../";
  else if (Dir == "..")
    Prefix = "../../";
  return Prefix + "share/tavinel/";
}

std::string FindResourceFile(const std::string& Name) {
  const std::string Here = AppDir + Name;
  if (IsFile(Here)) return Here;
  const std::string Shared = InstalledDataDir(AppDir);
  if (!Shared.empty() && IsFile(Shared + Name)) return Shared + Name;
  return {};
}

std::string HelpFilePath() {
  for (const char* Name : {"Tavinel.chm", "Tavinel.html"}) {
    const std::string Path = FindResourceFile(Name);
    if (!Path.empty()) return Path;
  }
  return AppDir + "Tavinel.chm";
}

std::string UserDataDir() {
  const char* Xdg = std::getenv("XDG_DATA_HOME");
  if (Xdg && Xdg[0] == '/')
    return std::string(Xdg) + (std::string(Xdg).back() == '/' ? "" : "/") + "Tavinel/";
  const char* Home = std::getenv("HOME");
  if (Home && Home[0] == '/') return std::string(Home) + "/.local/share/Tavinel/";
  return {};
}

std::string ChooseHistoryPath(const std::string& Dir) {
  // An installed copy shares its prefix with other programs: its bin/ is no place for our data
  // even where the user owns it.
  const std::string Shared = InstalledDataDir(Dir);
  const bool Installed =
      !IsFile(Dir + "Tavinel.dat") && !Shared.empty() && IsFile(Shared + "Tavinel.dat");
  if (!Installed && CanWriteIn(Dir)) return Dir + "History.dat";
  const std::string Data = UserDataDir();
  if (!Data.empty() && MakeFolders(Data.substr(0, Data.size() - 1)) && CanWriteIn(Data))
    return Data + "History.dat";
  return {};
}
