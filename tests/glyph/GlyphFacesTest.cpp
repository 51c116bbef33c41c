// The families' faces on machines with fewer fonts than ours: fontconfig configurations of the
// test's own (FONTCONFIG_FILE) with no font, with DejaVu alone (no Hangul), and with one Korean
// face that none of the families names first.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "GlyphFaces.h"

namespace {

// Points FONTCONFIG_FILE at a configuration listing Dirs (none: no font at all) for the life of
// the object, with a cache folder of its own.
class TFontConfig {
 public:
  explicit TFontConfig(const std::vector<std::string>& Dirs) {
    char Tmpl[] = "/tmp/tav_fc_XXXXXX";
    FDir = mkdtemp(Tmpl);
    std::ofstream Out(FDir + "/fonts.conf");
    Out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        << "<fontconfig>\n";
    for (const std::string& D : Dirs) Out << "  <dir>" << D << "</dir>\n";
    Out << "  <cachedir>" << FDir << "/cache</cachedir>\n</fontconfig>\n";
    Out.close();
    if (const char* Old = getenv("FONTCONFIG_FILE")) FOld = Old, FHadOld = true;
    setenv("FONTCONFIG_FILE", (FDir + "/fonts.conf").c_str(), 1);
  }
  ~TFontConfig() {
    if (FHadOld)
      setenv("FONTCONFIG_FILE", FOld.c_str(), 1);
    else
      unsetenv("FONTCONFIG_FILE");
    std::filesystem::remove_all(FDir);
  }

 private:
  std::string FDir, FOld;
  bool FHadOld = false;
};

std::string FamilyOf(FT_Face Face) {
  return Face && Face->family_name ? Face->family_name : "";
}

const std::string kFontsConf = std::string(TAV_BIN_DIR) + "/tavinel-fonts.conf";

TEST(GlyphFaces, HangulFromWhateverFacesAreInstalled) {
  const struct {
    const char* Name;
    std::vector<std::string> Dirs;
    bool Hangul;         // every family draws Hangul
    const char* Latin;   // the family of the face that draws 'A' in 바탕 begins so ("" none)
    const char* Korean;  // the family of the face that draws 가 in every family ("" none)
  } Cases[] = {
      {"no font", {}, false, "", ""},
      {"DejaVu only", {"/usr/share/fonts/truetype/dejavu"}, false, "DejaVu", ""},
      {"LexiGulim only", {"/usr/share/fonts/truetype/lexi"}, true, "LexiGulim", "LexiGulim"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TFontConfig Config(C.Dirs);
    TGlyphFaces Faces(kFontsConf);
    for (int Family = 1; Family <= 4; ++Family) {
      EXPECT_EQ(Faces.HasHangul(Family), C.Hangul) << Family;
      EXPECT_EQ(FamilyOf(Faces.FaceFor(Family, 0xAC00)), C.Korean) << Family;
    }
    const std::string Latin = FamilyOf(Faces.FaceFor(1, 'A'));
    EXPECT_EQ(Latin.substr(0, std::string(C.Latin).size()), C.Latin);
    EXPECT_EQ(Latin.empty(), *C.Latin == 0);
  }
  // This machine's own fonts: each family its own face.
  TGlyphFaces Faces(kFontsConf);
  for (int Family = 1; Family <= 4; ++Family) EXPECT_TRUE(Faces.HasHangul(Family)) << Family;
  EXPECT_EQ(FamilyOf(Faces.FaceFor(1, 0xAC00)), "UnBatang");
}

// Faces are read through a stream of their own: a syllable, a hanja and a Latin letter come out
// as FreeType draws them from the file itself.
TEST(GlyphFaces, GlyphsReadFromTheFaceAsFromItsFile) {
  TGlyphFaces Faces(kFontsConf);
  for (const uint32_t Code : {0xAC00u, 0xD7A3u, 0x98A8u, uint32_t('g')}) {
    SCOPED_TRACE(Code);
    FT_Face Face = Faces.FaceFor(1, Code);
    ASSERT_NE(Face, nullptr);
    FT_Library Library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&Library), 0);
    FT_Face Direct = nullptr;
    ASSERT_EQ(FT_New_Face(Library, Faces.PrimaryFile(1).c_str(), 0, &Direct), 0);
    if (FamilyOf(Direct) != FamilyOf(Face)) {
      FT_Done_Face(Direct);
      FT_Done_FreeType(Library);
      continue;  // drawn by a fallback face
    }
    ASSERT_EQ(FT_Set_Pixel_Sizes(Direct, Face->size->metrics.x_ppem, Face->size->metrics.y_ppem),
              0);
    auto Draw = [&](FT_Face F) {
      EXPECT_EQ(FT_Load_Char(F, Code, FT_LOAD_RENDER), 0);
      const FT_Bitmap& B = F->glyph->bitmap;
      std::string Out = std::to_string(B.width) + "x" + std::to_string(B.rows) + ":";
      for (unsigned Y = 0; Y < B.rows; ++Y)
        Out.append(reinterpret_cast<const char*>(B.buffer + Y * B.pitch), B.width);
      return Out;
    };
    const std::string Got = Draw(Face), Want = Draw(Direct);
    EXPECT_GT(Want.size(), 10u);
    EXPECT_EQ(Got, Want);
    FT_Done_Face(Direct);
    FT_Done_FreeType(Library);
  }
}

}  // namespace
