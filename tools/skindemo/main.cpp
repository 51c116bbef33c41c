// tav_skindemo: a skinned window with the reader's frame and buttons, on the real desktop.
//   tav_skindemo [skin.bmp]
// Without an argument it uses the generated artwork (gen/skin.bmp next to the build's bin folder)
// when it exists, else a synthetic skin. The caption moves the window, the frame resizes it, the
// caption buttons minimize, maximize/restore and close it; buttons show their hover and pressed
// frames and their hints.
#include <cstdio>
#include <filesystem>
#include <string>

#include "DemoWindow.h"
#include "platform/qt/QtPlatform.h"

namespace {

std::string DefaultSkin() {
  const std::filesystem::path p = std::filesystem::path(TAV_BIN_DIR) / ".." / "gen" / "skin.bmp";
  return std::filesystem::exists(p) ? p.string() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<TPlatform> platform = CreateQtPlatform(argc, argv);
  TOrbDIBCapsule capsule;
  const std::string skin = argc > 1 ? argv[1] : DefaultSkin();
  try {
    if (!skin.empty()) capsule.Image().LoadFromFile(skin);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tav_skindemo: %s: %s; using the synthetic skin\n", skin.c_str(),
                 e.what());
  }
  const bool loaded = !capsule.Image().Empty();
  if (!loaded) DrawDemoSkin(capsule.Image());
  std::fprintf(stderr, "tav_skindemo: skin %s\n", loaded ? skin.c_str() : "synthetic");

  TDemoWindow demo(capsule);
  TOrbFormHost host(demo.Surface);
  std::unique_ptr<TPlatformWindow> window = platform->CreateMainWindow(host);
  TPlatformWindow& win = *window;
  demo.Surface.SetWindow(&win);
  auto maximized = [&] { return win.State() == TWindowState::wsMaximized; };

  demo.Surface.OnResize = [&](TOrbBaseControl*) {
    demo.Layout(demo.Surface.Width(), demo.Surface.Height(), maximized());
    demo.Surface.UpdateFormRegion(demo.Surface.Width() + 1, demo.Surface.Height() + 1);
  };
  demo.Surface.OnGetFormRgn = [&](TOrbDIBFormSkin*, std::optional<TRegion>& R, int W, int H) {
    R = win.State() == TWindowState::wsNormal ? TRegion::RoundRect(0, 0, W, H, 16, 16)
                                              : TRegion::Rect(0, 0, W, H);
  };

  // The page area: two pages of grey bars where the text would be.
  demo.dibBookSheet.OnPaint = [&](TOrbBaseControl* Sender, TOrbDC*) {
    TOrbDIB32& b = demo.Surface.Buffer();
    const int L = Sender->Left(), T = Sender->Top(), W = Sender->Width(), H = Sender->Height();
    const int pageW = (W - 90) / 2;
    for (int page = 0; page < 2; ++page) {
      const int x0 = L + 30 + page * (pageW + 30);
      for (int y = T + 40, line = 0; y + 12 < T + H - 30; y += 28, ++line) {
        const int len = line % 7 == 6 ? pageW / 3 : pageW - (line * 37 % 23);
        b.FillBlock(x0, y, len, 12, RGBToPixel(0x505050));
      }
    }
    b.VertLine(L + W / 2, T + 10, H - 20, RGBToPixel(0xC8D8DC));
  };

  // Moving the window by its caption.
  bool dragging = false;
  TPoint dragPos;
  for (TOrbDIBControl* c : {static_cast<TOrbDIBControl*>(&demo.dibCaption),
                            static_cast<TOrbDIBControl*>(&demo.dibTopRight),
                            static_cast<TOrbDIBControl*>(&demo.dibLogo), &demo.dibTopLeft}) {
    c->OnMouseDown = [&](TOrbBaseControl*, TMouseButton B, TShiftState S, int, int) {
      if (B != TMouseButton::mbLeft || (S & ssDouble) || win.State() != TWindowState::wsNormal)
        return;
      dragging = true;
      dragPos = platform->CursorPos();
    };
    c->OnMouseMove = [&](TOrbBaseControl*, TShiftState, int, int) {
      if (!dragging) return;
      const TPoint p = platform->CursorPos();
      const TRect b = win.Bounds();
      win.SetBounds(b.Left + p.X - dragPos.X, b.Top + p.Y - dragPos.Y, b.Width(), b.Height());
      dragPos = p;
    };
    c->OnMouseUp = [&](TOrbBaseControl*, TMouseButton B, TShiftState, int, int) {
      if (B == TMouseButton::mbLeft) dragging = false;
    };
  }
  auto toggleMax = [&](TOrbBaseControl*) {
    win.SetState(maximized() ? TWindowState::wsNormal : TWindowState::wsMaximized);
    demo.Surface.UpdateFormRegion(win.ClientWidth() + 1, win.ClientHeight() + 1);
  };
  demo.dibMaximize.OnClick = toggleMax;
  demo.dibCaption.OnDblClick = toggleMax;
  demo.dibMinimize.OnClick = [&](TOrbBaseControl*) { platform->MinimizeApplication(); };
  demo.dibClose.OnClick = [&](TOrbBaseControl*) { win.Close(); };
  demo.dibExit.OnClick = demo.dibClose.OnClick;
  demo.dibView.OnClick = [&](TOrbBaseControl*) {
    platform->MessageBox("책 열기 단추를 눌렀습니다.", "타비넬");
  };

  win.SetTitle("타비넬");
  win.SetMinSize(600, 450);
  const TPoint screen = platform->ScreenSize();
  win.SetBounds((screen.X - 800) / 2, (screen.Y - 600) / 2, 800, 600);
  win.Show();
  return platform->Run();
}
