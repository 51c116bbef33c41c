// Prints the syllable numbers (Unicode code point - 0xAC00) of the 2,350 Hangul syllables of the
// KS X 1001 block (leads 0xB0 ... 0xC8, trails 0xA1 ... 0xFE) in code order, as asked of iconv.
// Its output is the list in src/glyph/HanCode.cpp; run it again only to check that list.
#include <iconv.h>

#include <cstdint>
#include <cstdio>

int main() {
  iconv_t cd = iconv_open("UTF-32LE", "CP949");
  if (cd == (iconv_t)-1) {
    std::perror("iconv_open");
    return 1;
  }
  int count = 0;
  for (int lead = 0xB0; lead <= 0xC8; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      char in[2] = {char(lead), char(trail)};
      uint32_t out = 0;
      char* inp = in;
      char* outp = reinterpret_cast<char*>(&out);
      size_t inLeft = 2, outLeft = 4;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == (size_t)-1 || out < 0xAC00 || out > 0xD7A3) {
        std::fprintf(stderr, "no syllable for %02X%02X\n", lead, trail);
        return 1;
      }
      std::printf("%d,%s", int(out - 0xAC00), (++count % 16) ? " " : "\n");
    }
  }
  std::printf("\n");
  iconv_close(cd);
  std::fprintf(stderr, "%d syllables\n", count);
  return count == 2350 ? 0 : 1;
}
