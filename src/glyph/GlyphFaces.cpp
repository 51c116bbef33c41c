#include "GlyphFaces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <stdexcept>

namespace {
const char* const FamilyNames[5] = {"", "바탕", "돋움", "굴림", "궁서"};

// A face's file read by pread as FreeType asks for bytes. FreeType would map the whole file, and
// every fault in the mapping maps the pages around it too: a few dozen glyphs of a 6 MB Korean
// face then kept some 2 MB of it resident, where reads bring in only what a glyph needs.
struct TFileStream {
  FT_StreamRec Rec{};
  int Fd = -1;
};

unsigned long ReadFileStream(FT_Stream Stream, unsigned long Offset, unsigned char* Buffer,
                             unsigned long Count) {
  const int fd = static_cast<TFileStream*>(Stream->descriptor.pointer)->Fd;
  // A read of nothing is a seek: 0 is its success.
  if (Count == 0) return Offset <= Stream->size ? 0 : 1;
  unsigned long got = 0;
  while (got < Count) {
    const ssize_t n = pread(fd, Buffer + got, Count - got, static_cast<off_t>(Offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<unsigned long>(n);
  }
  return got;
}

void CloseFileStream(FT_Stream Stream) {
  auto* file = static_cast<TFileStream*>(Stream->descriptor.pointer);
  close(file->Fd);
  delete file;
}

FT_Error OpenFace(FT_Library Library, const std::string& File, int Index, FT_Face* Face) {
  const int fd = open(File.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FT_Err_Cannot_Open_Resource;
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size <= 0) {
    close(fd);
    return FT_Err_Cannot_Open_Resource;
  }
  auto* file = new TFileStream;
  file->Fd = fd;
  file->Rec.size = static_cast<unsigned long>(st.st_size);
  file->Rec.descriptor.pointer = file;
  file->Rec.read = ReadFileStream;
  file->Rec.close = CloseFileStream;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &file->Rec;
  // FreeType closes the stream (CloseFileStream) with the face, or at once when the face fails.
  return FT_Open_Face(Library, &args, Index, Face);
}
}  // namespace

std::string TGlyphFaces::ExecutableDir() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, size_t(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

TGlyphFaces::TGlyphFaces(const std::string& ConfPath) {
  if (FT_Init_FreeType(&FLibrary) != 0) throw std::runtime_error("FreeType cannot start");
  FConfig = FcInitLoadConfigAndFonts();
  if (!FConfig) {
    FT_Done_FreeType(FLibrary);
    throw std::runtime_error("fontconfig cannot start");
  }
  const std::string conf = ConfPath.empty() ? ExecutableDir() + "tavinel-fonts.conf" : ConfPath;
  if (access(conf.c_str(), R_OK) == 0)
    FcConfigParseAndLoad(FConfig, reinterpret_cast<const FcChar8*>(conf.c_str()), FcFalse);
  // UTF-32LE, not UTF-32: no byte-order mark in front of the result.
  FIconv = iconv_open("UTF-32LE", "CP949");
}

TGlyphFaces::~TGlyphFaces() {
  for (TFamilyFaces& family : FFamilies)
    for (TFaceEntry& e : family.Faces) {
      if (e.Face) FT_Done_Face(e.Face);
      if (e.Charset) FcCharSetDestroy(e.Charset);
    }
  if (FIconv != reinterpret_cast<iconv_t>(-1)) iconv_close(FIconv);
  FcConfigDestroy(FConfig);
  FT_Done_FreeType(FLibrary);
}

TGlyphFaces::TFamilyFaces& TGlyphFaces::Resolve(int Family) {
  TFamilyFaces& family = FFamilies[Family];
  if (family.Resolved) return family;
  family.Resolved = true;

  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FamilyNames[Family]));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(FConfig, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  // Trimmed: a face that adds no character to those before it is left out.
  FcFontSet* set = FcFontSort(FConfig, pattern, FcTrue, nullptr, &result);
  if (set) {
    for (int k = 0; k < set->nfont; ++k) {
      FcPattern* font = FcFontRenderPrepare(FConfig, pattern, set->fonts[k]);
      if (!font) continue;
      FcChar8* file = nullptr;
      int index = 0;
      FcCharSet* charset = nullptr;
      if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
          FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch) {
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        TFaceEntry entry;
        entry.File = reinterpret_cast<const char*>(file);
        entry.Index = index;
        entry.Charset = FcCharSetCopy(charset);
        family.Faces.push_back(std::move(entry));
      }
      FcPatternDestroy(font);
    }
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(pattern);

  // One baseline for every script of the family, taken from its first face: the typographic
  // ascender's share of the OS/2 typographic box (ascender to descender), scaled to the 76-pixel
  // em. Most Korean faces have 800 and -200 of 1,000 units there, so the baseline falls on row 61.
  // With it no Hangul syllable loses a pixel at the top or the bottom; only the deepest Latin
  // descenders and the tallest symbols lose a row or two, a fraction of a percent of their ink.
  // The share of the box rather than of the em keeps faces whose box is smaller than their em
  // (LexiGulim: 707 of 960 units above, syllables reaching 756) from losing the tops of their
  // syllables. The hhea ascent (about 0.97 em) would push the syllables' bottoms off the surface.
  // Without an OS/2 table 0.8 em is assumed.
  double ascender = 0.8;
  if (!family.Faces.empty())
    if (FT_Face face = Open(family.Faces.front())) {
      const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      if (os2 && os2->version != 0xFFFF && os2->sTypoAscender > 0 && os2->sTypoDescender <= 0)
        ascender = double(os2->sTypoAscender) / (os2->sTypoAscender - os2->sTypoDescender);
    }
  family.Baseline = int(std::lround(EmPixels * ascender));
  return family;
}

FT_Face TGlyphFaces::Open(TFaceEntry& Entry) {
  if (!Entry.Face) {
    FT_Face face = nullptr;
    if (OpenFace(FLibrary, Entry.File, Entry.Index, &face) != 0) return nullptr;
    if (FT_Set_Pixel_Sizes(face, EmPixels, EmPixels) != 0) {
      FT_Done_Face(face);
      return nullptr;
    }
    Entry.Face = face;
  }
  return Entry.Face;
}

FT_Face TGlyphFaces::FaceFor(int Family, uint32_t CodePoint) {
  if (Family < 1 || Family > 4 || CodePoint == 0) return nullptr;
  for (TFaceEntry& e : Resolve(Family).Faces)
    if (FcCharSetHasChar(e.Charset, CodePoint))
      if (FT_Face face = Open(e); face && FT_Get_Char_Index(face, CodePoint) != 0) return face;
  return nullptr;
}

int TGlyphFaces::BaselineRow(int Family) {
  if (Family < 1 || Family > 4) return int(std::lround(EmPixels * 0.8));
  return Resolve(Family).Baseline;
}

bool TGlyphFaces::HasHangul(int Family) {
  // The first and the last syllable of the block, and one from its middle.
  for (const uint32_t Syllable : {0xAC00u, 0xB098u, 0xD7A3u})
    if (!FaceFor(Family, Syllable)) return false;
  return true;
}

std::string TGlyphFaces::PrimaryFile(int Family) {
  if (Family < 1 || Family > 4) return {};
  TFamilyFaces& family = Resolve(Family);
  return family.Faces.empty() ? std::string() : family.Faces.front().File;
}

uint32_t TGlyphFaces::CodeToUnicode(uint16_t Code) {
  if (Code < 0x80) return Code;
  if (Code == 0x80) return 0x201D;
  if (Code == 0x81) return 0x2019;
  if (Code < 0x100 || FIconv == reinterpret_cast<iconv_t>(-1)) return 0;
  char in[2] = {char(Code >> 8), char(Code & 0xFF)};
  uint32_t out[2] = {0, 0};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  size_t inLeft = 2, outLeft = sizeof out;
  // Start from the initial shift state every time, so a failed conversion (an invalid or a
  // truncated sequence) cannot leave anything behind for the next code.
  iconv(FIconv, nullptr, nullptr, nullptr, nullptr);
  const size_t r = iconv(FIconv, &inp, &inLeft, &outp, &outLeft);
  iconv(FIconv, nullptr, nullptr, nullptr, nullptr);
  // Exactly one character made of both bytes, or none.
  if (r == size_t(-1) || inLeft != 0 || outLeft != sizeof out - 4) return 0;
  return out[0];
}
