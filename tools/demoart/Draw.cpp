#include "Draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace draw {

namespace {

int Clamp255(double v) { return v < 0 ? 0 : v > 255 ? 255 : int(v + 0.5); }

struct Glyph {
    char c;
    uint8_t rows[7];
};

const Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C}},
    {',', {0, 0, 0, 0, 0x0C, 0x04, 0x08}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0, 0x04}},
    {'-', {0, 0, 0, 0x1F, 0, 0, 0}},
    {':', {0, 0x0C, 0x0C, 0, 0x0C, 0x0C, 0}},
    {'\'', {0x04, 0x04, 0x08, 0, 0, 0, 0}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'+', {0, 0x04, 0x04, 0x1F, 0x04, 0x04, 0}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
};

const Glyph* Find(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr;
}

// Coverage of a pixel by a shape, from 4 x 4 samples.
template <class Inside>
double Coverage(int x, int y, Inside inside) {
    int n = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++n;
    return n / 16.0;
}

}  // namespace

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto ch = [&](int s) {
        double va = (a >> s) & 0xFF, vb = (b >> s) & 0xFF;
        return uint32_t(Clamp255(va + (vb - va) * t)) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

uint32_t Shade(uint32_t c, double f) {
    if (f >= 1) return Mix(c, 0xFFFFFF, f - 1);
    return Mix(0x000000, c, f);
}

double Noise(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFF) / 65535.0;
}

void Blend(RgbaImage& img, int x, int y, uint32_t rgb, double alpha) {
    if (x < 0 || y < 0 || x >= img.w || y >= img.h || alpha <= 0) return;
    uint8_t* p = img.At(x, y);
    double a = std::min(alpha, 255.0) / 255.0;
    double da = p[3] / 255.0;
    double oa = a + da * (1 - a);
    if (oa <= 0) return;
    auto ch = [&](int i, int s) {
        double src = (rgb >> s) & 0xFF;
        p[i] = uint8_t(Clamp255((src * a + p[i] * da * (1 - a)) / oa));
    };
    ch(0, 16);
    ch(1, 8);
    ch(2, 0);
    p[3] = uint8_t(Clamp255(oa * 255));
}

void FillRect(RgbaImage& img, int x, int y, int w, int h, uint32_t rgb, double alpha) {
    for (int j = std::max(0, y); j < std::min(img.h, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(img.w, x + w); ++i) Blend(img, i, j, rgb, alpha);
}

void GradientRect(RgbaImage& img, int x, int y, int w, int h, uint32_t top, uint32_t bottom, double alpha) {
    for (int j = 0; j < h; ++j) FillRect(img, x, y + j, w, 1, Mix(top, bottom, h > 1 ? j / double(h - 1) : 0), alpha);
}

void Outline(RgbaImage& img, int x, int y, int w, int h, uint32_t rgb, int thick, double alpha) {
    FillRect(img, x, y, w, thick, rgb, alpha);
    FillRect(img, x, y + h - thick, w, thick, rgb, alpha);
    FillRect(img, x, y + thick, thick, h - 2 * thick, rgb, alpha);
    FillRect(img, x + w - thick, y + thick, thick, h - 2 * thick, rgb, alpha);
}

void Bevel(RgbaImage& img, int x, int y, int w, int h, uint32_t base, int thick, bool sunken) {
    uint32_t light = Shade(base, 1.45), dark = Shade(base, 0.45);
    if (sunken) std::swap(light, dark);
    for (int t = 0; t < thick; ++t) {
        FillRect(img, x + t, y + t, w - 2 * t, 1, light);
        FillRect(img, x + t, y + t, 1, h - 2 * t, light);
        FillRect(img, x + t, y + h - 1 - t, w - 2 * t, 1, dark);
        FillRect(img, x + w - 1 - t, y + t, 1, h - 2 * t, dark);
    }
    Outline(img, x, y, w, h, Shade(base, 0.25));
}

void Panel(RgbaImage& img, int x, int y, int w, int h, uint32_t top, uint32_t bottom, uint32_t rim, double alpha,
           int radius) {
    double r = radius;
    auto inside = [&](double px, double py, double grow) {
        double l = x - grow, t = y - grow, rr = x + w + grow, b = y + h + grow, rad = r + grow;
        if (px < l || py < t || px > rr || py > b) return false;
        double cx = std::clamp(px, l + rad, rr - rad), cy = std::clamp(py, t + rad, b - rad);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= rad * rad;
    };
    for (int j = y - 2; j < y + h + 2; ++j) {
        for (int i = x - 2; i < x + w + 2; ++i) {
            double outer = Coverage(i, j, [&](double px, double py) { return inside(px, py, 0); });
            if (outer <= 0) continue;
            double rimc = Coverage(i, j, [&](double px, double py) { return inside(px, py, -2); });
            double fillc = Coverage(i, j, [&](double px, double py) { return inside(px, py, -3); });
            Blend(img, i, j, 0x100C08, alpha * outer);
            if (rimc > 0) Blend(img, i, j, rim, alpha * rimc);
            if (fillc > 0) {
                double t = h > 1 ? (j - y) / double(h - 1) : 0;
                Blend(img, i, j, Mix(top, bottom, t), alpha * fillc);
            }
        }
    }
}

void Ellipse(RgbaImage& img, double cx, double cy, double rx, double ry, uint32_t rgb, double alpha) {
    if (rx <= 0 || ry <= 0) return;
    for (int j = int(cy - ry) - 1; j <= int(cy + ry) + 1; ++j) {
        for (int i = int(cx - rx) - 1; i <= int(cx + rx) + 1; ++i) {
            double c = Coverage(i, j, [&](double px, double py) {
                double dx = (px - cx) / rx, dy = (py - cy) / ry;
                return dx * dx + dy * dy <= 1;
            });
            if (c > 0) Blend(img, i, j, rgb, alpha * c);
        }
    }
}

void OutlinedEllipse(RgbaImage& img, double cx, double cy, double rx, double ry, uint32_t fill, uint32_t edge_rgb,
                     double edge) {
    Ellipse(img, cx, cy, rx + edge, ry + edge, edge_rgb);
    Ellipse(img, cx, cy, rx, ry, fill);
}

void Polygon(RgbaImage& img, const std::vector<Pt>& pts, uint32_t rgb, double alpha) {
    if (pts.size() < 3) return;
    double minx = pts[0].x, maxx = minx, miny = pts[0].y, maxy = miny;
    for (const Pt& p : pts) {
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    auto inside = [&](double px, double py) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            if ((pts[i].y > py) != (pts[j].y > py) &&
                px < (pts[j].x - pts[i].x) * (py - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
        }
        return in;
    };
    for (int j = int(std::floor(miny)); j <= int(std::ceil(maxy)); ++j)
        for (int i = int(std::floor(minx)); i <= int(std::ceil(maxx)); ++i) {
            double c = Coverage(i, j, inside);
            if (c > 0) Blend(img, i, j, rgb, alpha * c);
        }
}

void Line(RgbaImage& img, double x0, double y0, double x1, double y1, double width, uint32_t rgb, double alpha) {
    double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) {
        Ellipse(img, x0, y0, width / 2, width / 2, rgb, alpha);
        return;
    }
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Polygon(img, {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, rgb, alpha);
}

int TextWidth(const std::string& text, int scale) { return text.empty() ? 0 : int(text.size()) * 6 * scale - scale; }

void Text(RgbaImage& img, int x, int y, const std::string& text, int scale, uint32_t rgb, double alpha) {
    for (size_t k = 0; k < text.size(); ++k) {
        const Glyph* g = Find(text[k]);
        if (!g) continue;
        int gx = x + int(k) * 6 * scale;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[row] & (0x10 >> col))
                    FillRect(img, gx + col * scale, y + row * scale, scale, scale, rgb, alpha);
    }
}

void TextOutlined(RgbaImage& img, int cx, int y, const std::string& text, int scale, uint32_t rgb, uint32_t outline) {
    int x = cx - TextWidth(text, scale) / 2;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) Text(img, x + dx, y + dy, text, scale, outline);
    Text(img, x + 1, y + 2, text, scale, outline, 120);
    Text(img, x, y, text, scale, rgb);
}

}  // namespace draw
