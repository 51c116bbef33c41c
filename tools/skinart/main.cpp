// tav_skinart OUTDIR [--previews]
// tav_skinart OUTDIR --icons [--previews]
//
// Draws the reader's skin image and splash picture and writes OUTDIR/skin.bmp and
// OUTDIR/splash.jpg; with --previews also a contact sheet of the skin and mock-ups of the whole
// window. With --icons it draws only the application icon instead, as the icon-theme folders
// OUTDIR/<n>x<n>/apps/tavinel.png (and with --previews a review sheet, OUTDIR/icons.png). The
// same fonts and code always give the same bytes.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "Icon.h"
#include "Preview.h"
#include "SkinArt.h"
#include "Splash.h"

namespace {

bool Save(bool ok, const std::string& path) {
  if (!ok) std::fprintf(stderr, "tav_skinart: cannot write %s\n", path.c_str());
  return ok;
}

int RunIcons(const std::string& dir, bool previews) {
  int status = Save(WriteIconSet(dir), dir + "/<n>x<n>/apps/tavinel.png") ? 0 : 1;
  if (previews) {
    cairo_surface_t* sheet = IconSheet();
    if (!Save(WritePng(sheet, dir + "/icons.png"), dir + "/icons.png")) status = 1;
    cairo_surface_destroy(sheet);
  }
  return status;
}

int Run(const std::string& dir, bool previews) {
  cairo_surface_t* skin = DrawSkin();
  int status = 0;
  for (const std::string& p : CheckSeams(skin)) {
    std::fprintf(stderr, "tav_skinart: seam: %s\n", p.c_str());
    status = 1;
  }
  if (!Save(WriteBmp24(skin, dir + "/skin.bmp"), dir + "/skin.bmp")) status = 1;
  cairo_surface_t* splash = DrawSplash();
  if (!Save(WriteJpeg(splash, dir + "/splash.jpg", 90), dir + "/splash.jpg")) status = 1;
  if (previews) {
    cairo_surface_t* sheet = ContactSheet(skin);
    if (!Save(WritePng(sheet, dir + "/contact.png"), dir + "/contact.png")) status = 1;
    cairo_surface_destroy(sheet);
    struct {
      int W, H;
      bool Dark;
      bool Max;
      const char* Name;
    } shots[] = {
        {600, 450, false, false, "preview-600x450.png"},
        {1280, 800, false, false, "preview-1280x800.png"},
        {600, 450, true, false, "preview-600x450-green.png"},
        {1280, 800, true, false, "preview-1280x800-green.png"},
        {1280, 800, false, true, "preview-1280x800-maximized.png"},
    };
    for (const auto& s : shots) {
      TWindowMock m;
      m.W = s.W;
      m.H = s.H;
      m.Maximized = s.Max;
      if (s.Dark) {
        m.Page = {0, 78, 0};
        m.Text = {251, 251, 251};
      }
      cairo_surface_t* w = AssembleWindow(skin, m);
      const std::string path = dir + "/" + s.Name;
      if (!Save(WritePng(w, path), path)) status = 1;
      cairo_surface_destroy(w);
    }
    cairo_surface_t* big = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 484, 304);
    cairo_t* cr = cairo_create(big);
    cairo_set_source_surface(cr, splash, 0, 0);
    cairo_paint(cr);
    // The build text the reader draws over the picture, to check that it reads.
    UseFont(cr, FindFontFace("UnGungseo"), 16);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 10, 20 + 13);
    cairo_show_text(cr, "Build 140");
    cairo_destroy(cr);
    if (!Save(WritePng(big, dir + "/splash-preview.png"), dir + "/splash-preview.png")) status = 1;
    cairo_surface_destroy(big);
  }
  cairo_surface_destroy(splash);
  cairo_surface_destroy(skin);
  ReleaseFonts();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  bool previews = false, icons = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--previews") == 0)
      previews = true;
    else if (std::strcmp(argv[i], "--icons") == 0)
      icons = true;
    else if (dir.empty())
      dir = argv[i];
    else
      dir.clear(), i = argc;
  }
  if (dir.empty()) {
    std::fprintf(stderr, "usage: tav_skinart OUTDIR [--icons] [--previews]\n");
    return 2;
  }
  try {
    return icons ? RunIcons(dir, previews) : Run(dir, previews);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tav_skinart: %s\n", e.what());
    return 1;
  }
}
