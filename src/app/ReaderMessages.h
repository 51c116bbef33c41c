// What the reader tells its user: Korean sentences of its own, each naming the file it concerns
// and saying what to do. The system's own error text never appears here; it goes to standard
// error beside the message (ReportToStderr).
#pragma once

#include <string>
#include <vector>

class EHistoryError;

// The caption of every message the reader shows.
inline const std::string AppTitle = "타비넬";
inline const std::string MsgNoMMX =
    "타비넬은 MMX 기능이 지원되는 펜티엄 166MHz 이상의 CPU를 탑재한 PC에서 동작합니다.";

// No installed face has Hangul: the reader still starts and draws what it can.
inline const std::string MsgNoKoreanFonts =
    "한글 글꼴이 없어 글자가 제대로 보이지 않으니 fonts-unfonts-core, fonts-nanum, "
    "fonts-lexi-gulim 꾸러미를 설치하세요.";

// Why a book could not be opened. The open book stays as it was in every case.
enum class TOpenFailure {
  Missing,       // nothing by that name (or a folder on the way is missing)
  Folder,        // a folder
  NotRegular,    // a pipe, a device, a socket: nothing a book is kept in
  NoPermission,  // we may not read it
  ReadError,     // the system failed to read it
  TooLarge,      // beyond the largest book
  NotText,       // read, but it is not text
  OutOfMemory,   // the memory ran out while loading it
};

// The sentence for a book that could not be opened, Name as the reader gave it.
std::string MsgOpenFailed(TOpenFailure Why, const std::string& Name);
// The failure a system error number of an open or a read means.
TOpenFailure OpenFailureOf(int Err);

// The reader's own files could not be used: Path is the resource container (or the font list)
// that is missing or damaged.
std::string MsgMissingFiles(const std::string& Path);
// Glyph items of the container at Path were damaged: Families (1 바탕 .. 4 궁서) draw what
// their items still hold.
std::string MsgDamagedGlyphItems(const std::string& Path, const std::vector<int>& Families);
// Reading places cannot be kept in the history (said once per run); the book stays open.
std::string MsgHistoryNotKept(const EHistoryError& Error);
// The reader has no folder at all for its history.
std::string MsgNoHistoryFolder();
// The library failed its check at start: it was moved aside to BrokenPath and a new one begun.
std::string MsgLibraryRecovered(const std::string& BrokenPath);
// Bookmarks and memos are kept in the library, which could not be opened.
std::string MsgMarksNeedLibrary();
// A bookmark, memo or highlight could not be written to the library.
std::string MsgMarkNotKept();
// The export could not be written to Path.
std::string MsgExportFailed(const std::string& Path);
// The help page Path could not be shown: it is not there, or no program (a web browser) took it.
std::string MsgHelpNotOpened(const std::string& Path, bool Exists);
// The settings (window place, fonts, colours) could not be written to File.
std::string MsgSettingsNotKept(const std::string& File);

// "tavinel: <What>" on standard error: the system's side of a failure the user was told about.
void ReportToStderr(const std::string& What);
