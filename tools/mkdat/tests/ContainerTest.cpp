// The container as the tool writes it, read by the reader's own loader: item order, contents, and
// the same bytes for the same inputs. When the build has made Tavinel.dat, that file is checked
// as the reader will use it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ContainerItems.h"
#include "GlyphBlend.h"
#include "InputFile.h"
#include "OrbContainerWriter.h"
#include "OrbEncryptionFile.h"
#include "TovaBaseFont.h"
#include "TovaFontRenderer.h"

namespace {

const std::string kConf = std::string(TAV_SOURCE_DIR) + "/src/glyph/tavinel-fonts.conf";

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

}  // namespace

TEST(Container, ItemsComeBackInTheReadersOrder) {
  std::array<std::vector<uint8_t>, 5> glyphs = {
      {{}, Bytes("batang"), Bytes("dotum"), Bytes("gulim"), Bytes("gungseo")}};
  const auto items = MakeContainerItems(glyphs, Bytes("jpeg"), Bytes("bmp"));
  const std::string path = testing::TempDir() + "mkdat_container.dat";
  WriteContainerFile(path, items, DefaultContainerKeyWord);
  const std::vector<uint8_t> first = ReadWholeFile(path).Bytes;
  WriteContainerFile(path, items, DefaultContainerKeyWord);
  EXPECT_EQ(ReadWholeFile(path).Bytes, first) << "the same items must give the same bytes";

  TOrbEncryptionFile file;
  file.LoadFromFile(path);
  ASSERT_EQ(file.Count(), 6);
  const char* const expect[6] = {"gulim", "gungseo", "dotum", "batang", "jpeg", "bmp"};
  for (int k = 0; k < 6; ++k) {
    const TOrbMemFile* item = file.Items(k);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(item->Data()), size_t(item->Size())),
              expect[k]);
  }
  std::remove(path.c_str());
}

TEST(Container, BuiltTavinelDatLoadsInTheReader) {
  const std::string path = std::string(TAV_BIN_DIR) + "/Tavinel.dat";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no Tavinel.dat built yet";
  TOrbEncryptionFile file;
  file.LoadFromFile(path);
  ASSERT_EQ(file.Count(), 6);
  EXPECT_EQ(file.Items(4)->Data()[0], 0xFF);  // JPEG start of image
  EXPECT_EQ(file.Items(4)->Data()[1], 0xD8);
  EXPECT_EQ(file.Items(5)->Data()[0], 'B');
  EXPECT_EQ(file.Items(5)->Data()[1], 'M');
  TTovaFontRenderer renderer(kConf);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    TTovaBaseFont store(GlyphItemFamilies[k], &renderer);
    EXPECT_TRUE(store.LoadGlyphData(file.Items(k)->Data(), size_t(file.Items(k)->Size())));
    EXPECT_EQ(store.DesignSize(), 25);
    // 한 (C7D1) and 가 (B0A1) compose to visible glyphs; 'A' has one.
    for (uint16_t code : {0xC7D1, 0xB0A1}) {
      ASSERT_TRUE(store.FillHangulMap(code));
      int ink = 0;
      for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 25; ++c) ink += GlyphMap[r][c] != 0;
      EXPECT_GT(ink, 20) << std::hex << code;
    }
    ASSERT_TRUE(store.FillSingleMap('A'));
    // DEL is a control code in every family, even where some installed face draws it.
    std::array<int32_t, 256> widths{};
    store.ScaleSingleWidths(widths.data(), 25);
    EXPECT_EQ(widths[127], 0);
    EXPECT_GT(widths['A'], 0);
    store.FillSingleMap(127);
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 25; ++c) ASSERT_EQ(GlyphMap[r][c], 0u) << r << " " << c;
  }
}
