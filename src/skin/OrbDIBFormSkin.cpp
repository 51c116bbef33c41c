#include "OrbDIBFormSkin.h"

#include "platform/Platform.h"

namespace {

// The state of one frame drag. There is one skinned window and one drag at a time.
TPoint SizeStartCursor;  // screen position of the cursor at the press
TRect SizeStartBounds;   // the window's bounds at the press
TPoint SizeLastOrigin;   // the window's top-left as last applied
TPoint SizeLastPoint;    // pointer position of the last handled move; never reset

constexpr TCursorShape ZoneCursor[9] = {
    TCursorShape::crDefault,  TCursorShape::crSizeWE,   TCursorShape::crSizeNS,
    TCursorShape::crSizeWE,   TCursorShape::crSizeNS,   TCursorShape::crSizeNWSE,
    TCursorShape::crSizeNESW, TCursorShape::crSizeNESW, TCursorShape::crSizeNWSE,
};

// The edges each zone drags, across and down: -1 the left (top) one, 1 the right (bottom) one, 0
// neither.
constexpr struct {
  int X, Y;
} ZoneEdges[9] = {{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// One axis of a drag of the frame: edge Edge of the span from Pos, Size long, moves by Delta,
// the span kept Min long at least.
void DragEdge(int Edge, int Delta, int Min, int& Pos, int& Size) {
  if (Edge < 0) {
    if (Min > Size - Delta) Delta = Size - Min;
    Pos += Delta;
    Size -= Delta;
  } else if (Edge > 0) {
    if (Min > Size + Delta) Delta = Min - Size;
    Size += Delta;
  }
}

}  // namespace

TOrbDIBFormSkin::TOrbDIBFormSkin() {
  FBorderSize.SetValues(6, 6, 6, 6);
}

void TOrbDIBFormSkin::RenderBuffer() {
  TOrbDIBSurface::RenderBuffer();
  if (!Window() || Window()->State() != TWindowState::wsNormal || !DIBCapsule()) return;
  const TOrbDIB32* skin = &DIBCapsule()->Image();
  const int W = Width(), H = Height();
  const int BL = FBorderSize.Left(), BT = FBorderSize.Top(), BR = FBorderSize.Right(),
            BB = FBorderSize.Bottom();
  const TOrbTriangle &OT = FBorderOffsetTop, &OB = FBorderOffsetBottom, &OL = FBorderOffsetLeft,
                     &OR = FBorderOffsetRight;
  const int MT = W - BL - OT.P1() - OT.P3() - BR;
  const int MB = W - BL - OB.P1() - OB.P3() - BR;
  const int ML = H - BT - OL.P1() - OL.P3() - BB;
  const int MR = H - BT - OR.P1() - OR.P3() - BB;
  TOrbDIB32& b = FBuffer;
  // Top edge.
  b.CopyBlock(Rect(0, 0, BL, BT), skin, 0, 0);
  b.CopyBlock(Rect(BL, 0, OT.P1(), BT), skin, BL, 0);
  b.StretchBlock(Rect(BL + OT.P1(), 0, MT, BT), skin, Rect(BL + OT.P1(), 0, OT.P2(), BT));
  b.CopyBlock(Rect(W - BR - OT.P3(), 0, OT.P3(), BT), skin, BL + OT.P1() + OT.P2(), 0);
  b.CopyBlock(Rect(W - BR, 0, BR, BT), skin, BL + OT.P1() + OT.P2() + OT.P3(), 0);
  // Bottom edge.
  b.CopyBlock(Rect(0, H - BB, BL, BB), skin, 0, BT);
  b.CopyBlock(Rect(BL, H - BB, OB.P1(), BB), skin, BL, BT);
  b.StretchBlock(Rect(BL + OB.P1(), H - BB, MB, BB), skin, Rect(BL + OB.P1(), BT, OB.P2(), BB));
  b.CopyBlock(Rect(W - BR - OB.P3(), H - BB, OB.P3(), BB), skin, BL + OB.P1() + OB.P2(), BT);
  b.CopyBlock(Rect(W - BR, H - BB, BR, BB), skin, BL + OB.P1() + OB.P2() + OB.P3(), BT);
  // Left edge.
  b.CopyBlock(Rect(0, BT, BL, OL.P1()), skin, 0, BT + BB);
  b.StretchBlock(Rect(0, BT + OL.P1(), BL, ML), skin, Rect(0, BT + BB + OL.P1(), BL, OL.P2()));
  b.CopyBlock(Rect(0, H - BB - OL.P3(), BL, OL.P3()), skin, 0, BT + BB + OL.P1() + OL.P2());
  // Right edge.
  b.CopyBlock(Rect(W - BR, BT, BR, OR.P1()), skin, BL, BT + BB);
  b.StretchBlock(Rect(W - BR, BT + OR.P1(), BR, MR), skin,
                 Rect(BL, BT + BB + OR.P1(), BR, OR.P2()));
  b.CopyBlock(Rect(W - BR, H - BB - OR.P3(), BR, OR.P3()), skin, BL, BT + BB + OR.P1() + OR.P2());
}

void TOrbDIBFormSkin::WMLButtonDown(const TOrbMouseMessage& Message) {
  TOrbDIBSurface::WMLButtonDown(Message);
  if (!Window()) return;
  SizeStartCursor = Window()->Platform().CursorPos();
  SizeStartBounds = Window()->Bounds();
  SizeLastOrigin = {SizeStartBounds.Left, SizeStartBounds.Top};
  // The cursor is a sizing one exactly when the pointer is on a frame zone.
  if (Cursor() != TCursorShape::crDefault) FDragging = true;
}

void TOrbDIBFormSkin::WMLButtonUp(const TOrbMouseMessage& Message) {
  TOrbDIBSurface::WMLButtonUp(Message);
  FDragging = false;
}

void TOrbDIBFormSkin::WMMouseMove(const TOrbMouseMessage& Message) {
  TOrbDIBSurface::WMMouseMove(Message);
  if (FDragging)
    DragTo(Message.ScreenX, Message.ScreenY);
  else
    HitTest(Message.X, Message.Y);
}

void TOrbDIBFormSkin::HitTest(int x, int y) {
  const int W = Width(), H = Height();
  const int BL = FBorderSize.Left(), BT = FBorderSize.Top(), BR = FBorderSize.Right(),
            BB = FBorderSize.Bottom();
  std::uint8_t zone = 0;
  if (x < BL)
    zone = y < BT + FBorderOffsetLeft.P1() ? 5 : y >= H - (BB + FBorderOffsetLeft.P3()) ? 6 : 1;
  else if (x >= W - BR)
    zone = y < BT + FBorderOffsetRight.P1() ? 7 : y >= H - (BB + FBorderOffsetRight.P3()) ? 8 : 3;
  else if (y < BT)
    zone = x < BL + FBorderOffsetTop.P1() ? 5 : x >= W - (BR + FBorderOffsetTop.P3()) ? 7 : 2;
  else if (y >= H - BB)
    zone = x < BL + FBorderOffsetBottom.P1() ? 6 : x >= W - (BR + FBorderOffsetBottom.P3()) ? 8 : 4;
  if (zone == 0) {
    SetCursor(TCursorShape::crDefault);  // FHitZone keeps its last value
    return;
  }
  FHitZone = zone;
  SetCursor(ZoneCursor[zone]);
}

void TOrbDIBFormSkin::DragTo(int px, int py) {
  // The event's screen position is the pointer's position on the screen, also while the window
  // under it is moving.
  if (px == SizeLastPoint.X && py == SizeLastPoint.Y) return;
  SizeLastPoint = {px, py};
  const int dx = px - SizeStartCursor.X, dy = py - SizeStartCursor.Y;
  int L = SizeStartBounds.Left, T = SizeStartBounds.Top, W = SizeStartBounds.Width(),
      H = SizeStartBounds.Height();
  const int MinW = Window()->MinWidth(), MinH = Window()->MinHeight();
  DragEdge(ZoneEdges[FHitZone].X, dx, MinW, L, W);
  DragEdge(ZoneEdges[FHitZone].Y, dy, MinH, T, H);
  // Shape and position change in the order that never shows a shape smaller than the window's
  // visible part: growing outwards takes the new shape first.
  if (L > SizeLastOrigin.X || T > SizeLastOrigin.Y) {
    Window()->SetBounds(L, T, W, H);
    UpdateFormRegion(W + 1, H + 1);
  } else {
    UpdateFormRegion(W + 1, H + 1);
    Window()->SetBounds(L, T, W, H);
  }
  SizeLastOrigin = {L, T};
  Update();
}

void TOrbDIBFormSkin::UpdateFormRegion(int AWidth, int AHeight) {
  if (!OnGetFormRgn) return;
  std::optional<TRegion> rgn;
  OnGetFormRgn(this, rgn, AWidth, AHeight);
  if (rgn && Window()) Window()->SetRegion(*rgn);
}
