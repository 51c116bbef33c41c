// The reader's command line:
//
//   tavinel [options] [--] [BOOK]
//
// BOOK is opened at start-up; further paths are ignored, and a path beginning with "-" must follow
// "--". The options are for people and for tests; without any, the reader starts as it always did.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TCommandLine {
  std::vector<std::string> Books;    // paths in order; only the first is opened
  std::string SnapshotFile;          // --snapshot FILE.png: render, write the picture, exit
  std::optional<int> Width, Height;  // --size WxH: the window's bounds in the normal state
  bool Maximized = false;            // --maximized
  std::optional<int> Page;           // --page N, 0-based
  bool OnePage = false;              // --one-page
  std::optional<int> FontSize;       // --font-size P (14..19)
  std::optional<int> Family;         // --family F (1 바탕, 2 돋움, 3 굴림, 4 궁서)
  std::optional<int> Preset;  // --preset N: a colour scheme of the page menu, by its tag (0..5)
  bool DumpLines = false;     // --dump-lines: print every laid-out line of the book, exit
  bool Help = false;
  bool Version = false;
  std::string Error;  // non-empty: the command line was not understood; the text says why
};

TCommandLine ParseCommandLine(const std::vector<std::string>& Args);

// The text --help prints: the options, keys and mouse actions of Reference() in English.
std::string CommandLineUsage();
