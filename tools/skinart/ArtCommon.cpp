/*
 * Provides the artwork tool's shared helpers: a pixel view of cairo RGB24 surfaces, paths for
 * rounded rectangles and the open book, font lookup, and the BMP, JPEG and PNG writers.
 * FindFontFace finds a file through fontconfig, opens it with FreeType and caches the cairo face
 * in a process-wide map keyed by "family:style" until ReleaseFonts. Callers apply a face with
 * UseFont before measuring with TextWidth. Each writer flushes the surface first, so drawing cairo
 * has not yet finished is in the pixels it reads.
 */
#include "ArtCommon.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "OrbDIB32.h"

TPixels::TPixels(cairo_surface_t* s)
    : FSurface(s),
      FData(cairo_image_surface_get_data(s)),
      FWidth(cairo_image_surface_get_width(s)),
      FHeight(cairo_image_surface_get_height(s)),
      FStride(cairo_image_surface_get_stride(s)) {}

uint32_t TPixels::Raw(int x, int y) const {
  // The row offset uses the stride in bytes, not Width * 4. The top byte is undefined in RGB24 and
  // is masked off, so 0xFF336699 reads as 0x336699.
  return reinterpret_cast<const uint32_t*>(FData + y * FStride)[x] & 0xFFFFFFu;
}

TRgb TPixels::Get(int x, int y) const {
  uint32_t v = Raw(x, y);
  return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
          static_cast<int>(v & 255)};
}

void TPixels::SetRaw(int x, int y, uint32_t v) {
  // Writes outside the surface are dropped without notice, so Set and Fill can be given rectangles
  // that run past the edges.
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
  reinterpret_cast<uint32_t*>(FData + y * FStride)[x] = 0xFF000000u | (v & 0xFFFFFFu);
}

void TPixels::Set(int x, int y, TRgb c) {
  SetRaw(x, y,
         (static_cast<uint32_t>(c.R) << 16) | (static_cast<uint32_t>(c.G) << 8) |
             static_cast<uint32_t>(c.B));
}

void TPixels::Fill(int x, int y, int w, int h, TRgb c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void TPixels::Flush() {
  cairo_surface_flush(FSurface);
}
void TPixels::MarkDirty() {
  cairo_surface_mark_dirty(FSurface);
}

// Four quarter arcs run clockwise from the top-right corner; cairo joins each arc to the previous
// one with a straight line, and those lines make the sides.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// The top edge is traced from the spine (u = 0) outwards, then the bottom edge back to the spine.
// grow lifts the top, lowers the bottom and widens x by side * grow * u, so the spine stays in
// place; with grow 2 on the left page, the outer corner moves to x = Cx - Pw - 2.
void TOpenBook::PagePath(cairo_t* cr, int side, double grow, double drop) const {
  cairo_new_path(cr);
  for (int i = 0; i <= Steps; ++i) {
    const double u = static_cast<double>(i) / Steps;
    const double x = PageX(u, side) + side * grow * u, y = PageTop(u) - grow + drop;
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  for (int i = Steps; i >= 0; --i) {
    const double u = static_cast<double>(i) / Steps;
    cairo_line_to(cr, PageX(u, side) + side * grow * u, PageBottom(u) + grow + drop);
  }
  cairo_close_path(cr);
}

void TOpenBook::LeafEdges(cairo_t* cr, int layers, double step) const {
  // Deepest layer first, so each shallower one paints over it. The colour moves toward the darker
  // tone by layer / (layers + 1): with 3 layers that is 0.75 for the deepest and 0.25 for the top
  // one.
  for (int layer = layers; layer >= 1; --layer)
    for (int side : {-1, 1}) {
      PagePath(cr, side, layer * step);
      SetSource(cr, Mix(TRgb{246, 238, 220}, TRgb{196, 178, 150}, layer / (layers + 1.0)));
      cairo_fill(cr);
    }
}

namespace {

struct TLoadedFace {
  FT_Face Face = nullptr;
  cairo_font_face_t* Cairo = nullptr;
};

// Created on the first font load and never released.
FT_Library g_ft = nullptr;
std::map<std::string, TLoadedFace> g_faces;

// fontconfig returns a best substitute even for a family that is not installed. The file is
// therefore kept only when one of the match's family names equals the requested one exactly, and
// an empty result means the font was not found.
std::string FontFile(const std::string& family, const std::string& style) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pat, &result);
  std::string file;
  if (match) {
    FcChar8* fam = nullptr;
    FcChar8* path = nullptr;
    bool sameFamily = false;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
      if (family == reinterpret_cast<const char*>(fam)) sameFamily = true;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  FcConfigDestroy(config);
  return file;
}

}  // namespace

cairo_font_face_t* FindFontFace(const std::string& family, const std::string& style) {
  const std::string key = family + ":" + style;
  auto it = g_faces.find(key);
  if (it != g_faces.end()) return it->second.Cairo;
  const std::string file = FontFile(family, style);
  if (file.empty()) throw std::runtime_error("font not installed: " + key);
  if (!g_ft && FT_Init_FreeType(&g_ft) != 0) throw std::runtime_error("FreeType did not start");
  TLoadedFace f;
  if (FT_New_Face(g_ft, file.c_str(), 0, &f.Face) != 0)
    throw std::runtime_error("cannot open " + file);
  // The cairo face is built over the FreeType face, which must stay open while cairo uses it.
  f.Cairo = cairo_ft_font_face_create_for_ft_face(f.Face, 0);
  g_faces[key] = f;
  return f.Cairo;
}

void UseFont(cairo_t* cr, cairo_font_face_t* face, double pixelSize, bool fullHinting) {
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, pixelSize);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o,
                                    fullHinting ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

double TextWidth(cairo_t* cr, const char* utf8) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8, &e);
  // The advance, not the ink extents, so trailing spaces count toward the width.
  return e.x_advance;
}

void ReleaseFonts() {
  for (auto& [key, f] : g_faces) {
    cairo_font_face_destroy(f.Cairo);
  }
  // A later FindFontFace for the same key opens a new FreeType face.
  g_faces.clear();
  // The FreeType faces stay with the library until exit: cairo may still cache scaled fonts that
  // refer to them.
}

bool WriteBmp24(cairo_surface_t* s, const std::string& path) {
  cairo_surface_flush(s);
  TPixels px(s);
  // The reader's own image type already writes this file: cairo's RGB24 pixels are its 0xXXRRGGBB.
  TOrbDIB32 dib;
  // Returns false when the bitmap cannot be sized; exceptions from the save other than
  // EOrbImageError propagate to the caller.
  if (!dib.SetSize(px.Width(), px.Height())) return false;
  for (int y = 0; y < px.Height(); ++y)
    for (int x = 0; x < px.Width(); ++x) dib.ScanLine(y)[x] = px.Raw(x, y);
  try {
    dib.SaveToBMP(path);
  } catch (const EOrbImageError&) {
    return false;
  }
  return true;
}

bool WriteJpeg(cairo_surface_t* s, const std::string& path, int quality) {
  cairo_surface_flush(s);
  TPixels px(s);
  // Only the fopen and fclose results reach the return value: with jpeg_std_error, a libjpeg fatal
  // error ends the process.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(px.Width());
  cinfo.image_height = static_cast<JDIMENSION>(px.Height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;
  // The integer DCT keeps the output independent of floating-point behaviour, and the Huffman
  // tables are optimised from the image alone, so the same pixels give the same bytes.
  cinfo.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(px.Width()) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    // Each scanline is unpacked from cairo's 0xXXRRGGBB words into packed R, G, B bytes in one
    // reused buffer.
    for (int x = 0; x < px.Width(); ++x) {
      TRgb c = px.Get(x, y);
      row[x * 3] = static_cast<unsigned char>(c.R);
      row[x * 3 + 1] = static_cast<unsigned char>(c.G);
      row[x * 3 + 2] = static_cast<unsigned char>(c.B);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(f) == 0;
}

bool WritePng(cairo_surface_t* s, const std::string& path) {
  return cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}
