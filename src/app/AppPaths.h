// Where the reader finds its own files and keeps the reading history.
#pragma once

#include <string>

// Folder of the executable, ending in '/'. Set by InitAppDir at start-up; tests may set it to a
// folder of their own before the main window is made.
extern std::string AppDir;

// Sets AppDir from the running executable's own path (/proc/self/exe), falling back to Argv0's
// folder where that cannot be read.
void InitAppDir(const char* Argv0);

// The full path of one of the reader's resource files (Tavinel.dat, the help file), or an empty
// string when it is nowhere. The executable's folder is looked at first.
std::string FindResourceFile(const std::string& Name);

// Where History.dat lives: in AppDir when the reader may write there (a build tree, a portable
// copy), otherwise in the user's data folder ($XDG_DATA_HOME/Tavinel, by default
// ~/.local/share/Tavinel), which is created when missing. Empty when neither can be had.
std::string ChooseHistoryPath(const std::string& Dir);

// The user's data folder for the reader, without creating it: $XDG_DATA_HOME/Tavinel/ when that
// variable holds an absolute path, else $HOME/.local/share/Tavinel/. Empty without either.
std::string UserDataDir();
