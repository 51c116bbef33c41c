#include "Syllables.h"

#include <iconv.h>

#include <mutex>
#include <stdexcept>

uint16_t Cp949Code(char32_t c) {
  iconv_t cd = iconv_open("CP949", "UTF-32LE");
  if (cd == iconv_t(-1)) throw std::runtime_error("iconv has no CP949 converter");
  char in[4] = {char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF), 0};
  unsigned char out[8] = {};
  char* ip = in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = 4, ol = sizeof out;
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == size_t(-1)) return 0;
  size_t n = sizeof out - ol;
  if (n == 1) return out[0];
  if (n == 2) return uint16_t(out[0] << 8 | out[1]);
  return 0;
}

const TSyllableTable& Syllables() {
  static TSyllableTable table;
  static std::once_flag once;
  std::call_once(once, [] {
    iconv_t cd = iconv_open("CP949", "UTF-32LE");
    if (cd == iconv_t(-1)) throw std::runtime_error("iconv has no CP949 converter");
    for (int s = 0; s < kSyllables; ++s) {
      char32_t c = SyllableChar(s);
      char in[4] = {char(c & 0xFF), char((c >> 8) & 0xFF), 0, 0};
      unsigned char out[4] = {};
      char* ip = in;
      char* op = reinterpret_cast<char*>(out);
      size_t il = 4, ol = sizeof out;
      if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || sizeof out - ol != 2)
        throw std::runtime_error("a Hangul syllable has no CP949 code");
      uint16_t code = uint16_t(out[0] << 8 | out[1]);
      table.Code[s] = code;
      table.IsKS[s] = out[0] >= 0xB0 && out[0] <= 0xC8 && out[1] >= 0xA1 && out[1] <= 0xFE;
    }
    iconv_close(cd);
  });
  return table;
}
