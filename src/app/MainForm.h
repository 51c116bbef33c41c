// The reader's main window.
//
// Design note. TMainForm is the whole reader: it owns the book (FText), its page layout (FLayout),
// the two fonts, the splash picture, the skin image and the skinned window surface DIBForm with
// every skin control on it. It talks to the desktop only through the platform layer (TPlatform and
// the one TPlatformWindow it makes), so it runs the same on the desktop and headless in tests.
// Everything happens on the user-interface thread, in event handlers and one timer (the reading
// place is kept a short time after the last page turn).
//
// What it never does: it never draws outside the surface's back buffer, and it never keeps a
// pointer into the book's text past the next load (page starts and the anchor die with the book).
//
// The class is implemented across files, one per concern:
//   MainFormStartup.cpp     creation, the start-up sequence, the first show, shutdown
//   MainFormComponents.cpp  the skin pieces and how their events reach the handlers
//   MainFormSettings.cpp    window placement and appearance kept between runs
//   MainFormBooks.cpp       opening books, the title, the reading history
//   MainFormLayout.cpp      the page layout (src/layout) measured with the text font
//   MainFormPaint.cpp       the splash, the pages, the shadow of the fold
//   MainFormNavigation.cpp  page moves, page modes, text size, keys, the progress marker
//   MainFormFrame.cpp       where the pieces go, the window's outline and commands, title, page
//                           count
//   MainFormMenu.cpp        the page area's menu: font family, text and page colours
//   MainFormLibrary.cpp     the library: its store, its panel, adding a folder
//   MainFormMarks.cpp       bookmarks and memos: Ctrl+B, the ribbon, the memo, the panel, export
//   MainFormOptions.cpp     the reader's own options: margins, line spacing, reading behaviour
//   MainFormPreferences.cpp the settings panel (환경 설정) and its model
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "HighlightStore.h"
#include "LinePlace.h"
#include "OrbControl.h"
#include "PageLayout.h"
#include "ReaderMessages.h"
#include "SettingsModel.h"
#include "TovaParagraphFinder.h"
#include "base/Color.h"
#include "base/Geometry.h"
#include "platform/Platform.h"

class TOrbBaseControl;
class TOrbDIB32;
class TOrbDIBCapsule;
class TOrbEncryptionFile;
class TOrbDIBFormSkin;
class TOrbDIBControl;
class TOrbDIBStretchControl;
class TOrbDIBPaintControl;
class TOrbDIBButton;
class TTovaFont;
class TTovaText;
class TBookPreload;
struct TBookFile;
class TOpenTovaDialog;
class TLibraryStore;
class TLibraryList;
class TFolderScan;
class TBookSearch;
class TMarkList;
struct TMarkItem;
struct TLibraryBookmark;

// Moving through the book: the "이동" question and its answer that names no page.
inline const std::string GoToCaption = "이동";
inline const std::string MsgBadGoTo = "쪽 번호나 백분율을 입력하세요. (예: 120 또는 50%)";

// Reads the answer to "이동": a page number from 1 (past the end: the last page) or a percentage
// of the book with a '%' after it, blanks around either. Page is the page index (from 0) in a
// book of PageCount pages; false for anything else.
bool ParseGoTo(const std::string& Input, int32_t PageCount, int32_t& Page);

// The caption's texts (CP949) in the caption font: their width in pixels, and Text cut at a
// character boundary with "..." after it so that it fits Width (empty when not even the dots fit).
int CaptionTextWidth(TTovaFont& Font, const std::string& Text);
std::string FitCaptionText(TTovaFont& Font, const std::string& Text, int Width);

// The shortened book name shown in the caption: "- " and the file name without folder and
// extension, cut to 50 bytes (49 when byte 50 begins a two-byte character) plus "...".
std::string BookTitle(const std::string& FileName);

// A range of the book's text marked by a filled rectangle under its glyphs: the search's current
// match, a highlight. It names its paragraph and bytes, not a place on a page, so it stays right
// through every relayout (size, family, page mode).
struct TTextMark {
  int32_t ParagraphIndex = 0;
  int32_t Offset = 0;  // bytes from the paragraph's start
  int32_t Length = 0;  // bytes
  TColor Color = 0;
};
// Marks are kept in layers, each set as a whole by its owner; a later layer is drawn over an
// earlier one.
enum class TMarkLayer { Highlights, Selection, Search };
inline constexpr int MarkLayerCount = 3;

// The frame's brown, the colour of the skin's edges: the panels' accent and the ribbon's stitching.
inline constexpr TColor kFrameBrown = 0x002A4E7A;

// The part of a mark on one line, as DrawLine takes it: bytes [From, To) of the line's paragraph.
struct TLineMark {
  const uint8_t* From = nullptr;
  const uint8_t* To = nullptr;
  uint32_t Pixel = 0;
};

class TMainForm : public TPlatformWindowEvents,
                  public TPlatformLibraryPanelEvents,
                  public TPlatformSettingsPanelEvents {
 public:
  static constexpr int SplashWidth = 484;
  static constexpr int SplashHeight = 304;
  // Items of the resource container besides the glyph items 0 .. 3.
  static constexpr int SplashItem = 4;  // JPEG
  static constexpr int SkinItem = 5;    // BMP
  // The line the splash shows over its picture: this build's version, as --version gives it.
  static const char* const SplashVersionText;
  static constexpr int MinTextSize = 14;  // points
  static constexpr int MaxTextSize = 19;  // points
  static constexpr int MinWidth = 600;    // pixels
  static constexpr int MinHeight = 450;
  static inline const std::string SettingsGroup = "Trial";
  // Values the reader keeps beyond the window and appearance ones above (the last book read).
  static inline const std::string ReaderGroup = "Reader";
  // How the reader finds a book's paragraphs (the menu's choice, value "Mode": 0 자동, 1 줄마다
  // 문단, 2 빈 줄로 문단), written as it is chosen; without it the default holds.
  static inline const std::string ParagraphsGroup = "Paragraphs";
  static constexpr TParagraphMode DefaultParagraphMode = TParagraphMode::Auto;
  // The typesetting choices (values "Measure", "BreakWords", "SpreadSyllables"; see TTypesetting),
  // written as they are chosen; a value missing or out of range leaves its default.
  static inline const std::string TypesettingGroup = "Typesetting";
  // The reader's own options (MainFormOptions.cpp): the page's margins and line spacing, the last
  // book reopened at start, clicks on the page turning pages; each written as it is chosen.
  static inline const std::string OptionsGroup = "Options";
  static constexpr TColor DefaultSheetColor = 15334911;  // 0x00E9FDFF, a light cream
  static constexpr int DefaultFamily = 1;                // 바탕

  // Makes the window (hidden) and runs the start-up sequence (FormCreate). Options are the
  // command line; with a snapshot file the reader writes neither settings nor history.
  // Preload: the command line's book, already being read from the start of the program (taken
  // when it is read the way the settings say, else stopped and read again).
  TMainForm(TPlatform& Platform, const TCommandLine& Options,
            std::unique_ptr<TBookPreload> Preload);
  TMainForm(TPlatform& Platform, const TCommandLine& Options);
  ~TMainForm() override;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // Shows the window; the first-show checks and the command-line book follow from its Shown event.
  void Show();
  // For --snapshot: the first-show checks and the command-line book without showing anything,
  // then the whole window painted into the back buffer. False when the reader could not start
  // (its message has been reported).
  bool RenderSnapshot();
  // The same start without the painting, for --dump-lines; false as for RenderSnapshot.
  bool LayOutHeadless();
  // Every line of the book as the pages show it, page after page, in UTF-8: one row a line with
  // the characters as drawn (no marker bytes, no trailing spaces), a row holding a single form
  // feed between pages, and a pilcrow after each paragraph's last line. Empty without a book.
  std::string DumpLines();
  // The surface's back buffer: the whole window as it is composed.
  TOrbDIB32& Buffer();
  int ExitCode() const { return FExitCode; }

  // The state tests and tools look at.
  int32_t CurrentPage() const { return FCurrentPage; }
  int32_t PageCount() const { return FLayout.PageCount(); }
  uint8_t PageMode() const { return FPageMode; }
  uint8_t ViewState() const { return FViewState; }
  const std::vector<TPageEntry>& Pages() const { return FLayout.Pages(); }
  const TPageRect& LeftPageRect() const { return FLayout.LeftPageRect(); }
  const TPageRect& RightPageRect() const { return FLayout.RightPageRect(); }
  const TTextAnchor& Anchor() const { return FLayout.Anchor(); }
  const std::string& FileName() const { return FFileName; }
  int64_t FileSize() const { return FFileSize; }
  const std::string& Title() const { return FTitle; }
  const std::string& HistoryPath() const { return FHistoryPath; }
  TTovaFont* TextFont() const { return FTextFont.get(); }
  TTovaFont* UIFont() const { return FUIFont.get(); }
  TTovaText* Text() const { return FText.get(); }
  // The splash picture, decoded the first time it is asked for (nullptr when it cannot be).
  TOrbDIB32* SplashImage();
  // The splash picture (a JPEG of any size) at the size it is shown. Throws EOrbImageError.
  static std::unique_ptr<TOrbDIB32> MakeSplash(std::span<const uint8_t> Jpeg);
  TPlatformWindow& Window() const { return *FWindow; }
  const TBlockRect& NormalBounds() const { return FNormalBounds; }

  // Line breaking (MainFormLayout.cpp), done by the page layout with the text font. P is the start
  // of a line inside a paragraph's text; the result is where the next line starts, or the
  // paragraph's terminating byte.
  const uint8_t* FitLine(const uint8_t* P, int Width) const;
  // The same for a line inside the paragraph that starts at First.
  const uint8_t* FitLine(const uint8_t* First, const uint8_t* P, int Width) const;
  // The line as pages set it (TPageLayout::SetLine): the breaking rules and the typesetting's.
  const uint8_t* SetLine(const uint8_t* First, const uint8_t* P, int Width) const;
  void Paginate();
  // Once the window is shown, a book is laid out in steps: the pages up to the place being read
  // and the view's other page first (at least FirstBytes of text), the rest StepBytes of text per
  // turn of the event loop, so that the first page shows and the window answers while a large
  // book is still being laid out; the page count, the marker and the library entry follow when
  // the table is whole. Whatever needs the whole table finishes it at once (FinishLayout).
  void SetLayoutSteps(size_t FirstBytes, size_t StepBytes);
  bool LaidOut() const { return FLayout.Complete(); }
  void FinishLayout();
  // Lays out (in steps) until the page Page is whole or the book is done.
  void LayOutThrough(int32_t Page);
  void HoldAnchor();
  // How lines are set. A change is kept in the settings at once and relays the book out at the
  // same place; a measure other than 0 or TTypesetting::MinMeasure..MaxMeasure is ignored.
  const TTypesetting& Typesetting() const { return FLayout.Typesetting(); }
  void SetTypesetting(const TTypesetting& Options);
  void SetMeasure(int Syllables);
  void SetBreakWords(bool On);
  void SetSpreadSyllables(bool On);
  void dibBookSheetResize();
  void DIBFormMouseDown();

  // Books (MainFormBooks.cpp).
  // Opens the book; the history knows it by its canonical path (symbolic links resolved), however
  // it was named. A book that cannot be opened leaves the open one, its page, caption and page
  // count as they were, and is reported in a sentence naming it.
  void OpenBook(const std::string& FileName);
  void RestoreReadingPosition();
  // Stores the open book's place in the history. A history that cannot be written is reported
  // once per run (the system's reason on standard error every time) and never stops anything;
  // false then.
  bool SaveReadingPosition();
  // The place is kept this long after a page turn; later turns within the time wait for the same
  // save, so a running reader saves at most once per period.
  static constexpr int SaveDelayMs = 2000;
  void dibViewClick();
  // How books are split into paragraphs. A new choice is kept in the settings and the open book
  // is read again in it, at the same place: the page shown holds the character that began the
  // page read before (places are counted in characters other than spaces, which every way of
  // joining lines keeps). A book that cannot be read again stays open as it was.
  TParagraphMode ParagraphMode() const { return FParagraphMode; }
  void SetParagraphMode(TParagraphMode Mode);
  // The way of the open book, kept with it in the library (none: the reader's own choice above,
  // and the book follows it). Setting it reads the book again at the same place when the way in
  // force changes; without a book in the library it does nothing.
  std::optional<TParagraphMode> BookParagraphMode() const;
  void SetBookParagraphMode(std::optional<TParagraphMode> Mode);
  void WMDropFiles(const std::vector<std::string>& Files);

  // Painting (MainFormPaint.cpp).
  void dibBookSheetPaint();
  void DrawPage(int32_t Index, const TPageRect& R);
  // Walks the lines of page Index in the page rectangle R as DrawPage draws them: Line gets each
  // line's cell (X, Y relative to the page area, its width), its bytes [P, Q) and the start of
  // its paragraph.
  void WalkPage(int32_t Index, const TPageRect& R,
                const std::function<void(int X, int Y, int W, const uint8_t* P, const uint8_t* Q,
                                         const uint8_t* First)>& Line);
  // The glyph the single-byte character at C (in the paragraph that starts at First) is drawn
  // with: a straight quotation mark as the curly one that faces the way QuoteMarks decides
  // (128 ” and 129 ’ closing, 130 “ and 131 ‘ opening), anything else as itself.
  static uint8_t SingleGlyph(const uint8_t* First, const uint8_t* C);
  // Draws Count bytes from P as one line whose cell starts at (X, Y). Mode: 0 left, 1 centred,
  // 2 right, 3 justified (Justify::Shares, the spreading between syllables as the typesetting
  // says) with the last line of a paragraph left-aligned. Marks are filled under
  // the glyphs, each from the first character it holds to the end of its last one, spaces
  // included as the justification widened them (trailing spaces of a line are not drawn, nor
  // marked). First is where the line's paragraph begins (null: at P); straight quotation marks
  // are decided from it.
  void DrawLine(int X, int Y, int Width, int Mode, int Count, const uint8_t* P,
                std::span<const TLineMark> Marks = {}, const uint8_t* First = nullptr);
  // The marks of a layer, replacing what it held; the pages are repainted.
  void SetMarks(TMarkLayer Layer, std::vector<TTextMark> Marks);
  const std::vector<TTextMark>& Marks(TMarkLayer Layer) const {
    return FMarks[static_cast<int>(Layer)];
  }
  // The search's mark: the page colour moved a quarter of the way to the text colour, so it reads
  // on every preset and never hides the text.
  TColor SearchMarkColor() const;
  // The rows a mark covers around a line's cell at Y: a little above and below the glyphs.
  int MarkTop(int Y) const;
  int MarkHeight() const;
  // Fills the marks under the line of bytes from P placed as Spread says, its cell at row Y.
  void DrawLineMarks(int Y, const LinePlace::TSpread& Spread, const uint8_t* P,
                     std::span<const TLineMark> Marks);
  void DrawGutterShadow();

  // Search (MainFormSearch.cpp).
  // The search panel over the page (검색, Ctrl+F); Esc or its close button closes it and takes
  // the match's mark away.
  void OpenSearch();
  void CloseSearch();
  bool SearchOpen() const;
  // The next (Forward) or previous match of Query from the view, turned to and marked; a new
  // query searches the book first. A query CP949 cannot hold is answered in the panel's status.
  void FindNext(const std::string& Query, bool Forward);
  void ShowMatch(int32_t Index);
  int32_t CurrentMatch() const { return FSearchCurrent; }
  int32_t MatchCount() const;
  TPlatformSearchRow SearchRow(int Row);

  // The highlighter (MainFormHighlight.cpp). While it is on (형광펜, Ctrl+H) a press and drag on
  // the page selects text, drawn as it grows, and the release marks it in the current colour;
  // while it is off, clicks turn pages. A click on a highlight offers its menu (colour, memo,
  // copy, delete) either way. Ctrl+C copies the selection made last, or the highlight clicked
  // last, as UTF-8.
  bool HighlighterOn() const { return FHighlighter; }
  void SetHighlighter(bool On);
  int HighlightColour() const { return FHighlightColour; }
  void SetHighlightColour(int Colour);
  // Highlight colour Colour on the current page colour: a hue mixed into the page's colour, so
  // it lies under light text on a dark page as well as under dark text on a light one.
  TColor HighlightColor(int Colour) const;
  const std::vector<THighlight>& Highlights() const { return FHighlights; }
  // The view's lines as drawn, in page-area pixels.
  TViewLines ViewLines();
  // What Ctrl+C copies: [From, To); nothing when From is not valid.
  TTextPos CopyFrom() const { return FCopyFrom; }
  TTextPos CopyTo() const { return FCopyTo; }
  void CopySelection();
  // Where highlights are kept; the reader starts with one in memory.
  void SetHighlightStore(std::unique_ptr<THighlightStore> Store);
  // The store the reader keeps highlights in: the library's database (memory for a book outside
  // it).
  std::unique_ptr<THighlightStore> MakeLibraryHighlightStore() const;
  void dibBookSheetMouseDown(TMouseButton Button, int X, int Y);
  void dibBookSheetMouseMove(int X, int Y);
  void dibBookSheetMouseUp(TMouseButton Button, int X, int Y);
  // The highlight under the page-area point (X, Y), as an index into Highlights(); -1: none.
  int HighlightAt(int X, int Y);
  // Its menu; false when there is none.
  bool HighlightMenuAt(int X, int Y);

  // Navigation (MainFormNavigation.cpp).
  void GoToPage(int32_t Index);
  void SetViewState(uint8_t State);
  void SetPageMode(uint8_t Mode);
  void NextPage();
  void PrevPage();
  void PlaceProgressMarker();
  int ProgressMarkerLeft() const;
  int32_t LastView() const;
  void FormKeyDown(int Key, TShiftState Shift = 0);
  // The wheel's steps, added up until they make a notch: one page per notch, back when turned
  // away from the reader.
  void FormWheel(int Delta);
  static constexpr int WheelNotch = 120;
  void GoToFirstPage();
  void GoToLastPage();
  // "이동": asks for a page number or a percentage and goes there.
  void GoToDialog();
  void ToggleFullScreen();
  // The reading position: "N / M" (first page shown, page count), empty without a book; and the
  // share of the book up to the end of the view, in whole percent.
  std::string PageInfo() const;
  int ReadPercent() const;
  void dibBottomBorderMouseDown(TMouseButton Button, int X);
  void dibPrevPageMouseDown();
  void dibNextPageMouseDown();
  void dibBookSheetClick(int X);
  void dibOnePageClick();
  void dibTwoPageClick();
  void dibLargeMouseDown();
  void dibSmallMouseDown();
  void dibProgressMouseDown(TMouseButton Button);
  void dibProgressMouseMove();
  void dibProgressMouseUp(TMouseButton Button);
  void dibProgressPaint();

  // Settings (MainFormSettings.cpp).
  void RestoreSettings();
  void SaveSettings();
  // Fits stored window bounds to the screens there are: a window whose caption would show on no
  // screen goes onto the nearest one, and one larger than its screen shrinks to it.
  static TPageRect FitToScreens(const TPageRect& Bounds, const std::vector<TRect>& Screens,
                                int MinWidth, int MinHeight);
  // The book read last (kept in the settings as it is opened), reopened by a start without one.
  const std::string& LastBook() const { return FLastBook; }

  // Options (MainFormOptions.cpp). Each applies at once and keeps the reading place; each is
  // written to the settings as it is set.
  TPageMargins PageMargins() const { return FLayout.Margins(); }
  void SetPageMargins(TPageMargins Margins);
  // The distance between lines in hundredths of the font's pixel size (TPageLayout's range).
  int LineSpacing() const { return FLayout.LineSpacing(); }
  void SetLineSpacing(int Percent);
  // A start without a book opens the book read last (on by default).
  bool ReopenLastBook() const { return FReopenLastBook; }
  void SetReopenLastBook(bool Reopen);
  // A click on the page turns it, forward on the right half and back on the left (on by default).
  bool ClicksTurnPages() const { return FClicksTurnPages; }
  void SetClicksTurnPages(bool Turn);

  // The settings panel (MainFormPreferences.cpp): the 환경 설정 button shows it over the page
  // area, or hides it. Its rows are the settings model's, made at the first showing.
  void dibOptionClick();
  bool SettingsOpen() const;
  const TSettingsModel* SettingsModel() const { return FSettingsModel.get(); }
  TPlatformSettingsPanel* SettingsPanel() const { return FSettingsPanel.get(); }
  // TPlatformSettingsPanelEvents
  void SettingChanged(int Group, int Row, int Value) override;
  void SettingColourRequested(int Group, int Row) override;
  void SettingsResetRequested() override;
  void SettingsCloseRequested() override;

  // The skin pieces, owned by DIBForm's control list; the frame layout and the appearance menu
  // work on them directly.
  std::unique_ptr<TOrbDIBCapsule> dcSkin;
  std::unique_ptr<TOrbDIBFormSkin> DIBForm;
  TOrbDIBControl* dibTopLeft = nullptr;
  TOrbDIBStretchControl* dibTopRight = nullptr;
  TOrbDIBControl* dibBottomRight = nullptr;
  TOrbDIBControl* dibBottomLeft = nullptr;
  TOrbDIBStretchControl* dibCaption = nullptr;
  TOrbDIBStretchControl* dibRightBorder = nullptr;
  TOrbDIBStretchControl* dibBottomBorder = nullptr;
  TOrbDIBStretchControl* dibLeftBorder = nullptr;
  TOrbDIBButton* dibLogo = nullptr;
  TOrbDIBButton* dibView = nullptr;
  TOrbDIBButton* dibBookList = nullptr;
  TOrbDIBButton* dibSearch = nullptr;
  TOrbDIBButton* dibMinimize = nullptr;
  TOrbDIBButton* dibMaximize = nullptr;
  TOrbDIBButton* dibClose = nullptr;
  TOrbDIBButton* dibOption = nullptr;
  TOrbDIBButton* dibWeb = nullptr;
  TOrbDIBButton* dibHelp = nullptr;
  TOrbDIBButton* dibExit = nullptr;
  TOrbDIBButton* dibPrevPage = nullptr;
  TOrbDIBButton* dibNextPage = nullptr;
  TOrbDIBButton* dibOnePage = nullptr;
  TOrbDIBButton* dibTwoPage = nullptr;
  TOrbDIBButton* dibMarkPen = nullptr;
  TOrbDIBButton* dibTag = nullptr;
  TOrbDIBPaintControl* dibBookSheet = nullptr;
  TOrbDIBButton* dibLarge = nullptr;
  TOrbDIBButton* dibSmall = nullptr;
  TOrbDIBControl* dibProgress = nullptr;

  // A drag in progress (the progress marker, or the window by its caption); while it is set,
  // page changes leave the marker alone.
  bool Dragging = false;
  TPoint DragPos;         // screen pixels, cursor at the start (or last step) of the drag
  int DragStartLeft = 0;  // the marker's Left when its drag began

  // TPlatformWindowEvents: the desktop's side of the window.
  TPlatformPixels Paint(const TRect& Area) override;
  void MouseDown(const TPlatformMouseEvent& Event) override;
  void MouseUp(const TPlatformMouseEvent& Event) override;
  void MouseMove(const TPlatformMouseEvent& Event) override;
  void MouseLeave() override;
  void KeyDown(int Key, TShiftState Shift) override;
  void Wheel(int Delta, TShiftState Shift) override;
  void Resized(int Width, int Height) override;
  void BoundsChanged(const TRect& Bounds) override;
  void StateChanged(TWindowState State) override;
  void Shown() override;
  void Closing() override;
  void QuitRequested() override;
  void FilesDropped(const std::vector<std::string>& Paths) override;
  std::string HintAt(TPoint Point, TRect& Area) override;

  // Frame and window commands (MainFormFrame.cpp)
  // Bound to DIBForm's resize: places every piece for the window's size and state.
  void DIBFormResize();
  // The window's outline for AWidth x AHeight: rounded 16 x 16 corners while normal.
  void DIBFormGetFormRgn(std::optional<TRegion>& RGN, int AWidth, int AHeight);
  void dibCaptionMouseDown(TMouseButton Button);
  void dibCaptionMouseMove();
  void dibCaptionMouseUp(TMouseButton Button);
  void dibMinimizeClick();
  void dibMaximizeClick();
  void dibCloseClick();
  void dibHelpClick();
  void dibWebClick();
  void dibCaptionPaint();
  void dibBottomBorderPaint();
  void dibLeftBorderPaint();
  void dibRightBorderPaint();
  void dibBottomRightPaint();
  // The page count in the skin's digits over dibBottomRight (what dibBottomRightPaint draws).
  void DrawPageCount(int32_t Count);

  // The library (MainFormLibrary.cpp): every book opened is kept in the store; the 서재 button
  // shows the panel over the page area.
  TLibraryStore* Library() const { return FLibrary.get(); }
  TPlatformLibraryPanel* LibraryPanel() const { return FLibraryPanel.get(); }
  bool LibraryScanning() const { return FScan != nullptr; }
  void dibBookListClick();
  // TPlatformLibraryPanelEvents
  void FilterChanged(const std::string& Text) override;
  void RowActivated(int Row) override;
  void RowRemoved(int Row) override;
  void RowLocate(int Row) override;
  void AddFolderRequested() override;
  void ScanCancelled() override;
  void PanelCloseRequested() override;
  // Entries the folder scan looks at per step, between which the window runs.
  static constexpr int ScanStepEntries = 64;

  // Bookmarks and memos (MainFormMarks.cpp), kept in the library with the book.
  // Ctrl+B and the 책갈피·메모 button: a bookmark on the page read (the first page of the view);
  // when a page of the view has one, away with it (a memo written on it stays, without the
  // ribbon).
  void ToggleBookmark();
  // Ctrl+M: the memo of the page read (its bookmark's, else the memo alone there, else a new memo
  // without a ribbon) in the memo editor.
  void WriteMemo();
  bool PageHasRibbon(int32_t Page) const;
  // The bookmarks panel (Ctrl+Shift+B): the book's bookmarks, memos and highlights.
  void OpenMarksPanel();
  void CloseMarksPanel();
  bool MarksPanelOpen() const;
  const TMarkList* MarkList() const { return FMarkList.get(); }
  // The marks of the open book read again from the store (after any change of them).
  void LoadMarks();
  static inline const std::string MemoCaption = "메모";
  static inline const std::string MemoPrompt =
      "이 쪽에 남길 메모를 쓰세요. 줄을 바꾸려면 Enter, 마치려면 Ctrl+Enter를 누르세요.";
  static inline const std::string ExportCaption = "책갈피와 메모 내보내기";

  // Appearance menu (MainFormMenu.cpp)
  // The page area's context menu; built once with the pieces.
  TPlatformMenu pmBook;
  void CreateBookMenu();
  // Marks the family and the preset in force; runs as the menu opens.
  void MarkBookMenu();
  void miSTFGulimClick(const TPlatformMenuItem& Sender);
  void miSTCColor1Click(const TPlatformMenuItem& Sender);
  void miSTCCustomClick(const TPlatformMenuItem& Sender);
  void miSBCColor1Click(const TPlatformMenuItem& Sender);
  void miSBCCustomClick(const TPlatformMenuItem& Sender);
  void miSPCStandardClick(const TPlatformMenuItem& Sender);
  void miParagraphModeClick(const TPlatformMenuItem& Sender);
  void miMeasureClick(const TPlatformMenuItem& Sender);
  void miTypesetSwitchClick(const TPlatformMenuItem& Sender);
  void miSetTextFontMeasureItem(const TPlatformMenuItem& Sender, int& Width, int& Height);
  void miSTCColor1DrawItem(const TPlatformMenuItem& Sender, TPlatformCanvas& Canvas, const TRect& R,
                           bool Selected);
  void miSBCColor1DrawItem(const TPlatformMenuItem& Sender, TPlatformCanvas& Canvas, const TRect& R,
                           bool Selected);
  void miSPCStandardDrawItem(const TPlatformMenuItem& Sender, TPlatformCanvas& Canvas,
                             const TRect& R, bool Selected);
  // The preset colour scheme of a preset item's tag (0 표준색 .. 5 나무색), as if chosen.
  void ApplyPreset(int Tag);
  // The tag of the preset whose two colours are in force; -1 when none is.
  int PresetInForce() const;
  // The swatches of the text colour and page colour submenus.
  static std::vector<TColor> TextSwatches();
  static std::vector<TColor> SheetSwatches();

 private:
  uint32_t PagePixel() const;  // the page colour as a pixel, for the frame's inner edge
  TColor MenuItemBackColor(bool Selected) const;
  // dlgColor: the colour dialog with its custom part open; false, Color untouched, when cancelled.
  bool dlgColorExecute(TColor& Color);

  // Start-up and shutdown (MainFormStartup.cpp).
  void FormCreate();
  bool LoadResources();
  void FormShow();
  void FormDestroy();
  void WMWindowPosChanged();
  void ApplyCommandLine();
  // Loads a family's glyph item into its store the first time a font takes the family; a damaged
  // item is said at the first show, or at once after it.
  void LoadGlyphFamily(int Family);
  // One step of a layout in steps (Run: the Paginate it belongs to), and what follows its end.
  void LayoutStep(uint64_t Run);
  void LayoutFinished();
  // The library entry of the open book found by its path without writing it (0: none).
  int64_t LibraryIdByPath() const;
  void ReportDamagedFamilies();
  // Says once that no installed face has Hangul for Family, the first time that family is in use.
  void CheckHangulFaces(int Family);
  // A message said after the current event (at once, to standard error, while taking a snapshot).
  void ShowMessageLater(const std::string& Text);
  // Components (MainFormComponents.cpp).
  void CreateComponents();
  void DestroyComponents();
  template <class T>
  T* AddPiece(int W, int H, int SrcX, int SrcY, int FrameW, int SrcH, TClickType Click);

  void UpdatePageButtons();
  void UpdateSizeButtons();
  void ChangeTextSize(int Delta);
  int TrackLeft() const;
  int TrackRight() const;
  void SetProgressLeft(int Left);
  TPoint CursorPos() const;
  void InvalidateCaption();
  void InvalidatePageCount();
  // The marker's hint and the caption's page information after a page or page count change.
  void UpdatePageInfo();
  void RestoreFrameUnderShadow(uint32_t* Row, int X0, int X1, int Y);

  // Messages go to a message box with the reader's caption, or to stderr while taking a snapshot,
  // while the program is ending on a signal and while the last book is reopened at start.
  void ShowMessage(const std::string& Text);
  // OpenBook's checks and load into a document of its own; false (reported) when it fails.
  bool LoadBook(const std::string& FileName, std::string& Canonical,
                std::unique_ptr<TTovaText>& Text, int64_t& Size);
  // The same from a read already made: Book's document, or its failure said.
  bool TakeBook(const std::string& FileName, TBookFile& Book, std::string& Canonical,
                std::unique_ptr<TTovaText>& Text, int64_t& Size);
  // Starts reading the book named on the command line while the window is made and shown.
  void PreloadBook(const std::string& FileName);
  // LoadBook, or what the preload of FileName read when it still stands (the same file unchanged,
  // its paragraphs found the way the book is read now).
  bool LoadOrTakePreloaded(const std::string& FileName, std::string& Canonical,
                           std::unique_ptr<TTovaText>& Text, int64_t& Size);
  void ReportOpenFailure(TOpenFailure Why, const std::string& Name, const std::string& System);
  // Starts the save timer after a page turn (when it is not running yet).
  void ScheduleSave();
  void RememberLastBook();
  // The library: opened at the first show (a broken one is moved aside and said so); the open
  // book recorded in it, its progress kept with the reading place.
  void OpenLibrary();
  void RecordInLibrary();
  void RecordLibraryProgress();
  void RefreshLibraryPanel(int64_t SelectId = 0);
  void PlaceLibraryPanel();
  void ScanStep();
  void EndScan(bool Cancelled);
  void RememberParagraphMode(TParagraphMode Mode);
  // The way the book at Canonical is read: its own from the library, else the reader's choice.
  TParagraphMode ParagraphModeFor(const std::string& Canonical) const;
  // Reads the open book again in the way ParagraphModeFor gives, at the same place.
  void ReadBookAgain();
  // Bookmarks and memos (MainFormMarks.cpp).
  class TMarksEvents;
  // Whether a bookmark or memo can be made on the page read now: a page is shown and the book is
  // in the library (else a warning, once); the book's marks are loaded.
  bool MarksReadyOnPage();
  void ForgetMarks();
  void MarksRelaidOut();
  void UpdateTagButton();
  int64_t PlaceOfPage(int32_t Page) const;
  TLibraryBookmark NewBookmarkOn(int32_t Page, bool Ribbon) const;
  void EditMemoOf(const TLibraryBookmark* Mark, const std::string& Text, int32_t Page);
  void DrawRibbon(int32_t Page, const TPageRect& R);
  void PlaceMarksPanel();
  void RefreshMarksPanel(int Current = -1);
  const TMarkItem* MarkAtRow(int Row) const;
  void MarkActivated(int Row);
  void MarkMemoEdited(int Row);
  void MarkRemoved(int Row);
  void MarksExportRequested();
  static bool WriteExportFile(const std::string& Path, const std::string& Text, std::string& Error);
  void RestoreTypesetting();
  void RememberTypesetting();
  void OpenLastBook();
  void SaveSettingsOnce();
  // The look the panels over the page share: the page's colours and the text's.
  TPlatformPanelStyle PanelStyle() const;
  // Where a panel over the whole page area lies: the page area less a small margin.
  TRect PanelArea() const;
  void BuildSettingsModel();
  void PlaceSettingsPanel();
  // Gives the panel the rows again, each read from the reader, and the page's colours.
  void RefreshSettingsPanel();
  void RestoreOptions();
  void RememberOption(const std::string& Name, int Value);
  // Runs an event handler's work; an exception it raises (a file that cannot be read, a history
  // that cannot be written) ends only that work and is reported like any message.
  void Guarded(const std::function<void()>& Work);

  TPlatform& FPlatform;
  TCommandLine FOptions;
  std::unique_ptr<TPlatformWindow> FWindow;
  bool FSnapshot = false;    // --snapshot: nothing is shown and nothing is written
  bool FNoState = false;     // --dump-lines: the settings and the history are not even read
  bool FSaveHistory = true;  // false while taking a snapshot
  int FTag = 0;              // -1: the settings are not written at exit
  int FExitCode = 0;
  bool FShownOnce = false;
  std::string FHistoryPath;           // empty when no folder for History.dat can be written
  bool FHistoryWarned = false;        // the history's failure has been shown once
  bool FQuitting = false;             // ending on a signal: nothing may wait for the user
  bool FQuiet = false;                // messages to standard error only (the last book reopened)
  bool FSaveTimer = false;            // a save of the reading place is due
  bool FSettingsSaved = false;        // written at closing, not again at destruction
  std::string FResourcePath;          // the container that was missing or damaged, for the message
  std::vector<int> FDamagedFamilies;  // families whose glyph item was not whole, not said yet
  std::array<bool, 5> FHangulChecked{};  // by family 1 .. 4: its faces were looked at for Hangul
  bool FHangulWarned = false;            // the missing Hangul faces were said once
  // The resource container, its items decompressed as they come into use; null when it is missing
  // or damaged.
  std::unique_ptr<TOrbEncryptionFile> FResources;
  std::array<bool, 5> FFamilyLoaded{};  // by family 1 .. 4: its glyph item was loaded
  bool FSplashTried = false;            // the splash picture was decoded (or failed to be)
  // A book of up to this much text is laid out whole before its first page is drawn, so the
  // page count comes with the first frame and nothing on the screen changes after it (a 10 MB book
  // takes some 20 ms); a larger one, whose count follows its first page anyway, is laid out only
  // as far as the view shown before that, the rest in steps.
  size_t FFirstLayoutBytes = size_t(16) << 20;
  size_t FLayoutStepBytes = size_t(2) << 20;
  uint64_t FLayoutRun = 0;          // counts Paginate calls: a step of an earlier one stops
  bool FRecordWhenLaidOut = false;  // the book opened is recorded in the library when laid out
  std::string FLastBook;            // canonical path of the book read last
  std::unique_ptr<TBookPreload> FPreload;  // the command line's book, being read
  TParagraphMode FParagraphMode = DefaultParagraphMode;
  bool FReopenLastBook = true;
  bool FClicksTurnPages = true;

  // The window's state, in the order the reader has always kept it.
  int32_t FCurrentPage = 0;  // first page shown (the left one in two-page mode); < 0: no book
  std::string FFileName;     // the open book's canonical path; empty when none
  int64_t FFileSize = 0;     // its size in bytes when loaded
  std::unique_ptr<TTovaText> FText;
  uint8_t FPageMode = 0;  // 1 one page, 2 two facing pages
  // The page table, the page rectangles (relative to dibBookSheet) and the anchor.
  TPageLayout FLayout;
  std::unique_ptr<TTovaFont> FUIFont;       // splash and caption texts
  std::unique_ptr<TTovaFont> FTextFont;     // the book's text
  uint8_t FViewState = 0;                   // 0 splash, 1 book
  std::string FTitle;                       // caption text of the open book
  std::unique_ptr<TOrbDIB32> FSplashImage;  // absent until shown, or when it cannot be read
  TBlockRect FNormalBounds;  // window bounds the last time it was in the normal state
  int FWheelRest = 0;        // wheel steps not yet a whole notch, signed as they came

  std::unique_ptr<TOpenTovaDialog> OpenDialog;
  std::unique_ptr<TLibraryStore> FLibrary;  // null when the library could not be opened
  std::string FLibraryError;                // why, for the panel's status line
  int64_t FLibraryBookId = 0;               // the open book's entry; 0: none
  std::unique_ptr<TLibraryList> FLibraryList;
  std::unique_ptr<TPlatformLibraryPanel> FLibraryPanel;  // made at the first 서재
  std::unique_ptr<TFolderScan> FScan;                    // a 폴더 추가 in progress
  std::unique_ptr<TSettingsModel> FSettingsModel;        // made with the settings panel
  std::unique_ptr<TPlatformSettingsPanel> FSettingsPanel;
  std::unique_ptr<TMarkList> FMarkList;        // the open book's marks
  bool FMarksWarned = false;                   // "no library for marks" said once
  std::unique_ptr<TMarksEvents> FMarksEvents;  // declared before the panel that calls it
  std::unique_ptr<TPlatformMarksPanel> FMarksPanel;
  int FScanAdded = 0;
  // The skin pieces, in creation order; they leave DIBForm when destroyed.
  std::vector<std::unique_ptr<TOrbBaseControl>> FPieces;

  // The shadow's last row lies on the frame below the page area, which a repaint of the page area
  // alone does not redraw. What the row held before the shadow darkened it, and what the shadow
  // left there, so a later paint darkens the frame's own pixels again instead of its own shadow.
  struct TShadowRowUnder {
    int X0 = 0, X1 = 0, Y = -1;  // buffer columns [X0, X1) of row Y
    std::vector<uint32_t> Under, Drawn;
  } FShadowRowUnder;
  std::vector<TTextMark> FMarks[MarkLayerCount];

  // The highlighter (MainFormHighlight.cpp).
  THighlightBook HighlightBook() const;
  void LoadHighlights();  // a new book
  // The Highlights layer made anew from the highlights, in the page colour's tints; Repaint
  // false: the page area is being painted.
  void UpdateHighlightMarks(bool Repaint = true);
  void UpdateMarkPenButton();
  void ChangeHighlight(const THighlight& Mark);
  void RemoveHighlight(int64_t Id);
  bool FHighlighter = false;
  int FHighlightColour = 0;
  bool FSelecting = false;    // a press of the highlighter's is being dragged
  bool FMenuPending = false;  // the click just made is on a highlight: its release opens the menu
  TPoint FPressAt;            // page-area pixels of the last press
  TTextPos FSelectFrom;       // where the press was
  TTextPos FCopyFrom, FCopyTo;
  std::unique_ptr<THighlightStore> FHighlightStore = MakeLibraryHighlightStore();
  // The page and text colours the Highlights layer was made for.
  TColor FHighlightSheet = 0, FHighlightText = 0;
  std::vector<THighlight> FHighlights;
  TPlatformMenu FHighlightMenu;

  // Search (MainFormSearch.cpp).
  class TSearchEvents;
  void PlaceSearchPanel();
  void SearchRelaidOut();  // after a relayout: pages in the list are named anew
  void ForgetSearch();     // a new book
  std::unique_ptr<TSearchEvents> FSearchEvents;  // declared before the panel that calls it
  std::unique_ptr<TPlatformSearchPanel> FSearchPanel;
  std::unique_ptr<TBookSearch> FSearch;
  int32_t FSearchCurrent = -1;  // the match shown last; -1 none
};

// The bookmarks panel's events.
class TMainForm::TMarksEvents : public TPlatformMarksPanelEvents {
 public:
  explicit TMarksEvents(TMainForm& Form) : F(Form) {}
  void MarkActivated(int Row) override {
    F.Guarded([&] { F.MarkActivated(Row); });
  }
  void MarkMemoEdited(int Row) override {
    F.Guarded([&] { F.MarkMemoEdited(Row); });
  }
  void MarkRemoved(int Row) override {
    F.Guarded([&] { F.MarkRemoved(Row); });
  }
  void MarksExportRequested() override {
    F.Guarded([&] { F.MarksExportRequested(); });
  }
  void MarksCloseRequested() override { F.CloseMarksPanel(); }

 private:
  TMainForm& F;
};

// The panel's events, kept apart from the window's own (both have rows and a close request).
class TMainForm::TSearchEvents : public TPlatformSearchPanelEvents {
 public:
  explicit TSearchEvents(TMainForm& Form) : F(Form) {}
  void SearchRequested(const std::string& Query, bool Forward) override {
    F.Guarded([&] { F.FindNext(Query, Forward); });
  }
  void SearchRowActivated(int Row) override {
    F.Guarded([&] { F.ShowMatch(Row); });
  }
  TPlatformSearchRow SearchRow(int Row) override { return F.SearchRow(Row); }
  void SearchCloseRequested() override { F.CloseSearch(); }

 private:
  TMainForm& F;
};
