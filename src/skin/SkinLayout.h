// Where every piece of the reader's skin lies in the skin image.
//
// The reader cuts its window frame, caption bar, tool panel, buttons, progress marker and digits
// out of one picture at fixed places. This table is the one record of those places: the reader
// cuts its pieces by it and the artwork tool draws, previews and checks the picture by it, so new
// artwork cannot move a piece without the reader following. Rectangles are x, y,
// width, height in the skin image; a piece with several frames has them side by side to the
// right, each `W` wide. Stretch pieces list the head, repeated middle and tail lengths along their
// direction; their rectangle is the strip as it lies in the skin (the control may be wider than
// the strip).
#pragma once

#include <cstddef>

namespace SkinLayout {

constexpr int kWidth = 224;
constexpr int kHeight = 441;

enum class TStretchKind { None, Horizontal, Vertical };

struct TSkinPiece {
  const char* Name;
  int X, Y, W, H;  // pixels; W is one frame's width
  int Frames;      // frames side by side, each W wide
  TStretchKind Stretch;
  int P1, P2, P3;  // head, middle, tail lengths along the stretch direction (pixels)
};

// The 6-pixel ring of the normal window: each edge pattern is corner, head 27, middle 1, tail 27,
// corner (top and bottom), or head 27, middle 1, tail 27 (left and right).
constexpr int kBorder = 6;
constexpr int kEdgeHead = 27;
constexpr int kEdgeMiddle = 1;
constexpr int kEdgeTail = 27;

constexpr TSkinPiece kTopEdge{"top edge", 0, 0, 67, 6, 1, TStretchKind::Horizontal, 27, 1, 27};
constexpr TSkinPiece kBottomEdge{
    "bottom edge", 0, 6, 67, 6, 1, TStretchKind::Horizontal, 27, 1, 27};
constexpr TSkinPiece kLeftEdge{"left edge", 0, 12, 6, 55, 1, TStretchKind::Vertical, 27, 1, 27};
constexpr TSkinPiece kRightEdge{"right edge", 6, 12, 6, 55, 1, TStretchKind::Vertical, 27, 1, 27};

constexpr TSkinPiece kTopLeft{"dibTopLeft", 12, 12, 4, 24, 1, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kCaption{"dibCaption", 16, 12, 17, 24, 1, TStretchKind::Horizontal, 8, 1, 8};
constexpr TSkinPiece kTopRight{"dibTopRight", 33, 12, 8, 24, 1, TStretchKind::Horizontal, 7, 1, 0};
constexpr TSkinPiece kLeftBorder{"dibLeftBorder",        12, 36, 4, 17, 1,
                                 TStretchKind::Vertical, 8,  1,  8};
constexpr TSkinPiece kRightBorder{"dibRightBorder",       33, 36, 65, 17, 1,
                                  TStretchKind::Vertical, 8,  1,  8};
constexpr TSkinPiece kBottomLeft{"dibBottomLeft", 12, 53, 4, 19, 1, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kBottomBorder{"dibBottomBorder",        16, 53, 17, 19, 1,
                                   TStretchKind::Horizontal, 8,  1,  8};
constexpr TSkinPiece kBottomRight{"dibBottomRight", 33, 53, 65, 19, 1, TStretchKind::None, 0, 0, 0};

constexpr TSkinPiece kProgress{"dibProgress", 105, 33, 46, 15, 1, TStretchKind::None, 0, 0, 0};
// Digit d of a set is frame d.
constexpr TSkinPiece kMarkerDigits{"marker digits",    105, 49, 8, 10, 10,
                                   TStretchKind::None, 0,   0,  0};
constexpr TSkinPiece kCountDigits{"page-count digits", 105, 59, 10, 13, 10,
                                  TStretchKind::None,  0,   0,  0};

// Caption buttons: frames rest (also disabled), hover, pressed.
constexpr TSkinPiece kMinimize{"dibMinimize", 67, 0, 16, 12, 3, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kMaximize{"dibMaximize", 115, 0, 16, 12, 3, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kRestore{"dibMaximize (restore)", 163, 0, 16, 12, 3,
                              TStretchKind::None,      0,   0, 0};
constexpr TSkinPiece kClose{"dibClose", 146, 12, 16, 12, 3, TStretchKind::None, 0, 0, 0};

// Logo: frames enabled, disabled.
constexpr TSkinPiece kLogo{"dibLogo", 0, 72, 81, 15, 2, TStretchKind::None, 0, 0, 0};

// Tool buttons: frames rest, hover, pressed, disabled.
constexpr TSkinPiece kView{"dibView", 0, 87, 52, 48, 4, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kBookList{"dibBookList", 0, 135, 52, 48, 4, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kSearch{"dibSearch", 0, 183, 52, 48, 4, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kPrevPage{"dibPrevPage", 0, 231, 28, 35, 4, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kNextPage{"dibNextPage", 112, 231, 28, 35, 4, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kOnePage{"dibOnePage", 0, 266, 28, 35, 4, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kTwoPage{"dibTwoPage", 112, 266, 28, 35, 4, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kMarkPen{"dibMarkPen", 0, 301, 28, 35, 4, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kTag{"dibTag", 112, 301, 28, 35, 4, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kLarge{"dibLarge", 0, 336, 28, 35, 4, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kSmall{"dibSmall", 112, 336, 28, 35, 4, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kOption{"dibOption", 0, 371, 28, 35, 4, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kWeb{"dibWeb", 112, 371, 28, 35, 4, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kHelp{"dibHelp", 0, 406, 28, 35, 4, TStretchKind::None, 0, 0, 0};
constexpr TSkinPiece kExit{"dibExit", 112, 406, 28, 35, 4, TStretchKind::None, 0, 0, 0};

constexpr TSkinPiece kPieces[] = {
    kTopEdge,     kBottomEdge,  kLeftEdge,   kRightEdge,    kTopLeft,     kCaption,  kTopRight,
    kLeftBorder,  kRightBorder, kBottomLeft, kBottomBorder, kBottomRight, kProgress, kMarkerDigits,
    kCountDigits, kMinimize,    kMaximize,   kRestore,      kClose,       kLogo,     kView,
    kBookList,    kSearch,      kPrevPage,   kNextPage,     kOnePage,     kTwoPage,  kMarkPen,
    kTag,         kLarge,       kSmall,      kOption,       kWeb,         kHelp,     kExit,
};
constexpr std::size_t kPieceCount = sizeof(kPieces) / sizeof(kPieces[0]);

// Total extent of a piece with all its frames.
constexpr int TotalWidth(const TSkinPiece& p) {
  return p.W * p.Frames;
}

constexpr bool Overlap(const TSkinPiece& a, const TSkinPiece& b) {
  return a.X < b.X + TotalWidth(b) && b.X < a.X + TotalWidth(a) && a.Y < b.Y + b.H &&
         b.Y < a.Y + a.H;
}

constexpr bool AllInsideAndApart() {
  for (std::size_t i = 0; i < kPieceCount; ++i) {
    const TSkinPiece& a = kPieces[i];
    if (a.X < 0 || a.Y < 0 || a.X + TotalWidth(a) > kWidth || a.Y + a.H > kHeight) return false;
    for (std::size_t j = i + 1; j < kPieceCount; ++j)
      if (Overlap(a, kPieces[j])) return false;
  }
  return true;
}
static_assert(AllInsideAndApart(), "skin pieces must lie inside the image and never overlap");

// Where the pieces go in the window. Each coordinate counts from the window's left or top edge,
// or back from its right or bottom edge (Far: the piece's near side lies that far from the far
// edge). The normal window keeps the resize ring of kBorder pixels around everything; the
// maximized one has none, so a coordinate that moves with the ring (Ring) shifts by its width,
// while the row of page and text-size buttons keeps its place. A size above 0 is fixed, 0 takes
// the piece's own frame size, and one below 0 stretches to the window's size less its magnitude
// (and less the ring on both sides).
enum class TFrom { Near, Far };

struct TAxis {
  TFrom From;
  int At;
  bool Ring = true;
};

struct TPlacement {
  const char* Name;
  const TSkinPiece* Piece;  // null for the page area, which has no piece
  TAxis X, Y;
  int W = 0, H = 0;
};

constexpr TAxis Near(int At, bool Ring = true) {
  return {TFrom::Near, At, Ring};
}
constexpr TAxis Far(int At, bool Ring = true) {
  return {TFrom::Far, At, Ring};
}

constexpr int kPanelWidth = 65;  // the right-hand panel, from the caption's end to the edge
constexpr int kCaptionHeight = 24;
constexpr int kBottomHeight = 19;  // the bottom border with the marker's track
constexpr int kLeftWidth = 4;

constexpr TPlacement kTopLeftAt{"dibTopLeft", &kTopLeft, Near(0), Near(0)};
constexpr TPlacement kTopRightAt{"dibTopRight", &kTopRight,  Far(kPanelWidth),
                                 Near(0),       kPanelWidth, kCaptionHeight};
constexpr TPlacement kBottomLeftAt{"dibBottomLeft", &kBottomLeft, Near(0), Far(kBottomHeight)};
constexpr TPlacement kBottomRightAt{"dibBottomRight", &kBottomRight, Far(kPanelWidth),
                                    Far(kBottomHeight)};
constexpr TPlacement kCaptionAt{
    "dibCaption",  &kCaption, Near(kLeftWidth), Near(0), -(kLeftWidth + kPanelWidth),
    kCaptionHeight};
constexpr TPlacement kLogoAt{"dibLogo", &kLogo, Near(3), Near(2)};
constexpr TPlacement kLeftBorderAt{"dibLeftBorder", &kLeftBorder,
                                   Near(0),         Near(kCaptionHeight),
                                   kLeftWidth,      -(kCaptionHeight + kBottomHeight)};
constexpr TPlacement kRightBorderAt{"dibRightBorder", &kRightBorder,
                                    Far(kPanelWidth), Near(kCaptionHeight),
                                    kPanelWidth,      -(kCaptionHeight + kBottomHeight)};
constexpr TPlacement kBottomBorderAt{
    "dibBottomBorder",           &kBottomBorder, Near(kLeftWidth), Far(kBottomHeight),
    -(kLeftWidth + kPanelWidth), kBottomHeight};
// The marker's rest place: it moves along the bottom border's track as pages turn.
constexpr TPlacement kProgressAt{"dibProgress", &kProgress, Near(20, false), Far(15)};
constexpr TPlacement kMinimizeAt{"dibMinimize", &kMinimize, Far(50), Near(3)};
constexpr TPlacement kMaximizeAt{"dibMaximize", &kMaximize, Far(34), Near(3)};
constexpr TPlacement kCloseAt{"dibClose", &kClose, Far(18), Near(3)};
constexpr TPlacement kViewAt{"dibView", &kView, Far(54), Near(26)};
constexpr TPlacement kBookListAt{"dibBookList", &kBookList, Far(54), Near(80)};
constexpr TPlacement kSearchAt{"dibSearch", &kSearch, Far(54), Near(134)};
constexpr TPlacement kPrevPageAt{"dibPrevPage", &kPrevPage, Far(57), Near(204, false)};
constexpr TPlacement kNextPageAt{"dibNextPage", &kNextPage, Far(29), Near(204, false)};
constexpr TPlacement kOnePageAt{"dibOnePage", &kOnePage, Far(57), Near(241, false)};
constexpr TPlacement kTwoPageAt{"dibTwoPage", &kTwoPage, Far(29), Near(241, false)};
constexpr TPlacement kMarkPenAt{"dibMarkPen", &kMarkPen, Far(57), Near(278, false)};
constexpr TPlacement kTagAt{"dibTag", &kTag, Far(29), Near(278, false)};
constexpr TPlacement kLargeAt{"dibLarge", &kLarge, Far(57), Near(315, false)};
constexpr TPlacement kSmallAt{"dibSmall", &kSmall, Far(29), Near(315, false)};
constexpr TPlacement kOptionAt{"dibOption", &kOption, Far(57), Far(90)};
constexpr TPlacement kWebAt{"dibWeb", &kWeb, Far(29), Far(90)};
constexpr TPlacement kHelpAt{"dibHelp", &kHelp, Far(57), Far(55)};
constexpr TPlacement kExitAt{"dibExit", &kExit, Far(29), Far(55)};
// The pages: everything inside the caption, the borders and the panel.
constexpr TPlacement kBookSheetAt{"dibBookSheet",
                                  nullptr,
                                  Near(kLeftWidth),
                                  Near(kCaptionHeight),
                                  -(kLeftWidth + kPanelWidth),
                                  -(kCaptionHeight + kBottomHeight)};

struct TPieceBounds {
  int X, Y, W, H;
};

// The rectangle of a placement in a window of WinW x WinH whose resize ring is Ring pixels wide
// (kBorder, or 0 when maximized).
constexpr TPieceBounds Place(const TPlacement& P, int WinW, int WinH, int Ring) {
  auto size = [Ring](int Size, int Own, int Window) {
    return Size > 0 ? Size : Size == 0 ? Own : Window + Size - 2 * Ring;
  };
  const int w = size(P.W, P.Piece ? P.Piece->W : 0, WinW);
  const int h = size(P.H, P.Piece ? P.Piece->H : 0, WinH);
  auto at = [Ring](const TAxis& A, int Window) {
    const int ring = A.Ring ? Ring : 0;
    return A.From == TFrom::Near ? A.At + ring : Window - A.At - ring;
  };
  return {at(P.X, WinW), at(P.Y, WinH), w, h};
}

}  // namespace SkinLayout
