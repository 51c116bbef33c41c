// The faces behind the four families, found through fontconfig and drawn with FreeType, and the
// conversion of the book's double-byte codes to Unicode.
//
// The family names "바탕", "돋움", "굴림", "궁서" are resolved by a fontconfig file of the
// program's own (tavinel-fonts.conf next to the executable), loaded into a private fontconfig
// configuration so that nothing else in the process (the toolkit's own font lookup) sees it. Which
// installed faces serve a family is a setting of that file, not code. For each family the faces
// come in fontconfig's order; a character is drawn by the first face that has it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <iconv.h>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct _FcConfig FcConfig;
typedef struct _FcCharSet FcCharSet;

class TGlyphFaces {
 public:
  static constexpr int EmPixels = 76;  // em height on the rasteriser's surface

  // ConfPath: the fontconfig file; empty means tavinel-fonts.conf in the executable's folder.
  // A missing file leaves fontconfig's own choice, which may lack Hangul.
  explicit TGlyphFaces(const std::string& ConfPath = "");
  ~TGlyphFaces();
  TGlyphFaces(const TGlyphFaces&) = delete;
  TGlyphFaces& operator=(const TGlyphFaces&) = delete;

  // The face of Family (1..4) that draws CodePoint at EmPixels, or null when no face of the
  // family has it.
  FT_Face FaceFor(int Family, uint32_t CodePoint);
  // Surface row of the family's baseline (see the .cpp for why one row serves every script).
  int BaselineRow(int Family);
  // True when a face of the family draws Hangul syllables. The family's faces come from
  // fontconfig's sorted list, which ends in every installed face that adds characters, so a family
  // whose own faces are missing still finds Hangul in any installed face that has it; false means
  // no installed face has Hangul at all.
  bool HasHangul(int Family);
  // The file of the family's first face (what the family resolved to); empty when none.
  std::string PrimaryFile(int Family);

  // Unicode of a character code: a double-byte code (>= 0x100) through CP949, bytes below 0x80 as
  // they are, 0x80 and 0x81 as the closing quotation marks U+201D and U+2019 the program keeps
  // there. 0 when the code is no character.
  uint32_t CodeToUnicode(uint16_t Code);

  FT_Library Library() const { return FLibrary; }
  // The executable's folder, with a trailing slash (empty when unknown).
  static std::string ExecutableDir();

 private:
  struct TFaceEntry {
    std::string File;
    int Index = 0;
    FcCharSet* Charset = nullptr;  // owned copy
    FT_Face Face = nullptr;        // opened on first use
  };
  struct TFamilyFaces {
    bool Resolved = false;
    std::vector<TFaceEntry> Faces;
    int Baseline = 0;
  };
  TFamilyFaces& Resolve(int Family);
  FT_Face Open(TFaceEntry& Entry);

  FT_Library FLibrary = nullptr;
  FcConfig* FConfig = nullptr;
  iconv_t FIconv = reinterpret_cast<iconv_t>(-1);
  TFamilyFaces FFamilies[5];
};
