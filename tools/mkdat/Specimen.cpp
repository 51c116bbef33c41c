/*
 * Draws one specimen sheet per family. ShownSyllables orders the syllables, and each family's
 * glyph item is loaded into the glyph engine's store. Every syllable the item does not list is
 * drawn twice at two sizes: by the font object, and a line below by the store's DrawGdiGlyph. The
 * page is then written as a PNG along with an enlarged crop of it. InitGlyphEngine has to run
 * before any BaseFonts call, and DoneGlyphEngine runs after the last family.
 */
#include "Specimen.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <vector>

#include "FrequentSyllables.h"
#include "GlyphEngine.h"
#include "InputFile.h"
#include "OrbDIB32.h"
#include "OrbEncryptionFile.h"
#include "Quality.h"
#include "Syllables.h"
#include "TavPngIO.h"
#include "TovaBaseFont.h"
#include "TovaFont.h"

namespace {

constexpr int kShown = 320;
constexpr int kPerLine = 40;
constexpr uint32_t kPage = 0xF3ECDC;  // warm paper
constexpr uint32_t kRule = 0xD8CDB4;

// The text is read as CP949: a byte below 0x80 stands alone, and any other byte starts a two-byte
// code whose trail byte is skipped. Because the pairs hold the negated count, codes sort by count
// with the most frequent first and ties broken by code. The frequent syllables and then the rest
// of KS X 1001 follow, with each code appearing once.
std::vector<uint16_t> ShownSyllables(const std::string& textPath) {
  std::vector<uint16_t> codes;
  if (!textPath.empty()) {
    const std::vector<uint8_t> text = ReadWholeFile(textPath).Bytes;
    std::map<uint16_t, int> count;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] < 0x80) continue;
      uint16_t code = uint16_t(text[i] << 8 | text[i + 1]);
      ++i;
      if (!TTovaFont::IsFontRouted(code) && code >= 0x8141) ++count[code];
    }
    std::vector<std::pair<int, uint16_t>> order;
    for (auto [code, n] : count) order.push_back({-n, code});
    std::sort(order.begin(), order.end());
    for (auto [n, code] : order) codes.push_back(code);
  }
  for (int s : FrequentSyllables()) {
    const uint16_t code = Syllables().Code[s];
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  // Then the rest of KS X 1001, so that there are always enough composed ones to show.
  for (int s = 0; s < kSyllables; ++s)
    if (Syllables().IsKS[s] &&
        std::find(codes.begin(), codes.end(), Syllables().Code[s]) == codes.end())
      codes.push_back(Syllables().Code[s]);
  return codes;
}

// Nearest-neighbour enlargement of the top-left Columns x Rows pixels of an image.
void WriteEnlarged(const std::string& path, const TOrbDIB32& dib, int columns, int rows,
                   int factor) {
  TOrbDIB32 big;
  big.SetSize(columns * factor, rows * factor);
  for (int y = 0; y < rows * factor; ++y)
    for (int x = 0; x < columns * factor; ++x)
      big.Bits()[y * big.Width() + x] = dib.Bits()[(y / factor) * dib.Width() + x / factor];
  WritePng(path, big);
}

}  // namespace

void WriteSpecimenSheet(const std::string& Prefix, const std::string& DatPath,
                        const std::string& ConfPath, const std::string& TextPath) {
  TOrbEncryptionFile container;
  container.LoadFromFile(DatPath);
  if (container.Count() < 4) throw std::runtime_error(DatPath + ": not a usable container");
  InitGlyphEngine(ConfPath);
  const std::vector<uint16_t> frequent = ShownSyllables(TextPath);
  // With 320 syllables at 40 per line, this gives 8 line pairs per size.
  const int lines = (kShown + kPerLine - 1) / kPerLine;
  const int sizes[2] = {19, 14};  // points: 25 and 19 pixels
  for (int family = 1; family <= 4; ++family) {
    const TOrbMemFile* item = container.Items(kFamilyItem[family]);
    TTovaBaseFont& store = BaseFonts(family);
    store.LoadGlyphData(item->Data(), size_t(item->Size()));
    // The frequent syllables this family composes (the listed ones it draws from the font).
    std::vector<uint16_t> codes;
    for (uint16_t code : frequent)
      if (!store.IsListed(code) && codes.size() < size_t(kShown)) codes.push_back(code);
    TTovaFont font;
    font.SetFamily(uint8_t(family));
    font.SetColor(0);
    const int margin = 12;
    int height = margin;
    for (int points : sizes)
      height += lines * (2 * (points * 4 / 3 + 2) + 8) + 16 + 2 * (points * 4 / 3 + 4) + 4;
    TOrbDIB32 dib;
    dib.SetSize(2 * margin + kPerLine * 26, height);
    dib.FillBlock(0, 0, dib.Width(), dib.Height(), kPage);
    int y = margin;
    for (int points : sizes) {
      font.SetSize(points);
      const int px = font.PixelSize();
      // The single-byte glyphs of the item, with the closing quotation marks (128, 129) at the end.
      for (int first : {33, 81}) {
        int x = margin;
        for (int c = first; c <= (first == 33 ? 80 : 129); ++c) {
          font.DrawChar(dib, x, y, uint8_t(c));
          // Each glyph advances by its own width plus the width of the space, glyph 32.
          x += font.CharWidths()[c] + font.CharWidths()[32];
        }
        y += px + 4;
      }
      y += 4;
      for (int line = 0; line < lines; ++line) {
        int x = margin;
        for (int k = line * kPerLine; k < std::min<int>(int(codes.size()), (line + 1) * kPerLine);
             ++k) {
          const uint16_t code = codes[k];
          const int width = font.WideCharWidth(code);
          // Upper line: composed. Lower line: straight from the font.
          font.DrawWideChar(dib, x, y, code);
          TGlyphDest dest{dib.Bits(), dib.Width(), dib.Height(), x, y + px + 2};
          store.DrawGdiGlyph(dest, font.Pixel(), px, width, code);
          // The advance is never less than the pixel size, even where the font reports a narrower
          // width.
          x += std::max(width, px);
        }
        y += 2 * (px + 2) + 8;
        // The rule falls 5 pixels below the lower line of the pair and 5 above the next pair.
        dib.FillBlock(margin, y - 5, dib.Width() - 2 * margin, 1, kRule);
      }
      y += 16;
    }
    WritePng(Prefix + "-" + std::to_string(family) + ".png", dib);
    // The crop is 412 x 260 pixels before enlargement. It takes the margin, the two single-byte
    // lines and the first three line pairs at 25 pixels, and about 16 syllables across.
    WriteEnlarged(Prefix + "-" + std::to_string(family) + "-zoom.png", dib, margin + 16 * 25,
                  margin + 4 * (2 * (25 + 2) + 8), 3);
  }
  DoneGlyphEngine();
}
