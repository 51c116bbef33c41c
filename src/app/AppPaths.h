// Where the reader finds its own files and keeps the reading history.
#pragma once

#include <string>

// Folder of the executable, ending in '/'. Set by InitAppDir at start-up; tests may set it to a
// folder of their own before the main window is made.
extern std::string AppDir;

// Sets AppDir for its own life and puts the folder before it back when it ends, so a test that
// points the reader at a folder of its own leaves nothing behind, also when it fails.
class TAppDirGuard {
 public:
  explicit TAppDirGuard(std::string Dir) : FBefore(std::move(AppDir)) { AppDir = std::move(Dir); }
  ~TAppDirGuard() { AppDir = std::move(FBefore); }
  TAppDirGuard(const TAppDirGuard&) = delete;
  TAppDirGuard& operator=(const TAppDirGuard&) = delete;

 private:
  std::string FBefore;
};

// Sets AppDir from the running executable's own path (/proc/self/exe), falling back to Argv0's
// folder where that cannot be read.
void InitAppDir(const char* Argv0);

// The full path of one of the reader's resource files (Tavinel.dat, the font list, the help file),
// or an empty string when it is nowhere. AppDir is looked at first (a build tree, a portable copy),
// then the shared data folder of an installed copy (InstalledDataDir).
std::string FindResourceFile(const std::string& Name);

// The data folder of a copy installed under a prefix: <prefix>/share/tavinel/ for an executable in
// <prefix>/bin/, found from the executable's own folder so that a moved prefix still works.
std::string InstalledDataDir(const std::string& ExeDir);

// The page the help button opens: Tavinel.chm where a copy carries one, else the HTML help
// Tavinel.html that we ship (a desktop without a CHM viewer can show it); AppDir + "Tavinel.chm"
// when there is neither.
std::string HelpFilePath();

// The help's "about" part (version, licence, where the reader keeps its files): the HTML help we
// ship, as a file:// address with the fragment #about. Path is the help file looked for (AppDir +
// "Tavinel.html" when it is nowhere), for a message when it cannot be shown.
std::string AboutPageUrl(std::string& Path);

// A local file as a file:// address: every byte but letters, digits, "-._~/" percent-encoded, so
// that any file name (spaces, Hangul, '#', '%') survives the way to the desktop's handler.
std::string FileUrl(const std::string& Path);

// Where History.dat lives: in AppDir when the reader may write there (a build tree, a portable
// copy), otherwise in the user's data folder ($XDG_DATA_HOME/Tavinel, by default
// ~/.local/share/Tavinel), which is created when missing. An installed copy (its files in
// InstalledDataDir, none beside the executable) always prefers the user's data folder, even when
// its bin/ may be written (a prefix in the user's home). Empty when neither can be had.
std::string ChooseHistoryPath(const std::string& Dir);

// Where the library lives: library.sqlite3 in the user's data folder (UserDataDir), which is
// created when missing. Empty when there is no such folder.
std::string LibraryPath();

// The user's data folder for the reader, without creating it: $XDG_DATA_HOME/Tavinel/ when that
// variable holds an absolute path, else $HOME/.local/share/Tavinel/. Empty without either.
std::string UserDataDir();
