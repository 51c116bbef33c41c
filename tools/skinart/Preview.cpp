/*
 * Builds review images of the skin. Layout turns a TWindowMock into placed pieces in painting
 * order, using SkinLayout's Place rule. TCanvas copies raw pixels from the skin into a
 * destination, repeating the middles of stretch pieces and cutting the frame ring from the edge
 * strips. AssembleWindow paints the ring, pieces, overdraws and digits, then draws the pages and
 * title with cairo and masks what lies outside the outline. CheckSeams reuses Layout and TCanvas
 * to compare button edges with a base drawn without buttons. The skin is flushed before its pixels
 * are read, and destinations are marked dirty before cairo draws on them again.
 */
#include "Preview.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "SkinArt.h"
#include "skin/SkinLayout.h"

using namespace SkinLayout;

namespace {

// Fills every pixel outside the rounded outline of a normal (not maximized) window.
constexpr TRgb kDesktop{88, 98, 110};

// One piece at its window position. Frames lie side by side in the skin, each Piece->W wide, so
// frame f is read from x = SrcX + f * W.
struct TPlaced {
  const TSkinPiece* Piece;
  int X, Y, W, H;
  int Frame;        // frame copied
  int SrcX;         // frame 0's x in the skin (the maximize button switches rows)
  bool Button;      // sits on other pieces; its edges must match them
  int CheckFrames;  // how many leading frames must match what lies under them
};

// Every piece of the main window in painting order, as the reader places it.
std::vector<TPlaced> Layout(const TWindowMock& m) {
  const int W = m.W, H = m.H;
  const bool mx = m.Maximized;
  // The ring is kBorder wide in a normal window and 0 when maximized; Place uses it to move the
  // pieces in or out.
  const int ring = mx ? 0 : kBorder;
  const bool twoPage = true;
  // Index of the left page of the last spread, PageCount - 1 rounded down to even: 120 pages give
  // 119 / 2 * 2 = 118, and 1 or 2 pages give 0.
  const int lastView = ((m.PageCount - 1) / 2) * 2;
  std::vector<TPlaced> v;
  auto add = [&](const TPlacement& p, int frame = 0, bool button = false, int check = 0) {
    const TPieceBounds r = Place(p, W, H, ring);
    v.push_back({p.Piece, r.X, r.Y, r.W, r.H, frame, p.Piece->X, button, check});
  };
  // Tool buttons copy frame 3 when disabled and check all four frames against what lies under
  // them.
  auto tool = [&](const TPlacement& p, bool enabled) { add(p, enabled ? 0 : 3, true, 4); };
  add(kTopLeftAt);
  add(kTopRightAt);
  add(kBottomRightAt);
  add(kBottomLeftAt);
  add(kCaptionAt);
  add(kRightBorderAt);
  add(kBottomBorderAt);
  add(kLeftBorderAt);
  add(kLogoAt, 0, true, 2);
  tool(kViewAt, true);
  tool(kBookListAt, false);
  tool(kSearchAt, false);
  add(kMinimizeAt, 0, true, 1);
  add(kMaximizeAt, 0, true, 1);
  // A maximized window copies this button from kRestore's x instead.
  if (mx) v.back().SrcX = kRestore.X;
  add(kCloseAt, 0, true, 1);
  tool(kOptionAt, false);
  tool(kWebAt, true);
  tool(kHelpAt, true);
  tool(kExitAt, true);
  // Previous is disabled on the first spread and next on the last: with the mock's defaults (page
  // 12 of 120, last spread 118) both are enabled.
  tool(kPrevPageAt, m.CurrentPage != 0);
  tool(kNextPageAt, m.CurrentPage != lastView);
  tool(kOnePageAt, twoPage);
  tool(kTwoPageAt, !twoPage);
  tool(kMarkPenAt, false);
  tool(kTagAt, false);
  // Larger text stops at 19 points and smaller text at 14.
  tool(kLargeAt, m.FontSize != 19);
  tool(kSmallAt, m.FontSize != 14);
  // The marker sits on the bottom border's track, as far along as the page shown.
  const TPieceBounds track = Place(kBottomBorderAt, W, H, ring);
  add(kProgressAt, 0, true, 0);
  // With PageCount 2 or less, lastView is 0, so the marker stays at the track's start and no
  // division by zero occurs. With the defaults it moves 12 / 118 of the free track length.
  if (2 < m.PageCount)
    v.back().X = track.X + (track.W - kProgress.W) * m.CurrentPage / lastView;
  else
    v.back().X = track.X;
  return v;
}

// Wraps the destination and the skin as pixel views. Every copy goes from the skin into the
// destination.
class TCanvas {
 public:
  TCanvas(cairo_surface_t* dst, cairo_surface_t* skin) : FDst(dst), FSkin(skin) {}
  TPixels& Dst() { return FDst; }

  // Pixels falling outside the destination are skipped, so a piece may overhang the window edge.
  void CopyBlock(int dx, int dy, int w, int h, int sx, int sy) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (dx + i >= 0 && dy + j >= 0 && dx + i < FDst.Width() && dy + j < FDst.Height())
          FDst.SetRaw(dx + i, dy + j, FSkin.Raw(sx + i, sy + j));
  }

  // A horizontal or vertical stretch piece: head, middle repeated, tail.
  void Stretch(const TPlaced& p) {
    const TSkinPiece& s = *p.Piece;
    const bool horizontal = s.Stretch == TStretchKind::Horizontal;
    const int len = horizontal ? p.W : p.H;
    // Head, repeated middle, then tail. With P1 = 3, P2 = 1, P3 = 4 and len = 10, k 0..2 read
    // 0..2, k 3..5 all read 3, and k 6..9 read 4..7. When len is shorter than P1 + P3, the head
    // wins because it is tested first.
    for (int k = 0; k < len; ++k) {
      int src;
      if (k < s.P1)
        src = k;
      else if (k >= len - s.P3)
        src = s.P1 + s.P2 + (k - (len - s.P3));
      else
        src = s.P1 + (k - s.P1) % s.P2;
      if (horizontal)
        CopyBlock(p.X + k, p.Y, 1, p.H, s.X + src, s.Y);
      else
        CopyBlock(p.X, p.Y + k, p.W, 1, s.X, s.Y + src);
    }
  }

  // Fixed pieces copy the chosen frame whole. Stretch pieces ignore Frame and SrcX.
  void Place(const TPlaced& p) {
    if (p.Piece->Stretch != TStretchKind::None)
      Stretch(p);
    else
      CopyBlock(p.X, p.Y, p.W, p.H, p.SrcX + p.Frame * p.Piece->W, p.Piece->Y);
  }

  // The ring of the normal window, cut from the four edge strips.
  void Ring(int W, int H) {
    // Each edge strip holds, in order, a corner B long, a head of P1, one repeated pixel, a tail
    // of P3 and a second corner. The top strip is row 0, the bottom strip row B, and the left and
    // right strips are columns 0 and B starting at row 2B. The side strips skip the corners, which
    // the top and bottom strips already cover.
    const int B = kBorder, P1 = kEdgeHead, P3 = kEdgeTail;
    CopyBlock(0, 0, B, B, 0, 0);
    CopyBlock(B, 0, P1, B, B, 0);
    for (int x = B + P1; x < W - B - P3; ++x) CopyBlock(x, 0, 1, B, B + P1, 0);
    CopyBlock(W - B - P3, 0, P3, B, B + P1 + 1, 0);
    CopyBlock(W - B, 0, B, B, B + P1 + 1 + P3, 0);
    CopyBlock(0, H - B, B, B, 0, B);
    CopyBlock(B, H - B, P1, B, B, B);
    for (int x = B + P1; x < W - B - P3; ++x) CopyBlock(x, H - B, 1, B, B + P1, B);
    CopyBlock(W - B - P3, H - B, P3, B, B + P1 + 1, B);
    CopyBlock(W - B, H - B, B, B, B + P1 + 1 + P3, B);
    CopyBlock(0, B, B, P1, 0, 2 * B);
    for (int y = B + P1; y < H - B - P3; ++y) CopyBlock(0, y, B, 1, 0, 2 * B + P1);
    CopyBlock(0, H - B - P3, B, P3, 0, 2 * B + P1 + 1);
    CopyBlock(W - B, B, B, P1, B, 2 * B);
    for (int y = B + P1; y < H - B - P3; ++y) CopyBlock(W - B, y, B, 1, B, 2 * B + P1);
    CopyBlock(W - B, H - B - P3, B, P3, B, 2 * B + P1 + 1);
  }

  void HorzLine(int x, int y, int len, TRgb c) {
    for (int i = 0; i < len; ++i) FDst.Set(x + i, y, c);
  }
  void VertLine(int x, int y, int len, TRgb c) {
    for (int i = 0; i < len; ++i) FDst.Set(x, y + i, c);
  }

 private:
  TPixels FDst;
  TPixels FSkin;
};

// Matches by position in the skin, not by address. Returns nullptr when the piece is not in the
// layout.
const TPlaced* Find(const std::vector<TPlaced>& v, const TSkinPiece& p) {
  for (const TPlaced& q : v)
    if (q.Piece->X == p.X && q.Piece->Y == p.Y) return &q;
  return nullptr;
}

// The digit cells 0 to 9 stand side by side in the skin, so "120" copies the cells at set.X + W, +
// 2W and + 0. Every character must be a digit.
void DrawDigits(TCanvas& c, const std::string& digits, const TSkinPiece& set, int x, int y) {
  for (char ch : digits) {
    c.CopyBlock(x, y, set.W, set.H, set.X + set.W * (ch - '0'), set.Y);
    x += set.W;
  }
}

// A sample of the page text, written for these previews.
const char* const kSample =
    "봄비가 그친 아침, 창가에 앉아 오래 덮어 두었던 책을 다시 펼쳤다. 종이는 조금 누렇게 바랬지만 "
    "글자들은 여전히 또렷했다. 첫 장을 넘기자 지난해 적어 둔 짧은 메모가 눈에 들어왔다. 그때의 "
    "나는 "
    "무엇을 기다리고 있었을까. 마당의 목련이 하얗게 피어 있었고, 바람은 아직 찼다. 나는 차를 한 잔 "
    "더 따르고 천천히 다음 쪽으로 넘어갔다. 이야기는 작은 기차역에서 시작되었다. 마지막 열차를 "
    "놓친 "
    "한 사람이 대합실 의자에 앉아 가방 속의 편지를 꺼내 읽는다. 편지에는 날짜도 이름도 없었지만, "
    "그는 누가 썼는지 단번에 알아보았다. 창밖으로 눈발이 날리기 시작했고, 역무원은 난로에 장작을 "
    "하나 더 넣었다. 밤은 길었고, 읽을 것은 아직 많이 남아 있었다.";

// Greedy word wrap at spaces.
std::vector<std::string> Wrap(cairo_t* cr, const std::string& text, double width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  // A line is only broken when it already holds a word, so a single word wider than the page stays
  // whole on its own line.
  while (at < text.size()) {
    size_t sp = text.find(' ', at);
    if (sp == std::string::npos) sp = text.size();
    const std::string word = text.substr(at, sp - at);
    const std::string tryLine = line.empty() ? word : line + " " + word;
    if (!line.empty() && TextWidth(cr, tryLine.c_str()) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = tryLine;
    }
    at = sp + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void DrawPages(cairo_surface_t* dst, int x, int y, int w, int h, const TWindowMock& m) {
  cairo_t* cr = cairo_create(dst);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // The fold between the two pages.
  const double mid = x + w / 2.0;
  // A 28-pixel band at the fold. It is transparent at both sides and reaches the page colour
  // darkened 8% at the centre.
  cairo_pattern_t* fold = cairo_pattern_create_linear(mid - 14, 0, mid + 14, 0);
  const TRgb dark = Mix(m.Page, TRgb{0, 0, 0}, 0.08);
  cairo_pattern_add_color_stop_rgba(fold, 0, dark.R / 255.0, dark.G / 255.0, dark.B / 255.0, 0);
  cairo_pattern_add_color_stop_rgba(fold, 0.5, dark.R / 255.0, dark.G / 255.0, dark.B / 255.0, 1);
  cairo_pattern_add_color_stop_rgba(fold, 1, dark.R / 255.0, dark.G / 255.0, dark.B / 255.0, 0);
  cairo_set_source(cr, fold);
  cairo_rectangle(cr, mid - 14, y, 28, h);
  cairo_fill(cr);
  cairo_pattern_destroy(fold);
  if (m.SampleText) {
    // Points to pixels at 4/3: 19 points gives 25.33 pixels and a line step of round(40.53) = 41.
    const double size = m.FontSize * 1.3333333;
    UseFont(cr, FindFontFace("UnBatang"), size);
    SetSource(cr, m.Text);
    const double lineStep = std::round(size * 1.6);
    const double margin = 22;
    const double pageW = w / 2.0 - 2 * margin;
    // The sample is doubled so there is enough text for both pages.
    const std::vector<std::string> lines = Wrap(cr, std::string(kSample) + " " + kSample, pageW);
    // The default 600x450 window has a page area 395 high: (395 - 44) / 41 gives 8 lines per page.
    const int perPage = static_cast<int>((h - 2 * margin) / lineStep);
    size_t k = 0;
    for (int page = 0; page < 2 && k < lines.size(); ++page) {
      const double left = x + margin + page * w / 2.0;
      for (int i = 0; i < perPage && k < lines.size(); ++i, ++k) {
        // The baseline lies one font size below the margin. Both coordinates are rounded to whole
        // pixels.
        cairo_move_to(cr, std::round(left), std::round(y + margin + size + i * lineStep));
        cairo_show_text(cr, lines[k].c_str());
      }
    }
  }
  cairo_destroy(cr);
}

}  // namespace

cairo_surface_t* AssembleWindow(cairo_surface_t* skin, const TWindowMock& m) {
  cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_RGB24, m.W, m.H);
  cairo_surface_flush(skin);
  const std::vector<TPlaced> pieces = Layout(m);
  {
    TCanvas c(dst, skin);
    c.Dst().Fill(0, 0, m.W, m.H, m.Page);  // the surface's colour is the page colour
    // A maximized window has no ring, so its pieces sit at the window's edges.
    if (!m.Maximized) c.Ring(m.W, m.H);
    for (const TPlaced& p : pieces) {
      c.Place(p);
      // The overdraws the frame pieces do after their skin.
      if (p.Piece == &kCaption) c.HorzLine(p.X + 2, p.Y + p.H - 1, p.W - 4, m.Page);
      if (p.Piece == &kBottomBorder) c.HorzLine(p.X + 2, p.Y, p.W - 4, m.Page);
      if (p.Piece == &kLeftBorder) c.VertLine(p.X + p.W - 1, p.Y + 2, p.H - 4, m.Page);
      if (p.Piece == &kRightBorder) c.VertLine(p.X, p.Y + 2, p.H - 4, m.Page);
      if (p.Piece == &kBottomRight) {
        const std::string s = std::to_string(m.PageCount);
        // The count is centred in a 53-pixel field that starts 9 pixels in, with cells 10 wide:
        // "120" gives (53 - 30) / 2 = 11, so the digits start at p.X + 20.
        DrawDigits(c, s, kCountDigits, p.X + 9 + (53 - 10 * static_cast<int>(s.size())) / 2,
                   p.Y + 5);
      }
      if (p.Piece == &kProgress) {
        const std::string s = std::to_string(m.CurrentPage + 1);
        // Marker digits are 8 wide and centred on the marker's own width.
        DrawDigits(c, s, kMarkerDigits, p.X + (p.W - 8 * static_cast<int>(s.size())) / 2, p.Y + 3);
      }
    }
    // The pixels were written directly, so the surface is marked dirty before cairo draws on it.
    c.Dst().MarkDirty();
  }
  // The page area and the caption's title (drawn with cairo here; the reader uses its own fonts).
  const int o = m.Maximized ? 6 : 0;
  DrawPages(dst, 10 - o, 30 - o, m.W - 81 + 2 * o, m.H - 55 + 2 * o, m);
  if (!m.Title.empty()) {
    // Layout always adds the caption, so Find returns it here.
    const TPlaced* cap = Find(pieces, kCaption);
    cairo_t* cr = cairo_create(dst);
    cairo_rectangle(cr, cap->X, cap->Y, cap->W, cap->H);
    cairo_clip(cr);
    UseFont(cr, FindFontFace("UnGungseo"), 16);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double base = std::round(fe.ascent);
    // A white copy one pixel down and right, under the black title, gives it a light edge.
    SetSource(cr, TRgb{255, 255, 255});
    cairo_move_to(cr, cap->X + 83, cap->Y + 3 + base);
    cairo_show_text(cr, m.Title.c_str());
    SetSource(cr, TRgb{0, 0, 0});
    cairo_move_to(cr, cap->X + 82, cap->Y + 2 + base);
    cairo_show_text(cr, m.Title.c_str());
    cairo_destroy(cr);
  }
  if (!m.Maximized) {
    // Cairo has just drawn text, so the surface is flushed before its pixels are rewritten.
    TPixels px(dst);
    px.Flush();
    for (int y = 0; y < m.H; ++y)
      for (int x = 0; x < m.W; ++x)
        if (!InsideOutline(x, y, m.W, m.H)) px.Set(x, y, kDesktop);
    px.MarkDirty();
  }
  return dst;
}

// Five window cases: normal at even and odd sizes and at a large size, and maximized at two sizes.
std::vector<std::string> CheckSeams(cairo_surface_t* skin) {
  std::vector<std::string> problems;
  cairo_surface_flush(skin);
  TPixels sk(skin);
  const struct {
    int W, H;
    bool Max;
  } cases[] = {{600, 450, false},
               {601, 451, false},
               {1280, 800, false},
               {600, 450, true},
               {1024, 768, true}};
  for (const auto& k : cases) {
    TWindowMock m;
    m.W = k.W;
    m.H = k.H;
    m.Maximized = k.Max;
    // The mock's defaults decide which buttons are enabled, but every checked frame is compared
    // whatever the state.
    std::vector<TPlaced> all = Layout(m);
    // What lies under the buttons: the ring and the frame pieces alone.
    cairo_surface_t* base = cairo_image_surface_create(CAIRO_FORMAT_RGB24, m.W, m.H);
    {
      TCanvas c(base, skin);
      c.Dst().Fill(0, 0, m.W, m.H, m.Page);
      if (!m.Maximized) c.Ring(m.W, m.H);
      for (const TPlaced& p : all)
        if (!p.Button) c.Place(p);
    }
    TPixels under(base);
    char where[64];
    std::snprintf(where, sizeof where, " in a %s %dx%d window", k.Max ? "maximized" : "normal", k.W,
                  k.H);
    for (const TPlaced& p : all) {
      if (!p.Button) continue;
      // The marker is checked in frame 0 only, and only at its four corner pixels. Every other
      // button is checked along its whole border.
      const int frames = p.Piece == &kProgress ? 1 : p.CheckFrames;
      for (int f = 0; f < frames; ++f) {
        int bad = 0;
        for (int j = 0; j < p.H; ++j)
          for (int i = 0; i < p.W; ++i) {
            const bool edge = i == 0 || j == 0 || i == p.W - 1 || j == p.H - 1;
            const bool corner = (i == 0 || i == p.W - 1) && (j == 0 || j == p.H - 1);
            if (p.Piece == &kProgress ? !corner : !edge) continue;
            // Compares frame f's pixel in the skin with the base pixel at the place the button
            // covers.
            if (sk.Raw(p.SrcX + f * p.Piece->W + i, p.Piece->Y + j) != under.Raw(p.X + i, p.Y + j))
              ++bad;
          }
        if (bad)
          problems.push_back(std::string(p.Piece->Name) + " frame " + std::to_string(f) + ": " +
                             std::to_string(bad) + " edge pixels differ from the strip under it" +
                             where);
      }
    }
    cairo_surface_destroy(base);
  }
  // Digits: the cell's edge must match the marker and the bottom-right piece at every place the
  // reader may put them. n cells of Cell stand Step apart from X, Y on.
  auto digitEdges = [&](const TSkinPiece& Cell, int n, int X, int Y, int Step,
                        const std::string& What) {
    for (int d = 0; d < n; ++d)
      for (int j = 0; j < Cell.H; ++j)
        for (int i = 0; i < Cell.W; ++i) {
          if (i != 0 && j != 0 && i != Cell.W - 1 && j != Cell.H - 1) continue;
          if (sk.Raw(Cell.X + i, Cell.Y + j) != sk.Raw(X + Step * d + i, Y + j))
            problems.push_back(What + " at " + std::to_string(n) + " digits");
        }
  };
  for (int n = 1; n <= 5; ++n) {
    // Marker cells are 8 apart, centred as in AssembleWindow: 3 digits start at (W - 24) / 2.
    digitEdges(kMarkerDigits, n, kProgress.X + (kProgress.W - 8 * n) / 2, kProgress.Y + 3, 8,
               "marker digit cell differs from the marker");
    digitEdges(kCountDigits, n, kBottomRight.X + 9 + (53 - 10 * n) / 2, kBottomRight.Y + 5, 10,
               "page-count digit cell differs from the bottom-right piece");
  }
  return problems;
}

cairo_surface_t* ContactSheet(cairo_surface_t* skin) {
  constexpr int kScale = 3, kMargin = 24, kLegend = 360;
  // The skin is shown at 3x, framed by 24-pixel margins, with a 360-pixel legend column on its
  // right.
  const int sw = kWidth * kScale, sh = kHeight * kScale;
  const int W = kMargin * 2 + sw + kLegend, H = kMargin * 2 + sh;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
  cairo_t* cr = cairo_create(out);
  SetSource(cr, TRgb{250, 250, 250});
  cairo_paint(cr);
  // The skin, enlarged without smoothing.
  cairo_save(cr);
  cairo_translate(cr, kMargin, kMargin);
  cairo_scale(cr, kScale, kScale);
  cairo_set_source_surface(cr, skin, 0, 0);
  // Nearest-neighbour filtering keeps each skin pixel a sharp 3x3 block.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);

  cairo_font_face_t* face = FindFontFace("NanumGothic", "Bold");
  const TRgb colours[3] = {{220, 20, 120}, {0, 130, 200}, {230, 120, 0}};
  for (std::size_t i = 0; i < kPieceCount; ++i) {
    const TSkinPiece& p = kPieces[i];
    // The colours cycle through three, so neighbouring pieces differ.
    const TRgb c = colours[i % 3];
    const double x = kMargin + p.X * kScale, y = kMargin + p.Y * kScale;
    cairo_set_line_width(cr, 1.0);
    SetSource(cr, c);
    for (int f = 0; f < p.Frames; ++f) {
      // The half-pixel offset and the 1-pixel shrink keep each 1-pixel outline on pixel centres,
      // inside its frame.
      cairo_rectangle(cr, x + f * p.W * kScale + 0.5, y + 0.5, p.W * kScale - 1, p.H * kScale - 1);
      cairo_stroke(cr);
    }
    // Stretch pieces: mark the repeated middle.
    if (p.Stretch != TStretchKind::None) {
      SetSource(cr, c, 0.9);
      const double dashes[] = {2, 2};
      cairo_set_dash(cr, dashes, 2, 0);
      if (p.Stretch == TStretchKind::Horizontal)
        for (int e : {p.P1, p.P1 + p.P2}) {
          cairo_move_to(cr, x + e * kScale + 0.5, y);
          cairo_line_to(cr, x + e * kScale + 0.5, y + p.H * kScale);
        }
      else
        for (int e : {p.P1, p.P1 + p.P2}) {
          cairo_move_to(cr, x, y + e * kScale + 0.5);
          cairo_line_to(cr, x + p.W * kScale, y + e * kScale + 0.5);
        }
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
    }
    // Number tag at the top-left corner.
    const std::string tag = std::to_string(i + 1);
    UseFont(cr, face, 10);
    const double tw = TextWidth(cr, tag.c_str());
    SetSource(cr, c);
    cairo_rectangle(cr, x, y, tw + 4, 12);
    cairo_fill(cr);
    SetSource(cr, TRgb{255, 255, 255});
    cairo_move_to(cr, x + 2, y + 10);
    cairo_show_text(cr, tag.c_str());
    // Legend line.
    char line[160];
    const char* stretch = p.Stretch == TStretchKind::Horizontal ? " H"
                          : p.Stretch == TStretchKind::Vertical ? " V"
                                                                : "";
    // Stretch pieces list head, middle and tail lengths. Other pieces list their frame count.
    if (p.Stretch != TStretchKind::None)
      std::snprintf(line, sizeof line, "%2zu  %s  %d,%d  %dx%d%s %d/%d/%d", i + 1, p.Name, p.X, p.Y,
                    p.W, p.H, stretch, p.P1, p.P2, p.P3);
    else
      std::snprintf(line, sizeof line, "%2zu  %s  %d,%d  %dx%d  x%d", i + 1, p.Name, p.X, p.Y, p.W,
                    p.H, p.Frames);
    UseFont(cr, face, 13);
    SetSource(cr, c);
    cairo_move_to(cr, kMargin * 2 + sw, kMargin + 14 + 20 * i);
    cairo_show_text(cr, line);
  }
  UseFont(cr, face, 12);
  SetSource(cr, TRgb{60, 60, 60});
  const char* notes[] = {"buttons: rest, hover, pressed, disabled",
                         "caption buttons: rest, hover, pressed", "logo: enabled, disabled",
                         "dashes: the repeated one-pixel middle", "skin shown at 3x"};
  for (int i = 0; i < 5; ++i) {
    // The notes start one row below the last legend line, 18 pixels apart.
    cairo_move_to(cr, kMargin * 2 + sw, kMargin + 20 * (kPieceCount + 1) + 18 * i);
    cairo_show_text(cr, notes[i]);
  }
  cairo_destroy(cr);
  return out;
}
