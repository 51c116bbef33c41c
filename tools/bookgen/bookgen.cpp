// tav_bookgen: writes a large, deterministic, hard-wrapped Korean book for benchmarks.
//
//   tav_bookgen OUT.txt SIZE_MB [--seed N] [--utf8]
//
// The book looks like a real hard-wrapped CP949 file: a title, chapter titles, narrative paragraphs
// of varying length, dialogue in double and single quotes, some Hanja, symbols, ASCII words and
// numbers, CR LF line ends and an empty line between paragraphs. Lines are wrapped at 70 CP949
// bytes; every line of a paragraph but its last is longer than 90 % of that, so the reader joins
// the lines back into the paragraph. The same arguments always give the same bytes.
//
// With --utf8 the same text (same characters, same line breaks) is written in UTF-8; SIZE_MB
// still counts CP949 bytes, so both files hold the same book.
//
//   tav_bookgen --corpus DIR [--source UTF8.txt] [--seed N]
//
// writes the paragraph corpus instead: the paragraphs of the source (one a line, UTF-8) and made
// ones, laid out in each of the ways Korean text files come (hard-wrapped with the break space
// dropped or kept, paragraphs between empty lines or marked by indentation, one paragraph a line,
// verse, stray breaks), each file beside the paragraphs it holds.

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kLineWidth = 70;        // bytes of CP949 per line, line end excluded
constexpr int kMinBreakAtSpace = 66;  // a shorter line breaks inside a word instead

// One character of the book in both encodings.
struct TGenChar {
  char Cp[2];
  char Utf[4];
  uint8_t CpLen;
  uint8_t UtfLen;
};

// A word is a run of characters without spaces.
using TGenWord = std::vector<TGenChar>;

// Deterministic across platforms and library versions (std:: distributions are not).
class TGenRandom {
 public:
  // The seed is hashed first: a plain multiple of it would make seed 3 the stream of seed 1
  // shifted by two draws.
  explicit TGenRandom(uint64_t seed) : FState(Mix(seed ^ 0x2545F4914F6CDD1Dull)) {}
  uint64_t Next() { return Mix(FState += 0x9E3779B97F4A7C15ull); }
  // 0 <= result < n
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(((Next() >> 32) * n) >> 32); }
  bool Chance(uint32_t percent) { return Below(100) < percent; }

 private:
  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  uint64_t FState;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "tav_bookgen: %s\n", message.c_str());
  std::exit(1);
}

std::string Convert(iconv_t cd, std::string_view in) {
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1))
    Fail("cannot convert \"" + std::string(in) + "\"");
  out.resize(out.size() - dstLeft);
  return out;
}

class TCharTable {
 public:
  TCharTable() {
    FToUtf = iconv_open("UTF-8", "CP949");
    FToCp = iconv_open("CP949", "UTF-8");
    if (FToUtf == reinterpret_cast<iconv_t>(-1) || FToCp == reinterpret_cast<iconv_t>(-1))
      Fail("iconv has no CP949 converter");
  }
  ~TCharTable() {
    iconv_close(FToUtf);
    iconv_close(FToCp);
  }

  TGenChar FromCp949(const char* cp, int len) {
    TGenChar c{};
    std::memcpy(c.Cp, cp, len);
    c.CpLen = static_cast<uint8_t>(len);
    std::string u = Convert(FToUtf, std::string_view(cp, len));
    if (u.empty() || u.size() > 4) Fail("unexpected UTF-8 length");
    std::memcpy(c.Utf, u.data(), u.size());
    c.UtfLen = static_cast<uint8_t>(u.size());
    return c;
  }

  // Splits a UTF-8 word into characters, each carried in both encodings.
  TGenWord FromUtf8(std::string_view word) {
    TGenWord out;
    size_t i = 0;
    while (i < word.size()) {
      unsigned char b = static_cast<unsigned char>(word[i]);
      size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      std::string cp = Convert(FToCp, word.substr(i, n));
      out.push_back(FromCp949(cp.data(), static_cast<int>(cp.size())));
      i += n;
    }
    return out;
  }

 private:
  iconv_t FToUtf;
  iconv_t FToCp;
};

// The fixed vocabulary. Nouns carry their particle, verbs their ending, so random sequences read
// like (odd) sentences rather than noise.
const char* const kNouns[] = {
    "바람이",   "강물을",     "마을의",   "길가에",    "창문",     "햇살이",   "어머니는",
    "할머니가", "아이들이",   "우체국",   "버스가",    "골목을",   "책상",     "편지를",
    "기차역",   "저녁",       "새벽에",   "지붕 위로", "나무들이", "산길을",   "시장에서",
    "국수를",   "찻잔",       "우산을",   "등불이",    "이야기를", "마음이",   "사람들은",
    "손님이",   "고양이가",   "개울",     "돌담",      "바다가",   "섬에서",   "배를",
    "그물을",   "종소리가",   "운동장",   "교실의",    "선생님은", "친구가",   "누나는",
    "동생을",   "아버지의",   "목소리",   "눈이",      "비가",     "안개가",   "구름",
    "달빛이",   "별들이",     "겨울",     "봄날의",    "여름밤",   "가을에",   "오후",
    "시계가",   "라디오에서", "사진을",   "공책에",    "연필로",   "부엌",     "마루에",
    "이불을",   "장독대",     "우물",     "밭에서",    "감나무",   "들꽃이",   "풀벌레",
    "다리 밑",  "정류장",     "신문을",   "약국",      "빵집",     "자전거를", "주머니에",
    "열쇠가",   "문틈으로",   "그림자가", "발자국을",  "노래를",
};
const char* const kMiddle[] = {
    "천천히", "조용히", "다시", "문득", "오래", "가만히", "멀리",   "그래도", "그리고", "아직",
    "벌써",   "어느새", "한참", "늘",   "조금", "모두",   "함께",   "혼자",   "그때",   "이미",
    "잠시",   "마침내", "자꾸", "괜히", "꼭",   "아마",   "어쩐지", "살며시", "느리게", "환하게",
};
const char* const kVerbs[] = {
    "걸었다.",      "보았다.",          "기다렸다.",    "웃었다.",          "들었다.",
    "말했다.",      "생각했다.",        "돌아왔다.",    "앉아 있었다.",     "흘러갔다.",
    "멈추었다.",    "지나갔다.",        "남아 있었다.", "떠올랐다.",        "불었다.",
    "내렸다.",      "빛났다.",          "접었다.",      "적었다.",          "닫았다.",
    "열었다.",      "건넸다.",          "물었다.",      "대답하지 않았다.", "알 수 없었다.",
    "잊지 않았다.", "고개를 끄덕였다.", "숨을 쉬었다.",
};
const char* const kSpoken[] = {
    "그래요.",           "정말이에요?",  "괜찮아.",    "어디 가세요?",
    "조금만 더 기다려.", "알았어요.",    "내일 봐요.", "그건 몰랐네.",
    "비가 오려나 봐.",   "밥은 먹었니?", "같이 가자.", "고마워요.",
};
const char* const kHanja[] = {
    "人間", "時間", "世上", "春夏秋冬", "山水", "家族", "學校", "風景", "一期一會", "月光", "故鄕",
};
const char* const kSymbols[] = {"※", "·", "○", "●", "→", "━", "★", "☆", "…", "◇", "■", "♡"};
const char* const kAscii[] = {
    "OK", "bus", "PC", "email", "Seoul", "radio", "DVD", "TV", "km", "page", "note", "CD-ROM",
};
const char* const kChapterWords[] = {
    "바람의", "골목", "저녁", "편지", "우물", "정류장",
    "달빛",   "기차", "창가", "나무", "소리", "겨울",
};

class TBookWriter {
 public:
  TBookWriter(std::FILE* out, bool utf8, uint64_t seed) : FOut(out), FUtf8(utf8), FRand(seed) {
    auto load = [&](auto& list, std::vector<TGenWord>& to) {
      for (const char* w : list) to.push_back(FTable.FromUtf8(w));
    };
    load(kNouns, FNouns);
    load(kMiddle, FMiddle);
    load(kVerbs, FVerbs);
    load(kSpoken, FSpoken);
    load(kHanja, FHanja);
    load(kSymbols, FSymbols);
    load(kAscii, FAscii);
    load(kChapterWords, FChapterWords);
    // Every KS X 1001 Hangul syllable (rows B0..C8) and the first Hanja rows (CA..CF).
    for (int lead = 0xB0; lead <= 0xC8; ++lead)
      for (int trail = 0xA1; trail <= 0xFE; ++trail) {
        char cp[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        FSyllables.push_back(FTable.FromCp949(cp, 2));
      }
    for (int lead = 0xCA; lead <= 0xCF; ++lead)
      for (int trail = 0xA1; trail <= 0xFE; ++trail) {
        char cp[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        FHanjaChars.push_back(FTable.FromCp949(cp, 2));
      }
    FSpace = FTable.FromUtf8(" ")[0];
    FQuote = FTable.FromUtf8("\"")[0];
    FApos = FTable.FromUtf8("'")[0];
    FBuffer.reserve(kFlushAt + 4096);
  }

  // Writes until at least `target` CP949 bytes are out, ending at a paragraph boundary.
  void Write(uint64_t target) {
    EmitLine(FTable.FromUtf8("시험용 장편 " + Number(FRand.Below(900) + 100) + "권"));
    EmitBlank();
    int chapter = 0;
    int untilChapter = 0;
    while (FCpBytes < target) {
      if (untilChapter-- <= 0) {
        TGenWord title = FTable.FromUtf8("제" + Number(++chapter) + "장  ");
        Append(title, FChapterWords[FRand.Below(FChapterWords.size())]);
        title.push_back(FSpace);
        Append(title, FNouns[FRand.Below(FNouns.size())]);
        EmitLine(title);
        EmitBlank();
        untilChapter = 30 + FRand.Below(60);
      }
      uint32_t kind = FRand.Below(100);
      if (kind < 22)
        Dialogue(FQuote, 1 + FRand.Below(3));
      else if (kind < 27)
        Dialogue(FApos, 1);
      else
        Narrative(1 + FRand.Below(FRand.Chance(15) ? 20 : 7));
      EmitBlank();
    }
    Flush();
  }

 private:
  static constexpr size_t kFlushAt = 8u << 20;

  static std::string Number(uint32_t n) { return std::to_string(n); }
  static void Append(TGenWord& to, const TGenWord& from) {
    to.insert(to.end(), from.begin(), from.end());
  }
  void Append(TGenWord& to, const char* utf8) { Append(to, FTable.FromUtf8(utf8)); }

  // A random "word" of 1 to 3 KS X 1001 syllables: exercises the whole syllable table.
  TGenWord RandomSyllables() {
    TGenWord w;
    for (uint32_t n = 1 + FRand.Below(3); n > 0; --n)
      w.push_back(FSyllables[FRand.Below(FSyllables.size())]);
    return w;
  }

  void Sentence(std::vector<TGenWord>& words, bool spoken) {
    uint32_t count = 3 + FRand.Below(8);
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t r = FRand.Below(100);
      if (r < 45)
        words.push_back(FNouns[FRand.Below(FNouns.size())]);
      else if (r < 70)
        words.push_back(FMiddle[FRand.Below(FMiddle.size())]);
      else if (r < 84)
        words.push_back(RandomSyllables());
      else if (r < 88) {
        TGenWord w = FHanja[FRand.Below(FHanja.size())];
        if (FRand.Chance(30)) w.push_back(FHanjaChars[FRand.Below(FHanjaChars.size())]);
        words.push_back(w);
      } else if (r < 92)
        words.push_back(FSymbols[FRand.Below(FSymbols.size())]);
      else if (r < 96)
        words.push_back(FAscii[FRand.Below(FAscii.size())]);
      else {
        // One draw a statement: the operands of + (and a call's arguments) are evaluated in an
        // order each compiler picks, and the bytes must not depend on it.
        const char* const unit = FRand.Chance(50) ? "년" : "";
        const uint32_t number = FRand.Below(FRand.Chance(50) ? 100 : 100000);
        words.push_back(FTable.FromUtf8(Number(number) + unit));
      }
    }
    words.push_back(spoken ? FSpoken[FRand.Below(FSpoken.size())]
                           : FVerbs[FRand.Below(FVerbs.size())]);
  }

  void Narrative(uint32_t sentences) {
    std::vector<TGenWord> words;
    for (uint32_t s = 0; s < sentences * 2; ++s) Sentence(words, false);
    EmitParagraph(words);
  }

  void Dialogue(const TGenChar& quote, uint32_t sentences) {
    std::vector<TGenWord> words;
    for (uint32_t s = 0; s < sentences; ++s) Sentence(words, true);
    words.front().insert(words.front().begin(), quote);
    words.back().push_back(quote);
    EmitParagraph(words);
  }

 public:
  // Single paragraphs for the paragraph corpus, as CP949 bytes without line ends. They draw on the
  // same random stream as Write; the corpus uses a writer of its own.
  TGenRandom& Random() { return FRand; }
  std::string Cp949(const std::string& utf8) { return Bytes({FTable.FromUtf8(utf8)}); }
  std::string Prose(uint32_t sentences) {
    std::vector<TGenWord> words;
    for (uint32_t s = 0; s < sentences; ++s) Sentence(words, false);
    return Bytes(words);
  }
  std::string Spoken(bool doubleQuote, uint32_t sentences) {
    std::vector<TGenWord> words;
    for (uint32_t s = 0; s < sentences; ++s) Sentence(words, true);
    const TGenChar& quote = doubleQuote ? FQuote : FApos;
    words.front().insert(words.front().begin(), quote);
    words.back().push_back(quote);
    return Bytes(words);
  }
  std::string Chapter(int number) {
    std::string title = Cp949("제" + Number(number) + (FRand.Chance(50) ? " 장" : "장"));
    if (FRand.Chance(70)) {
      title += "  ";
      title += Bytes(
          {FChapterWords[FRand.Below(FChapterWords.size())], FNouns[FRand.Below(FNouns.size())]});
    }
    return title;
  }
  // A line of verse: two to five words, now and then closed by a verb with or without its stop.
  std::string VerseLine() {
    std::vector<TGenWord> words;
    for (uint32_t n = 2 + FRand.Below(3); n > 0; --n)
      words.push_back(FRand.Chance(60) ? FNouns[FRand.Below(FNouns.size())]
                                       : FMiddle[FRand.Below(FMiddle.size())]);
    if (FRand.Chance(45)) {
      TGenWord verb = FVerbs[FRand.Below(FVerbs.size())];
      if (FRand.Chance(60)) verb.pop_back();
      words.push_back(verb);
    }
    return Bytes(words);
  }
  // The paragraph wrapped the way Write wraps a book: CR LF after each line.
  std::string WrapLikeBook(const std::string& cp949) {
    std::vector<TGenWord> words(1);
    for (size_t i = 0; i < cp949.size();) {
      const int n = static_cast<unsigned char>(cp949[i]) >= 0x80 ? 2 : 1;
      if (n == 1 && cp949[i] == ' ') {
        words.emplace_back();
      } else {
        words.back().push_back(FTable.FromCp949(cp949.data() + i, n));
      }
      i += n;
    }
    FBuffer.clear();
    EmitParagraph(words);
    std::string out;
    out.swap(FBuffer);
    return out;
  }

 private:
  static std::string Bytes(const std::vector<TGenWord>& words) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
      if (i) out += ' ';
      for (const TGenChar& c : words[i]) out.append(c.Cp, c.CpLen);
    }
    return out;
  }

  // Greedy wrap: a line ends at a space (kept at the line's end, so joined lines keep their word
  // gap) when that leaves it at least kMinBreakAtSpace bytes long; otherwise it breaks between two
  // characters inside the word, as many real hard-wrapped Korean files do. Never inside a
  // character, and a line never begins with a space.
  void EmitParagraph(const std::vector<TGenWord>& words) {
    FLine.clear();
    int width = 0;
    for (size_t wi = 0; wi < words.size(); ++wi) {
      const TGenWord& w = words[wi];
      int wordBytes = 0;
      for (const TGenChar& c : w) wordBytes += c.CpLen;
      bool last = wi + 1 == words.size();
      int need = wordBytes + (last ? 0 : 1);
      if (width + need > kLineWidth && width >= kMinBreakAtSpace) {
        EmitLine(FLine);
        FLine.clear();
        width = 0;
      }
      for (const TGenChar& c : w) Put(c, width);
      if (!last) Put(FSpace, width);
    }
    if (!FLine.empty()) EmitLine(FLine);
  }

  // Adds one character to the current line, ending the line first when it is full.
  void Put(const TGenChar& c, int& width) {
    if (width + c.CpLen > kLineWidth) {
      FCarry.clear();
      if (c.CpLen == 1 && c.Cp[0] == ' ') {
        // The word before this space filled the line exactly. A space opening the next line
        // would look like an indent, so move the word's last syllable (and the punctuation after
        // it) down instead, or the last letter of an ASCII word.
        size_t k = FLine.size();
        while (k > 0 && FLine[k - 1].CpLen == 1 && FLine[k - 1].Cp[0] != ' ' &&
               FLine.size() - k < 3)
          --k;
        if (k == 0 || FLine[k - 1].CpLen != 2) k = FLine.size();  // ASCII: move its last letter
        if (k > 0 && FLine[k - 1].Cp[0] != ' ') {
          int moved = 0;
          for (size_t i = k - 1; i < FLine.size(); ++i) moved += FLine[i].CpLen;
          if (width - moved >= kMinBreakAtSpace) {
            FCarry.assign(FLine.begin() + static_cast<std::ptrdiff_t>(k - 1), FLine.end());
            FLine.resize(k - 1);
          }
        }
      }
      EmitLine(FLine);
      FLine.swap(FCarry);
      width = 0;
      for (const TGenChar& m : FLine) width += m.CpLen;
    }
    FLine.push_back(c);
    width += c.CpLen;
  }

  void EmitLine(const TGenWord& line) {
    for (const TGenChar& c : line) {
      if (FUtf8)
        FBuffer.append(c.Utf, c.UtfLen);
      else
        FBuffer.append(c.Cp, c.CpLen);
      FCpBytes += c.CpLen;
    }
    EmitBlank();
  }

  void EmitBlank() {
    FBuffer.append("\r\n", 2);
    FCpBytes += 2;
    if (FBuffer.size() >= kFlushAt) Flush();
  }

  void Flush() {
    if (!FBuffer.empty() && std::fwrite(FBuffer.data(), 1, FBuffer.size(), FOut) != FBuffer.size())
      Fail(std::string("write failed: ") + std::strerror(errno));
    FBuffer.clear();
  }

  std::FILE* FOut;
  bool FUtf8;
  TGenRandom FRand;
  TCharTable FTable;
  std::vector<TGenWord> FNouns, FMiddle, FVerbs, FSpoken, FHanja, FSymbols, FAscii, FChapterWords;
  std::vector<TGenChar> FSyllables, FHanjaChars;
  TGenChar FSpace{}, FQuote{}, FApos{};
  TGenWord FLine;
  TGenWord FCarry;
  std::string FBuffer;
  uint64_t FCpBytes = 0;
};

// ---- The paragraph corpus ----
//
// The same kind of text laid out in the ways Korean plain-text books come, each file with the
// paragraphs its author wrote beside it (NAME.txt and NAME.truth: CP949, one paragraph a line, no
// empty ones), so a test can score how well the reader finds them again.

struct TCorpusParagraph {
  std::string Text;  // CP949, single spaces between words
  bool Heading = false;
};

// Words of a paragraph: its text cut at each space.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words(1);
  for (char c : text) {
    if (c == ' ')
      words.emplace_back();
    else
      words.back() += c;
  }
  return words;
}

// Cuts a word longer than Width bytes between characters.
std::vector<std::string> CutWord(const std::string& word, size_t width) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < word.size();) {
    const size_t n = static_cast<unsigned char>(word[i]) >= 0x80 ? 2 : 1;
    if (pieces.back().size() + n > width) pieces.emplace_back();
    pieces.back().append(word, i, n);
    i += n;
  }
  return pieces;
}

// Greedy word wrap at Width bytes, the first line opening with Indent. At a break the space stays
// at the end of the line (KeepSpace) or is dropped, as the common wrappers do.
std::vector<std::string> WordWrap(const std::string& text, size_t width, bool keepSpace,
                                  const std::string& indent) {
  std::vector<std::string> lines;
  std::string line = indent;
  bool empty = true;  // no word on the line yet
  for (const std::string& word : Words(text)) {
    if (!empty && line.size() + 1 + word.size() <= width) {
      line += ' ';
      line += word;
      continue;
    }
    if (!empty) {
      if (keepSpace) line += ' ';
      lines.push_back(line);
      line.clear();
    }
    std::vector<std::string> pieces = CutWord(word, width - line.size());
    for (size_t k = 0; k + 1 < pieces.size(); ++k) {
      lines.push_back(line + pieces[k]);
      line.clear();
    }
    line += pieces.back();
    empty = false;
  }
  lines.push_back(line);
  return lines;
}

class TCorpusWriter {
 public:
  TCorpusWriter(const std::string& dir, const std::string& source, uint64_t seed)
      : FDir(dir), FGen(nullptr, false, seed), FRand(seed * 7 + 3) {
    if (seed != 1) {
      for (size_t& w : FWidth) w = 50 + FRand.Below(31);
      FIndent = 1 + FRand.Below(4);
    }
    if (source.empty()) return;
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) Fail("cannot open " + source + ": " + std::strerror(errno));
    std::string text;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
    std::fclose(in);
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      start = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      TCorpusParagraph p{FGen.Cp949(line)};
      // The source's headings: its first line (the title) and the chapter lines.
      p.Heading = FSource.empty() || (line.rfind("제", 0) == 0 && line.size() < 60);
      FSource.push_back(p);
    }
  }

  void WriteAll() {
    // The source's own paragraphs, for the book it was wrapped into.
    if (!FSource.empty()) {
      std::string truth;
      for (const auto& p : FSource) truth += p.Text + "\n";
      Save(FDir + "/source.truth", truth);
    }
    // A hard-wrapped book, the break spaces dropped, an empty line after each paragraph. The widths
    // are those of seed 1 (70, 76, 60 bytes) or drawn between 50 and 80 for another seed.
    {
      auto book = Book(900);
      std::string out;
      for (const auto& p : book) {
        if (p.Heading)
          out += p.Text + "\r\n";
        else
          for (const auto& l : WordWrap(p.Text, FWidth[0], false, "")) out += l + "\r\n";
        out += "\r\n";
      }
      Write("wrapped-dropped", out, book);
    }
    // The same with the space kept at the end of each line, LF line ends.
    {
      auto book = Book(900);
      std::string out;
      for (const auto& p : book) {
        for (const auto& l : WordWrap(p.Text, FWidth[1], true, "")) out += l + "\n";
        out += "\n";
      }
      Write("wrapped-kept", out, book);
    }
    // Hard-wrapped, the first line of each paragraph indented (two spaces for seed 1), no empty
    // lines; chapter headings centred with spaces.
    {
      auto book = Book(900);
      std::string out;
      for (const auto& p : book) {
        if (p.Heading)
          out += std::string(p.Text.size() < FWidth[2] ? (FWidth[2] - p.Text.size()) / 2 : 0, ' ') +
                 p.Text + "\r\n";
        else
          for (const auto& l : WordWrap(p.Text, FWidth[2], false, std::string(FIndent, ' ')))
            out += l + "\r\n";
      }
      Write("wrapped-indented", out, book);
    }
    // One paragraph a line, no empty lines, mostly short dialogue and narration.
    {
      std::vector<TCorpusParagraph> book;
      int chapter = 0;
      for (int i = 0; i < 1500; ++i) {
        if (i % 200 == 0) book.push_back({FGen.Chapter(++chapter), true});
        const uint32_t kind = FRand.Below(100);
        if (kind < 50) {
          const uint32_t sentences = 1 + FRand.Below(2);  // drawn before the quote (see Sentence)
          book.push_back({FGen.Spoken(FRand.Chance(85), sentences)});
        } else if (kind < 85)
          book.push_back({FGen.Prose(1)});
        else
          book.push_back({FGen.Prose(2 + FRand.Below(5))});
      }
      std::string out;
      for (const auto& p : book) out += p.Text + "\r\n";
      Write("line-per-paragraph", out, book);
    }
    // Verse: poems of short lines, stanzas between empty lines.
    {
      std::vector<TCorpusParagraph> book;
      std::string out;
      for (int poem = 0; poem < 60; ++poem) {
        const std::string title = FGen.Cp949(poem % 3 ? "시 " : "노래 ") + std::to_string(poem + 1);
        book.push_back({title, true});
        out += title + "\n\n";
        for (uint32_t stanzas = 2 + FRand.Below(4); stanzas > 0; --stanzas) {
          for (uint32_t lines = 3 + FRand.Below(5); lines > 0; --lines) {
            const std::string line = FGen.VerseLine();
            book.push_back({line});
            out += line + "\n";
          }
          out += "\n";
        }
        out += "\n";
      }
      Write("verse", out, book);
    }
    // One paragraph a line, each opening with a space; now and then a stray line break inside a
    // paragraph at a word gap (the space dropped, or left at the end of the line).
    {
      auto book = Book(900);
      std::string out;
      for (const auto& p : book) {
        const std::vector<std::string> words = Words(p.Text);
        std::string line = p.Heading ? "" : " ";
        const size_t stray = !p.Heading && words.size() > 6 && FRand.Chance(6)
                                 ? 2 + FRand.Below(words.size() - 4)
                                 : SIZE_MAX;
        for (size_t w = 0; w < words.size(); ++w) {
          if (w == stray) {
            if (FRand.Chance(30)) line += ' ';
            out += line + "\r\n";
            line.clear();
          } else if (w > 0) {
            line += ' ';
          }
          line += words[w];
        }
        out += line + "\r\n";
      }
      Write("indented-lines", out, book);
    }
    // Wrapped the way tav_bookgen wraps its books: space kept at a break when the line is long
    // enough, otherwise broken inside a word; an empty line after each paragraph.
    {
      auto book = Book(900);
      std::string out;
      for (const auto& p : book) {
        out += FGen.WrapLikeBook(p.Text);
        out += "\r\n";
      }
      Write("wrapped-book", out, book);
    }
  }

 private:
  // The source's paragraphs, then Count made ones with a chapter heading now and then.
  std::vector<TCorpusParagraph> Book(int count) {
    std::vector<TCorpusParagraph> book = FSource;
    int chapter = 100;
    for (int i = 0, next = 0; i < count; ++i) {
      if (i == next) {
        book.push_back({FGen.Chapter(++chapter), true});
        next += 30 + static_cast<int>(FRand.Below(60));
      }
      const uint32_t kind = FRand.Below(100);
      if (kind < 22)
        book.push_back({FGen.Spoken(true, 1 + FRand.Below(3))});
      else if (kind < 27)
        book.push_back({FGen.Spoken(false, 1)});
      else
        book.push_back({FGen.Prose(2 * (1 + FRand.Below(FRand.Chance(15) ? 20 : 7)))});
    }
    return book;
  }

  void Write(const std::string& name, const std::string& text,
             const std::vector<TCorpusParagraph>& book) {
    std::string truth;
    for (const auto& p : book) truth += p.Text + "\n";
    Save(FDir + "/" + name + ".txt", text);
    Save(FDir + "/" + name + ".truth", truth);
  }

  static void Save(const std::string& path, const std::string& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) Fail("cannot create " + path + ": " + std::strerror(errno));
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0)
      Fail("write failed: " + path);
  }

  std::string FDir;
  size_t FWidth[3] = {70, 76, 60};  // wrapped-dropped, wrapped-kept, wrapped-indented
  size_t FIndent = 2;
  TBookWriter FGen;
  TGenRandom FRand;
  std::vector<TCorpusParagraph> FSource;
};

void Usage() {
  std::fprintf(stderr,
               "usage: tav_bookgen OUT.txt SIZE_MB [--seed N] [--utf8]\n"
               "       tav_bookgen --corpus DIR [--source UTF8.txt] [--seed N]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  const char* outName = nullptr;
  const char* sizeArg = nullptr;
  uint64_t seed = 1;
  bool utf8 = false;
  const char* corpus = nullptr;
  const char* source = "";
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--corpus" || a == "--source") {
      if (++i >= argc) Usage();
      (a == "--corpus" ? corpus : source) = argv[i];
    } else if (a == "--utf8") {
      utf8 = true;
    } else if (a == "--seed") {
      if (++i >= argc) Usage();
      char* end = nullptr;
      seed = std::strtoull(argv[i], &end, 10);
      if (*end != '\0') Usage();
    } else if (!outName) {
      outName = argv[i];
    } else if (!sizeArg) {
      sizeArg = argv[i];
    } else {
      Usage();
    }
  }
  if (corpus) {
    if (outName) Usage();
    TCorpusWriter(corpus, source, seed).WriteAll();
    return 0;
  }
  if (!outName || !sizeArg) Usage();
  char* end = nullptr;
  double mb = std::strtod(sizeArg, &end);
  if (*end != '\0' || !(mb > 0) || mb > 65536) Usage();

  std::FILE* out = std::fopen(outName, "wb");
  if (!out) Fail(std::string("cannot create ") + outName + ": " + std::strerror(errno));
  TBookWriter writer(out, utf8, seed);
  writer.Write(static_cast<uint64_t>(mb * 1048576.0));
  if (std::fclose(out) != 0) Fail(std::string("write failed: ") + std::strerror(errno));
  return 0;
}
