// Shared pieces of the artwork tool: colours, shapes (rounded rectangles, the open book), a pixel
// view of cairo image surfaces, font lookup and the three file writers (BMP, JPEG, PNG).
//
// Everything here is deterministic: no clocks, no random seeds from outside, no file metadata
// that changes between runs, so the same fonts and code give the same bytes.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>

struct TRgb {
  int R = 0, G = 0, B = 0;
};

constexpr TRgb Mix(TRgb a, TRgb b, double t) {
  auto m = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
  return {m(a.R, b.R), m(a.G, b.G), m(a.B, b.B)};
}

inline void SetSource(cairo_t* cr, TRgb c, double alpha = 1.0) {
  if (alpha >= 1.0)
    cairo_set_source_rgb(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0);
  else
    cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, alpha);
}

// Adds a closed rectangle with corners rounded to radius r as a new sub-path.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// An open book seen from above. The spine stands at x = Cx and each page is Pw wide; the outer
// edges run from Top to Bottom. The pages bow: near the spine the top edge sinks by up to TopBow
// and the bottom edge by up to BottomBow. u runs from the spine (0) to the outer edge (1); side is
// -1 for the left page and 1 for the right one.
struct TOpenBook {
  double Cx, Pw, Top, Bottom, TopBow, BottomBow;
  int Steps;  // segments of each curved edge in PagePath

  double PageTop(double u) const {
    return Top + TopBow * (1 - u) * (1 - u) - 3 * std::sin(M_PI * u);
  }
  double PageBottom(double u) const {
    return Bottom + BottomBow * (1 - u) * (1 - u) - 2 * std::sin(M_PI * u);
  }
  double PageX(double u, int side) const { return Cx + side * Pw * u; }
  // One page's outline as a new path, grown outwards by grow and moved down by drop.
  void PagePath(cairo_t* cr, int side, double grow, double drop = 0) const;
  // The edges of the leaves under the top pages: layers outlines, each grown step beyond the one
  // above it, the deeper ones darker; drawn from the deepest up.
  void LeafEdges(cairo_t* cr, int layers, double step) const;
};

// Direct pixel access to an opaque (RGB24) cairo image surface. Call Flush before reading what
// cairo drew and MarkDirty after writing pixels that cairo will draw over.
class TPixels {
 public:
  explicit TPixels(cairo_surface_t* s);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TRgb Get(int x, int y) const;
  uint32_t Raw(int x, int y) const;
  void Set(int x, int y, TRgb c);
  void SetRaw(int x, int y, uint32_t v);
  void Fill(int x, int y, int w, int h, TRgb c);
  void Flush();
  void MarkDirty();

 private:
  cairo_surface_t* FSurface;
  unsigned char* FData;
  int FWidth, FHeight, FStride;
};

// A cairo font face for an installed font, found through fontconfig by family and style
// ("NanumMyeongjo", "Bold"). Throws when the family is not installed, so a missing package
// stops the build instead of silently drawing with another font.
cairo_font_face_t* FindFontFace(const std::string& family, const std::string& style = "Regular");
// Applies the face, size (pixels) and the tool's fixed text rendering options (grey antialias,
// slight hinting unless full hinting is asked for, hinted metrics). Full hinting snaps stems to
// whole pixels, which small text on the skin needs to look crisp.
void UseFont(cairo_t* cr, cairo_font_face_t* face, double pixelSize, bool fullHinting = false);
double TextWidth(cairo_t* cr, const char* utf8);
void ReleaseFonts();

// 24-bit bottom-up Windows bitmap of an RGB24 surface.
bool WriteBmp24(cairo_surface_t* s, const std::string& path);
// Baseline JPEG, 4:2:0, fixed quality, no metadata beyond the JFIF header.
bool WriteJpeg(cairo_surface_t* s, const std::string& path, int quality);
bool WritePng(cairo_surface_t* s, const std::string& path);
