/*
 * Converts typed UTF-8 into CP949 search bytes, with a mark on each byte saying whether it folds
 * case. It also turns CP949 book text back into UTF-8 for display. Assign decodes code points with
 * NextCodePoint, encodes each with EncodeCp949 and stores the result only if the whole query
 * succeeds.
 */
#include "SearchQuery.h"

#include <iconv.h>

#include "TovaEncoding.h"

namespace {

// The next code point of UTF-8 at S[I], advancing I; false on a malformed sequence.
bool NextCodePoint(const std::string& S, size_t& I, uint32_t& C) {
  const auto At = [&](size_t K) { return static_cast<uint8_t>(S[K]); };
  const uint8_t B = At(I);
  int Extra;
  uint32_t Min;
  if (B < 0x80) {
    C = B;
    ++I;
    return true;
  } else if ((B & 0xE0) == 0xC0) {
    Extra = 1, C = B & 0x1F, Min = 0x80;
  } else if ((B & 0xF0) == 0xE0) {
    Extra = 2, C = B & 0x0F, Min = 0x800;
  } else if ((B & 0xF8) == 0xF0) {
    Extra = 3, C = B & 0x07, Min = 0x10000;
  } else {
    return false;
  }
  // Each continuation byte must lie inside S and match 10xxxxxx, and it adds six bits. Example: EA
  // B0 80 gives 0x0A, then 0x2B0, then 0xAC00.
  for (int K = 1; K <= Extra; ++K) {
    if (I + K >= S.size() || (At(I + K) & 0xC0) != 0x80) return false;
    C = C << 6 | (At(I + K) & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below Min 0x80), values past U+10FFFF and
  // surrogates.
  if (C < Min || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) return false;
  I += Extra + 1;
  return true;
}

bool IsAsciiLetter(uint8_t B) {
  return (B | 0x20) >= 'a' && (B | 0x20) <= 'z';
}

}  // namespace

bool TSearchQuery::Assign(const std::string& Utf8, std::string& Message) {
  std::string Bytes;
  std::vector<uint8_t> Folds;
  for (size_t I = 0; I < Utf8.size();) {
    const size_t Start = I;
    uint32_t C = 0;
    if (!NextCodePoint(Utf8, I, C)) {
      Message = "검색어를 읽을 수 없습니다. 올바른 글자로 다시 입력하세요.";
      return false;
    }
    // Tabs and line ends become spaces before the control-character filter below, so they survive
    // it.
    if (C == '\t' || C == '\r' || C == '\n') C = ' ';
    if (C < 32 || C == 127) continue;
    uint8_t Out[2];
    const int N = EncodeCp949(C, Out);
    if (N == 0) {
      Message = "검색어의 '" + Utf8.substr(Start, I - Start) +
                "' 글자는 책의 글자표(CP949)에 없어 찾을 수 없습니다.";
      return false;
    }
    if (N == 1 && IsAsciiLetter(Out[0])) {
      Bytes.push_back(static_cast<char>(Out[0] | 0x20));
      Folds.push_back(1);
    } else {
      for (int K = 0; K < N; ++K) {
        Bytes.push_back(static_cast<char>(Out[K]));
        Folds.push_back(0);
      }
    }
  }
  // The members change only here, so a failed call leaves the previous query intact.
  FUtf8 = Utf8;
  FBytes = std::move(Bytes);
  FFolds = std::move(Folds);
  return true;
}

std::string Cp949ToUtf8(const uint8_t* Text, size_t Size) {
  std::string Out;
  Out.reserve(Size * 3 / 2);
  iconv_t Cd = iconv_open("UTF-8", "CP949");
  const bool Have = Cd != reinterpret_cast<iconv_t>(-1);
  for (size_t I = 0; I < Size;) {
    const uint8_t B = Text[I];
    if (B == 31) {
      I += 2;
      continue;
    }
    if (B < 128) {
      Out.push_back(static_cast<char>(B));
      ++I;
      continue;
    }
    // A lead byte the text ends after stands alone, as the drawing takes it.
    const bool Lone = I + 1 >= Size || Text[I + 1] == 0 || Text[I + 1] == 10;
    if (Lone || !Have) {
      Out += "\xEF\xBF\xBD";
      // A lone lead byte advances by one, so a following 0 or 10 is then copied as ASCII. Without
      // a converter, the pair is skipped whole.
      I += Lone ? 1 : 2;
      continue;
    }
    char In[2] = {static_cast<char>(B), static_cast<char>(Text[I + 1])};
    char Buf[8];
    char* InP = In;
    char* OutP = Buf;
    size_t InLeft = 2, OutLeft = sizeof Buf;
    if (iconv(Cd, &InP, &InLeft, &OutP, &OutLeft) == static_cast<size_t>(-1) || InLeft != 0) {
      // A failed or partial conversion resets the converter's state before the next pair.
      iconv(Cd, nullptr, nullptr, nullptr, nullptr);
      Out += "\xEF\xBF\xBD";
    } else {
      Out.append(Buf, OutP);
    }
    I += 2;
  }
  if (Have) iconv_close(Cd);
  return Out;
}
