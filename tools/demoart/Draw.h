// Small drawing kit for the demo art: shapes with soft edges, gradients, bevels
// and a built-in 5 x 7 pixel font, all onto RGBA pictures. Every operation clips
// to the picture.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "PictureTypes.h"

namespace draw {

struct Pt {
    double x, y;
};

// Colour helpers (0xRRGGBB).
uint32_t Mix(uint32_t a, uint32_t b, double t);
uint32_t Shade(uint32_t c, double factor);  // factor < 1 darker, > 1 lighter
// Deterministic noise in 0..1 for (x, y, seed).
double Noise(int x, int y, uint32_t seed);

// Blends a colour with alpha 0..255 over the pixel.
void Blend(RgbaImage& img, int x, int y, uint32_t rgb, double alpha);
void FillRect(RgbaImage& img, int x, int y, int w, int h, uint32_t rgb, double alpha = 255);
void GradientRect(RgbaImage& img, int x, int y, int w, int h, uint32_t top, uint32_t bottom, double alpha = 255);
// A raised (or, with `sunken`, pressed) bevelled frame of the given thickness.
void Bevel(RgbaImage& img, int x, int y, int w, int h, uint32_t base, int thick, bool sunken = false);
// A panel: rounded corners, vertical gradient, light rim, dark outline.
void Panel(RgbaImage& img, int x, int y, int w, int h, uint32_t top, uint32_t bottom, uint32_t rim, double alpha = 255,
           int radius = 6);
void Outline(RgbaImage& img, int x, int y, int w, int h, uint32_t rgb, int thick = 1, double alpha = 255);

// Shapes with anti-aliased edges (4 x 4 samples per pixel).
void Ellipse(RgbaImage& img, double cx, double cy, double rx, double ry, uint32_t rgb, double alpha = 255);
void Polygon(RgbaImage& img, const std::vector<Pt>& pts, uint32_t rgb, double alpha = 255);
void Line(RgbaImage& img, double x0, double y0, double x1, double y1, double width, uint32_t rgb, double alpha = 255);
// A shape with a dark outline `edge` pixels wide: drawn as the outline polygon
// grown by the edge, then the fill.
void OutlinedEllipse(RgbaImage& img, double cx, double cy, double rx, double ry, uint32_t fill, uint32_t edge_rgb,
                     double edge = 1.2);

// Text in the built-in font: 5 x 7 cells, `scale` pixels per cell pixel, one
// cell of spacing. Letters are shown as capitals; unknown characters as blanks.
int TextWidth(const std::string& text, int scale);
void Text(RgbaImage& img, int x, int y, const std::string& text, int scale, uint32_t rgb, double alpha = 255);
// Text with a one-pixel dark outline, centred on cx.
void TextOutlined(RgbaImage& img, int cx, int y, const std::string& text, int scale, uint32_t rgb, uint32_t outline);

}  // namespace draw
