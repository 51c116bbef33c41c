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

}  // namespace SkinLayout
