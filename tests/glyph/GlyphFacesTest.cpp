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

}  // namespace
