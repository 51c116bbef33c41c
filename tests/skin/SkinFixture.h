// Shared by the skin tests: a skinned window on the fake platform and a small synthetic skin
// image, drawn here so that no test depends on the artwork.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Skin.h"
#include "platform/FakePlatform.h"

// Each character of the synthetic skin stands for one colour, so pictures can be written and read
// as text. '.' is the surface's background.
inline uint32_t PixelOf(char C) {
  // Distinct, recognisable colours; the fourth byte is 0xFF as RGBToPixel gives it.
  return 0xFF000000u |
         (static_cast<uint32_t>(static_cast<unsigned char>(C)) * 0x010305u & 0xFFFFFFu);
}
inline constexpr TColor kBackground = 0x00E9FDFF;  // the page colour, 255, 253, 233

inline char CharOf(uint32_t Pixel, const std::string& Alphabet) {
  if ((Pixel | 0xFF000000u) == RGBToPixel(kBackground)) return '.';
  for (char c : Alphabet)
    if (PixelOf(c) == (Pixel | 0xFF000000u)) return c;
  return '?';
}

// Draws rows of characters into the image at (X, Y).
inline void PaintText(TOrbDIB32& Image, int X, int Y, const std::vector<std::string>& Rows) {
  for (size_t r = 0; r < Rows.size(); ++r)
    for (size_t c = 0; c < Rows[r].size(); ++c)
      if (Rows[r][c] != ' ')
        Image.FillBlock(X + static_cast<int>(c), Y + static_cast<int>(r), 1, 1,
                        PixelOf(Rows[r][c]));
}

// The picture in the rectangle as text rows.
inline std::vector<std::string> ReadText(const TOrbDIB32& Image, int X, int Y, int W, int H,
                                         const std::string& Alphabet) {
  std::vector<std::string> rows;
  for (int y = Y; y < Y + H; ++y) {
    std::string row;
    for (int x = X; x < X + W; ++x) row += CharOf(Image.Bits()[y * Image.Width() + x], Alphabet);
    rows.push_back(row);
  }
  return rows;
}

// The synthetic skin (48 x 16):
//   frame with borders 2 and offsets (3, 1, 3): top strip 11 x 2 at (0, 0), bottom strip at (0, 2),
//   left column 2 x 7 at (0, 4), right column at (2, 4);
//   a stretch strip 5 x 3 at (16, 0): head "ab", middle "c", tail "de";
//   a vertical stretch strip 3 x 5 at (16, 4): head rows "f", "g", middle "h", tail "i", "j";
//   a row of four 4 x 3 button frames at (24, 0): frame i is digit i with a dark corner "#".
inline const std::string kSkinAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn0123#*";

inline void DrawSyntheticSkin(TOrbDIB32& Skin) {
  Skin.SetSize(48, 16);
  Skin.FillBlock(0, 0, 48, 16, PixelOf('*'));
  // Top strip: corner, head, middle, tail, corner; two rows differ so a flip would show.
  PaintText(Skin, 0, 0, {"ABCCCDEEEFG", "abcccdeeefg"});
  // Bottom strip.
  PaintText(Skin, 0, 2, {"HIJJJKLLLMN", "hijjjklllmn"});
  // Left column (2 wide, head 3, middle 1, tail 3) and right column beside it.
  PaintText(Skin, 0, 4, {"OPQR", "OPQR", "OPQR", "STUV", "WXYZ", "WXYZ", "WXYZ"});
  // Horizontal stretch strip, three rows high.
  PaintText(Skin, 16, 0, {"abcde", "abcde", "abcde"});
  // Vertical stretch strip, three columns wide.
  PaintText(Skin, 16, 4, {"fff", "ggg", "hhh", "iii", "jjj"});
  // Button frames.
  for (int i = 0; i < 4; ++i) {
    const char d = static_cast<char>('0' + i);
    const std::string row(4, d);
    PaintText(Skin, 24 + 4 * i, 0, {std::string("#") + row.substr(1), row, row});
  }
}

// A skinned window on the fake platform with its surface, ready for children.
struct TSkinWindow {
  TFakePlatform Platform;
  TOrbDIBCapsule Capsule;
  TOrbDIBFormSkin Surface;
  TOrbFormHost Host{Surface};
  std::unique_ptr<TPlatformWindow> Owned;
  TFakeWindow* Window = nullptr;

  explicit TSkinWindow(int W = 64, int H = 40) {
    DrawSyntheticSkin(Capsule.Image());
    Owned = Platform.CreateMainWindow(Host);
    Window = Platform.Window();
    Surface.SetWindow(Owned.get());
    Surface.SetColor(kBackground);
    Surface.SetDIBCapsule(&Capsule);
    Window->DesktopResize(100, 50, W, H);
    Window->Show();
    Window->PaintPending();
    Platform.Calls.clear();
  }

  // The frame pieces of the synthetic skin.
  void UseSyntheticFrame() {
    Surface.BorderSize().SetValues(2, 2, 2, 2);
    for (TOrbTriangle* t : {&Surface.BorderOffsetTop(), &Surface.BorderOffsetBottom(),
                            &Surface.BorderOffsetLeft(), &Surface.BorderOffsetRight()})
      t->SetValues(3, 1, 3);
  }

  // Puts a control on the surface at the given bounds.
  void Place(TOrbBaseControl& C, int X, int Y, int W, int H) {
    C.SetParent(&Surface);
    C.SetBounds(X, Y, W, H);
  }

  // Repaints only, as "Repaint l,t,r,b" lines, and clears the log.
  std::vector<std::string> TakeRepaints() {
    std::vector<std::string> r;
    for (const std::string& c : Platform.Calls)
      if (c.rfind("Repaint", 0) == 0) r.push_back(c);
    Platform.Calls.clear();
    return r;
  }
};

// A plain control at X, Y showing the 4 x 3 piece of the synthetic skin at SkinX, SkinY.
inline void SetUpControl(TOrbDIBControl& C, TSkinWindow& W, int X, int Y, int SkinX = 24,
                         int SkinY = 0) {
  W.Place(C, X, Y, 4, 3);
  C.DIBRect().SetValues(SkinX, SkinY, 4, 3);
  C.SetDIBCapsule(&W.Capsule);
}

// A button cut from the synthetic skin's frame row: 0 rest, 1 hover, 2 pressed, 3 disabled.
inline void SetUpButton(TOrbDIBButton& B, TSkinWindow& W, int X, int Y) {
  W.Place(B, X, Y, 4, 3);
  B.DIBRect().SetValues(24, 0, 4, 3);
  B.SetFrameCount(4);
  B.SetDIBCapsule(&W.Capsule);
  B.SetEnabledIndex(0);
  B.SetScanedIndex(1);
  B.SetPressedIndex(2);
  B.SetDisabledIndex(3);
}
