// What a reader can type and do: the command-line options, the keys and the mouse actions, each
// said in English and in Korean. This table is the one source of three texts that must agree:
// `tavinel --help` (English, CommandLineUsage), the help page Tavinel.html (Korean) and the manual
// pages tavinel.1 (English and Korean), the last two written at build time by tav_docgen
// (packaging/). A change to an option or a key is made here, and all three follow.
//
// Plain data with static storage; nothing here depends on the window or the platform.
#pragma once

#include <span>

struct TRefOption {
  const char* Name;      // as typed: "--size"; "BOOK" for the book operand
  const char* Argument;  // the value it takes ("WxH"), or nullptr
  const char* English;
  const char* Korean;
};

// A key or a mouse action. Names are alternatives that do the same ("Space", "Right arrow");
// the Korean page may show them differently ("→").
struct TRefAction {
  const char* NamesEnglish[2];  // the second may be nullptr
  const char* NamesKorean[2];
  const char* English;
  const char* Korean;
  // For keys: the key codes (TKeyCode) of the names, and the pages they turn (+1 a view forward,
  // -1 a view back); a test presses each code and checks it.
  int Codes[2];
  int Step;
};

// A file of the reader's, with what it holds.
struct TRefFile {
  const char* Path;  // ~ for the home folder, <prefix> for where the program is installed
  const char* English;
  const char* Korean;
};

// The sentence under the name: what the program is for.
struct TRefText {
  const char* English;
  const char* Korean;
};

struct TReference {
  TRefText Summary;      // one line, no full stop (the manual's NAME line, the package's summary)
  TRefText Description;  // one paragraph
  std::span<const TRefOption> Options;
  std::span<const TRefAction> Keys;
  std::span<const TRefAction> Mouse;
  std::span<const TRefFile> Files;  // the files a reader may want to find
};

const TReference& Reference();
