// Specimen sheet of the glyph engine: for each family a few lines of mixed text (Hangul, Hanja,
// symbols, ASCII, closing quotation marks) at 14, 16 and 19 points, black on the page colour and
// white on dark green, plus a 3x enlargement of a corner to judge the subpixel colour fringes.
//
//   glyph_specimen [out.png] [Tavinel.dat]
//     (default glyph_specimen.png; the enlargement goes to *_x3.png)
//
// With a resource container (given, or Tavinel.dat next to the executable) the glyph items are
// the real ones and the syllables are composed as in the reader. Without one the stand-in items
// are used, with every syllable of the text listed, so syllables come from the font route.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GlyphEngine.h"
#include "HanCode.h"
#include "OrbDIB32.h"
#include "OrbEncryptionFile.h"
#include "OrbPixel.h"
#include "SyntheticItem.h"
#include "TavPngIO.h"
#include "TovaBaseFont.h"
#include "TovaEncoding.h"
#include "TovaFont.h"
#include "TovaFontRenderer.h"

namespace {

const char* const Lines[] = {
    "\"가을 하늘\"은 높고, 들판의 벼는 누렇게 익었다.",
    "春夏秋冬 漢字 混用 ※ ① → 100% 'OK'! 똠방각하 뷁",
    "第一章 約束: 그는 ‘내일 보자’라고 말했다. [3/14] #7",
};
const char* const FamilyNames[] = {"", "바탕", "돋움", "굴림", "궁서"};

std::string ToCp949(const std::string& Utf8) {
  std::string out(Utf8.size(), '\0');  // the converter wants room for every input byte
  size_t size = 0;
  TUtf8ToCp949(false).Convert(reinterpret_cast<const uint8_t*>(Utf8.data()), Utf8.size(),
                              reinterpret_cast<uint8_t*>(out.data()), size, true);
  out.resize(size);
  return out;
}

// Draws one line character by character as the page does: every second double quotation mark
// and every second single one take their closing forms 128 and 129.
int DrawLine(TTovaFont& Font, TOrbDIB32& Dib, int X, int Y, const std::string& Text) {
  bool openDouble = false, openSingle = false;
  for (size_t k = 0; k < Text.size(); ++k) {
    uint8_t b = uint8_t(Text[k]);
    if (b >= 0x80 && k + 1 < Text.size()) {
      const uint16_t code = uint16_t(b << 8 | uint8_t(Text[k + 1]));
      Font.DrawWideChar(Dib, X, Y, code);
      X += Font.WideCharWidth(code);
      ++k;
      continue;
    }
    if (b == '"') b = (openDouble = !openDouble) ? 34 : 128;
    if (b == '\'') b = (openSingle = !openSingle) ? 39 : 129;
    if (b != 32) Font.DrawChar(Dib, X, Y, b);
    X += Font.CharWidths()[b];
  }
  return X;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "glyph_specimen.png";
  InitGlyphEngine();

  std::vector<std::string> lines;
  std::vector<uint16_t> listed;
  for (const char* l : Lines) lines.push_back(ToCp949(l));
  for (const char* l : FamilyNames) lines.push_back(ToCp949(l));
  for (const std::string& l : lines)
    for (size_t k = 0; k + 1 < l.size(); ++k)
      if (uint8_t(l[k]) >= 0x80) {
        const uint16_t code = uint16_t(uint8_t(l[k]) << 8 | uint8_t(l[k + 1]));
        if (CodeToJohab(code)) listed.push_back(code);
        ++k;
      }
  const std::string dat = argc > 2 ? argv[2] : TGlyphFaces::ExecutableDir() + "Tavinel.dat";
  TOrbEncryptionFile container;
  if (std::filesystem::exists(dat)) container.LoadFromFile(dat);
  if (container.Count() >= 4) {
    for (int k = 0; k < 4; ++k)
      BaseFonts(GlyphItemFamilies[k])
          .LoadGlyphData(container.Items(k)->Data(), size_t(container.Items(k)->Size()));
    std::printf("glyph items from %s\n", dat.c_str());
  } else {
    for (int family = 1; family <= 4; ++family) {
      const std::vector<uint8_t> item = BuildSyntheticItem(FontRenderer(), family, listed);
      BaseFonts(family).LoadGlyphData(item.data(), item.size());
    }
    std::printf("stand-in glyph items, syllables from the font\n");
  }

  const int columnWidth = 720, margin = 16;
  const int points[] = {14, 16, 19};
  int blockHeight = margin;
  for (int p : points) blockHeight += 3 * (int(p * 1.3333333 + 0.5) + 7) + 6;
  blockHeight += 30;
  TOrbDIB32 dib;
  dib.SetSize(2 * columnWidth, 4 * blockHeight);
  const TColor page = 0xE9FDFF, green = 0x004E00;  // (255, 253, 233) and (0, 78, 0) as 0x00BBGGRR
  dib.FillBlock(0, 0, columnWidth, dib.Height(), RGBToPixel(page));
  dib.FillBlock(columnWidth, 0, columnWidth, dib.Height(), RGBToPixel(green));

  TTovaFont font;
  for (int family = 1; family <= 4; ++family) {
    font.SetFamily(uint8_t(family));
    for (int column = 0; column < 2; ++column) {
      font.SetColor(column == 0 ? 0x000000 : 0xFFFFFF);
      int y = (family - 1) * blockHeight + margin;
      const int x = column * columnWidth + margin;
      font.SetSize(12);
      DrawLine(font, dib, x, y,
               lines[3 + family] + " (" +
                   FontRenderer().Faces().PrimaryFile(family).substr(
                       FontRenderer().Faces().PrimaryFile(family).rfind('/') + 1) +
                   ")");
      y += 24;
      for (int p : points) {
        font.SetSize(p);
        for (int l = 0; l < 3; ++l) {
          DrawLine(font, dib, x, y, lines[l]);
          y += font.PixelSize() + 7;
        }
        y += 6;
      }
    }
  }
  WritePng(out, dib);

  // 3x enlargement of the first family's 14- and 16-point lines in both colour schemes.
  const int cropW = 300, cropH = 150;
  TOrbDIB32 zoom;
  zoom.SetSize(2 * cropW * 3, cropH * 3);
  for (int column = 0; column < 2; ++column)
    for (int y = 0; y < cropH * 3; ++y)
      for (int x = 0; x < cropW * 3; ++x)
        zoom.Bits()[y * zoom.Width() + column * cropW * 3 + x] =
            dib.Bits()[(margin + 20 + y / 3) * dib.Width() + column * columnWidth + margin + x / 3];
  const std::string zoomOut = out.substr(0, out.rfind('.')) + "_x3.png";
  WritePng(zoomOut, zoom);
  std::printf("wrote %s and %s\n", out.c_str(), zoomOut.c_str());
  DoneGlyphEngine();
  return 0;
}
