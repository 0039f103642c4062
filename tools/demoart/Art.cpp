#include "Art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "Draw.h"

namespace art {

using namespace draw;

namespace {

constexpr double kPi = 3.14159265358979;

int ParseIntOr(const std::string& s, int fallback) {
    if (s.empty()) return fallback;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 0);
    if (!end || *end || v < -100000 || v > 100000) return fallback;
    return int(v);
}

// "X,Y,W,H" -> four numbers; false when malformed.
bool Rect4(const std::string& s, int r[4]) {
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        size_t comma = s.find(',', at);
        std::string part = s.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        r[i] = ParseIntOr(part, -1000000);
        if (r[i] == -1000000) return false;
        if (i < 3 && comma == std::string::npos) return false;
        at = comma + 1;
    }
    return true;
}

int Side(int v, int fallback) { return v >= 1 && v <= 2048 ? v : fallback; }

struct Theme {
    uint32_t top, bottom, far, near, ground;
    bool moon;
    bool stars;
};

Theme ThemeOf(const std::string& name) {
    if (name == "night") return {0x060A18, 0x24406A, 0x1A2440, 0x121A2C, 0x0E1420, true, true};
    if (name == "dusk") return {0x1C1838, 0xD0607A, 0x4A3050, 0x2C2038, 0x1C1424, false, true};
    if (name == "day") return {0x3C7DD9, 0xCDEBF7, 0x6F8FB0, 0x4E7A4A, 0x3E6436, false, false};
    return {0x263A6A, 0xF4A860, 0x5A4A6A, 0x3A3450, 0x241E30, false, true};  // dawn
}

// A ridge line across the picture: y for each x, from layered sine waves.
double Ridge(double x, double base, double amp, uint32_t seed) {
    return base - amp * (0.55 * std::sin(x * 0.011 + seed) + 0.3 * std::sin(x * 0.027 + seed * 2.1) +
                         0.15 * std::sin(x * 0.071 + seed * 0.7));
}

void Landscape(RgbaImage& img, const Theme& t) {
    int w = img.w, h = img.h;
    GradientRect(img, 0, 0, w, h, t.top, t.bottom);
    // Stars or sun.
    for (int i = 0; i < (t.stars ? 120 : 0); ++i) {
        int x = int(Noise(i, 1, 7) * w), y = int(Noise(i, 2, 7) * h * 0.5);
        FillRect(img, x, y, 1, 1, 0xFFFFFF, 60 + 120 * Noise(i, 3, 7));
    }
    double sx = w * 0.72, sy = h * 0.26;
    Ellipse(img, sx, sy, 60, 60, t.moon ? 0xC8D8FF : 0xFFE0A0, 40);
    Ellipse(img, sx, sy, 34, 34, t.moon ? 0xF0F4FF : 0xFFF2C8);
    // Far mountains, a castle on the near hill, the near ground.
    for (int x = 0; x < w; ++x) {
        int top = int(Ridge(x, h * 0.62, h * 0.12, 3));
        GradientRect(img, x, top, 1, h - top, Mix(t.far, t.bottom, 0.25), t.far);
    }
    double cx = w * 0.24, cy = Ridge(w * 0.24, h * 0.74, h * 0.05, 11);
    uint32_t castle = Shade(t.near, 0.8);
    FillRect(img, int(cx - 60), int(cy - 70), 120, 80, castle);
    for (int k = 0; k < 4; ++k) {
        int tx = int(cx - 70 + k * 36);
        FillRect(img, tx, int(cy - 110), 22, 120, castle);
        Polygon(img, {{tx - 4.0, cy - 110}, {tx + 11.0, cy - 140}, {tx + 26.0, cy - 110}}, Shade(castle, 0.8));
        FillRect(img, tx + 8, int(cy - 90), 5, 8, 0xFFD070, 200);
    }
    for (int x = 0; x < w; ++x) {
        int top = int(Ridge(x, h * 0.76, h * 0.05, 11));
        GradientRect(img, x, top, 1, h - top, t.near, t.ground);
    }
    // Mist over the valley.
    for (int y = int(h * 0.6); y < int(h * 0.8); ++y)
        FillRect(img, 0, y, w, 1, 0xFFFFFF, 22 * std::sin((y - h * 0.6) / (h * 0.2) * kPi));
}

// Smooth noise in 0..1: the hash noise on a grid of `cell` pixels, blended
// between the grid points, two octaves.
double SmoothNoise(double x, double y, double cell, uint32_t seed) {
    double sum = 0, weight = 0, amp = 1;
    for (int octave = 0; octave < 3; ++octave, cell /= 2, amp /= 2, seed += 31) {
        const double gx = x / cell, gy = y / cell;
        const int ix = int(std::floor(gx)), iy = int(std::floor(gy));
        double fx = gx - ix, fy = gy - iy;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        const double top = Noise(ix, iy, seed) * (1 - fx) + Noise(ix + 1, iy, seed) * fx;
        const double bottom = Noise(ix, iy + 1, seed) * (1 - fx) + Noise(ix + 1, iy + 1, seed) * fx;
        sum += amp * (top * (1 - fy) + bottom * fy);
        weight += amp;
    }
    return sum / weight;
}

// The world seen from above: a land of meadows, woods and mountains in a sea,
// a river and the road between the places. The places' own pictures are drawn
// on it by the program (the town about (300, 330), the meadow about (470, 170)
// of an 800 x 600 picture); the picture's corners are left for the controls.
void WorldLand(RgbaImage& img) {
    const int w = img.w, h = img.h;
    const double sx = w / 800.0, sy = h / 600.0;
    // The land's height: lobes of an island, a rugged coast from the noise.
    struct Lobe {
        double x, y, rx, ry;
    };
    static const Lobe kLobes[] = {
        {390, 270, 300, 190}, {250, 380, 170, 120}, {560, 180, 170, 130}, {600, 380, 130, 110}, {180, 190, 120, 100}};
    auto height = [&](int x, int y) {
        const double px = x / sx, py = y / sy;
        double best = -1;
        for (const Lobe& l : kLobes) {
            const double dx = (px - l.x) / l.rx, dy = (py - l.y) / l.ry;
            best = std::max(best, 1 - dx * dx - dy * dy);
        }
        return best + (SmoothNoise(px, py, 90, 5) - 0.5) * 0.7;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double e = height(x, y);
            uint32_t c;
            if (e < -0.12)
                c = Mix(0x16305A, 0x24507E, std::clamp(1 + e, 0.0, 1.0));  // deep sea
            else if (e < 0)
                c = Mix(0x24507E, 0x3E7AA6, (e + 0.12) / 0.12);  // shallows
            else if (e < 0.04)
                c = 0xD8C48A;  // the beach
            else {
                const double green = SmoothNoise(x / sx, y / sy, 40, 17);
                c = Mix(0x5E9A44, 0x3E7A34, green);
                if (e > 0.55) c = Mix(c, 0x7A8A58, std::min(1.0, (e - 0.55) * 3));  // the uplands
            }
            // A little grain so that the land does not look flat.
            c = Shade(c, 0.94 + 0.12 * Noise(x, y, 23));
            img.Set(x, y, c);
        }
    auto onLand = [&](double px, double py) { return height(int(px * sx), int(py * sy)) > 0.06; };
    // Woods: dark round crowns where the second noise is high.
    for (int k = 0; k < 900; ++k) {
        const double px = 40 + Noise(k, 1, 41) * 720, py = 30 + Noise(k, 2, 41) * 480;
        if (!onLand(px, py) || SmoothNoise(px, py, 70, 43) < 0.56) continue;
        // Keep the places' own ground clear.
        if (std::hypot(px - 300, py - 320) < 70 || std::hypot(px - 470, py - 160) < 45) continue;
        const double r = (4 + 3 * Noise(k, 3, 41)) * sx;
        Ellipse(img, px * sx, py * sy + r * 0.5, r, r * 0.5, 0x000000, 60);
        OutlinedEllipse(img, px * sx, py * sy, r, r * 0.9, 0x2E6228, 0x163014, 1.0);
        Ellipse(img, px * sx - r * 0.3, py * sy - r * 0.3, r * 0.4, r * 0.35, 0x5A9A48, 200);
    }
    // Mountains along the north-west and the east, snow on the high ones.
    for (int k = 0; k < 26; ++k) {
        const bool west = k < 16;
        const double t = west ? k / 15.0 : (k - 16) / 9.0;
        const double px = west ? 110 + t * 200 + Noise(k, 1, 53) * 20 : 640 + Noise(k, 1, 53) * 40;
        const double py = west ? 170 - t * 90 + Noise(k, 2, 53) * 30 : 250 + t * 160;
        if (!onLand(px, py + 10)) continue;
        const double half = (16 + 10 * Noise(k, 3, 53)) * sx, tall = half * 1.3;
        const double bx = px * sx, by = py * sy;
        Polygon(img, {{bx - half, by}, {bx, by - tall}, {bx + half, by}}, 0x6A6258);
        Polygon(img, {{bx, by - tall}, {bx + half, by}, {bx + half * 0.2, by}}, 0x4A4440);
        Polygon(img, {{bx - half * 0.3, by - tall * 0.7}, {bx, by - tall}, {bx + half * 0.3, by - tall * 0.7}},
                0xF0F4F8);
    }
    // A river from the western mountains to the southern sea, past the town.
    std::vector<Pt> river;
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        river.push_back({(220 + 40 * t + 30 * std::sin(t * 7)) * sx, (150 + 420 * t) * sy});
    }
    for (size_t i = 1; i < river.size(); ++i)
        Line(img, river[i - 1].x, river[i - 1].y, river[i].x, river[i].y, (2 + 3 * double(i) / river.size()) * sx,
             0x3E7AA6);
    // The road from the town's north gate to the meadow.
    const Pt road[] = {{300, 330}, {340, 290}, {390, 250}, {430, 205}, {470, 170}};
    for (size_t i = 1; i < std::size(road); ++i)
        Line(img, road[i - 1].x * sx, road[i - 1].y * sy, road[i].x * sx, road[i].y * sy, 4 * sx, 0xB08A5A);
    // The places' ground: a clearing each.
    Ellipse(img, 300 * sx, 330 * sy, 46 * sx, 22 * sy, 0xA08A5A, 150);
    Ellipse(img, 470 * sx, 170 * sy, 36 * sx, 16 * sy, 0x8ABA5A, 160);
    // A dark rim round the edges, like an old map's.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double edge = std::min({x, y, w - 1 - x, h - 1 - y}) / (24.0 * sx);
            if (edge < 1) Blend(img, x, y, 0x0A0A14, 200 * (1 - edge));
        }
}

void FittedLabel(RgbaImage& img, int cx, int cy, const std::string& label, uint32_t rgb, uint32_t outline, int max_w,
                 int max_scale = 2) {
    int scale = std::clamp(max_scale, 1, 2);
    // The large letters keep clear of the button's border (up to 5 pixels a side).
    if (TextWidth(label, 2) > max_w - 10 || img.h < 22) scale = 1;
    TextOutlined(img, cx, cy - 7 * scale / 2, label, scale, rgb, outline);
}

// A dark field for the light or coloured text the program types or draws into
// it (a front-end screen's input fields, a window's coloured text).
void Well(RgbaImage& img, const int r[4]) {
    FillRect(img, r[0], r[1], r[2], r[3], 0x1C1624, 240);
    Outline(img, r[0] - 1, r[1] - 1, r[2] + 2, r[3] + 2, 0xC8A060);
}

}  // namespace

std::string Args::Word(size_t i, const std::string& fallback) const { return i < words.size() ? words[i] : fallback; }

int Args::Int(size_t i, int fallback) const { return ParseIntOr(Word(i), fallback); }

uint32_t Args::Colour(size_t i, uint32_t fallback) const {
    std::string s = Word(i);
    if (s.size() == 8 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        char* end = nullptr;
        unsigned long v = std::strtoul(s.c_str() + 2, &end, 16);
        if (end && !*end) return uint32_t(v);
    }
    return fallback;
}

std::string Args::Option(const std::string& key, const std::string& fallback) const {
    auto it = options.find(key);
    return it == options.end() ? fallback : it->second;
}

// A scroll bar's place on a background: its track over the bar's rectangle and
// an arrow (as wide as the track, square) just above and just below it. The bar
// draws only its thumb over the track.
static void ScrollTrack(RgbaImage& img, int x, int y, int w, int h) {
    FillRect(img, x, y, w, h, 0x0A0810, 150);
    Outline(img, x, y, w, h, 0x6A5430);
    for (int end = 0; end < 2; ++end) {
        const int ay = end == 0 ? y - w - 1 : y + h + 1;
        GradientRect(img, x, ay, w, w, 0xE8D0A0, 0xB89A6A);
        Outline(img, x, ay, w, w, 0x3A2A18);
        const double cx = x + w / 2.0, cy = ay + w / 2.0, s = w * 0.28;
        if (end == 0)
            Polygon(img, {{cx - s, cy + s * 0.6}, {cx + s, cy + s * 0.6}, {cx, cy - s * 0.8}}, 0x2A1A0A);
        else
            Polygon(img, {{cx - s, cy - s * 0.6}, {cx + s, cy - s * 0.6}, {cx, cy + s * 0.8}}, 0x2A1A0A);
    }
}

// The panels, tracks, slots, fields and scroll tracks named by a line's options
// (the scroll tracks last, over the fields, unless the caller draws them).
static void Furnish(RgbaImage& img, const Args& a, bool scrolls = true) {
    int r[4];
    auto range = [&](const char* key, auto fn) {
        auto [b, e] = a.options.equal_range(key);
        for (auto it = b; it != e; ++it)
            if (Rect4(it->second, r)) fn();
    };
    range("panel", [&] { Panel(img, r[0], r[1], r[2], r[3], 0x2A2238, 0x120E1C, 0xB08A4A, 215); });
    range("track", [&] {
        FillRect(img, r[0], r[1], r[2], r[3], 0x0A0810, 200);
        Outline(img, r[0], r[1], r[2], r[3], 0x6A5430);
    });
    range("slot", [&] {
        Panel(img, r[0] + 4, r[1] + 4, r[2] - 8, r[3] - 8, 0x302840, 0x18121E, 0x7A6238, 190, 10);
        // The shadow the hero stands on, under the point where the screen
        // places a figure's feet ("feet:DX,DY" from the slot's corner).
        int fx = r[2] / 2, fy = r[3] * 3 / 4;
        if (int f[2]; std::sscanf(a.Option("feet").c_str(), "%d,%d", &f[0], &f[1]) == 2) fx = f[0], fy = f[1];
        Ellipse(img, r[0] + fx, r[1] + fy, r[2] * 0.22, r[3] * 0.05, 0x000000, 110);
    });
    range("field", [&] {
        FillRect(img, r[0], r[1], r[2], r[3], 0xF4ECD8, 235);
        Outline(img, r[0] - 1, r[1] - 1, r[2] + 2, r[3] + 2, 0x4A3820);
    });
    range("well", [&] { Well(img, r); });
    // A plate of middle tone under texts the program draws both dark and light
    // (a tab strip whose open tab's caption is black, the others' white; a
    // figure black as it stands, bright green once changed): each reads on it
    // at about 4:1.
    range("plate", [&] {
        FillRect(img, r[0], r[1], r[2], r[3], 0x7A6A4C, 255);
        Outline(img, r[0] - 1, r[1] - 1, r[2] + 2, r[3] + 2, 0x4A3820);
    });
    // An empty tick box: the program lays its mark inside while ticked.
    range("tickbox", [&] {
        FillRect(img, r[0], r[1], r[2], r[3], 0x1C1624, 240);
        Outline(img, r[0], r[1], r[2], r[3], 0xE8D8B0);
    });
    // A window the program shows something through (a frame drawn in front of
    // a portrait): rimmed, and clear inside.
    range("hole", [&] {
        Outline(img, r[0] - 1, r[1] - 1, r[2] + 2, r[3] + 2, 0xC09050);
        for (int y = std::max(0, r[1]); y < std::min(img.h, r[1] + r[3]); ++y)
            for (int x = std::max(0, r[0]); x < std::min(img.w, r[0] + r[2]); ++x) img.At(x, y)[3] = 0;
    });
    if (scrolls) range("scroll", [&] { ScrollTrack(img, r[0], r[1], r[2], r[3]); });
}

// The chosen tab of a strip ("mark:X,Y,W,H"): a golden field over the tab's own.
static void MarkTabs(RgbaImage& img, const Args& a) {
    int r[4];
    auto [b, e] = a.options.equal_range("mark");
    for (auto it = b; it != e; ++it) {
        if (!Rect4(it->second, r)) continue;
        FillRect(img, r[0], r[1], r[2], r[3], 0xF0D890, 240);
        Outline(img, r[0], r[1], r[2], r[3], 0x8A6A30);
    }
}

// The texts named by a line's options, over everything else drawn on the picture.
static void Label(RgbaImage& img, const Args& a) {
    auto [b, e] = a.options.equal_range("text");
    for (auto it = b; it != e; ++it) {
        // X,Y,SCALE,TEXT
        const std::string& s = it->second;
        size_t c1 = s.find(','), c2 = s.find(',', c1 + 1), c3 = s.find(',', c2 + 1);
        if (c1 == std::string::npos || c2 == std::string::npos || c3 == std::string::npos) continue;
        int x = ParseIntOr(s.substr(0, c1), 0), y = ParseIntOr(s.substr(c1 + 1, c2 - c1 - 1), 0);
        int scale = std::clamp(ParseIntOr(s.substr(c2 + 1, c3 - c2 - 1), 1), 1, 6);
        TextOutlined(img, x, y, s.substr(c3 + 1), scale, 0xF8E0A0, 0x20140A);
    }
}

RgbaImage Screen(const Args& a) {
    RgbaImage img(Side(a.Int(1, 800), 800), Side(a.Int(2, 600), 600));
    // "land" draws the world from above (the world map), the other themes a
    // view of the country under the sky.
    if (a.Word(0) == "land")
        WorldLand(img);
    else
        Landscape(img, ThemeOf(a.Word(0)));
    Furnish(img, a);
    MarkTabs(img, a);
    Label(img, a);
    std::string title = a.Option("title");
    if (!title.empty()) {
        // The title plate at the top middle, or centred on x at y of "titleat:X,Y"
        // where the screen's own parts leave the top no room.
        int cx = img.w / 2, top = 10;
        const std::string at = a.Option("titleat");
        if (const size_t comma = at.find(','); comma != std::string::npos) {
            cx = ParseIntOr(at.substr(0, comma), cx);
            top = ParseIntOr(at.substr(comma + 1), top);
        }
        Panel(img, cx - TextWidth(title, 4) / 2 - 24, top, TextWidth(title, 4) + 48, 48, 0x5A2A1A, 0x2A120A, 0xE0B060,
              230, 10);
        TextOutlined(img, cx, top + 10, title, 4, 0xFFE8A8, 0x301808);
    }
    return img;
}

// The colour an option names as "KEY:0xRRGGBB", else `fallback`.
static uint32_t OptionColour(const Args& a, const char* key, uint32_t fallback) {
    const std::string s = a.Option(key);
    if (s.size() != 8 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return fallback;
    char* end = nullptr;
    const unsigned long v = std::strtoul(s.c_str() + 2, &end, 16);
    return end && !*end ? uint32_t(v) : fallback;
}

// A letter's envelope centred on (cx, cy), for a button too small for a word:
// the paper with a dark rim and the flap's V.
static void Envelope(RgbaImage& img, int cx, int cy, uint32_t paper) {
    const int w = std::min(img.w - 2, 10), h = std::max(w * 2 / 3, 4);
    const int x = cx - w / 2, y = cy - h / 2;
    constexpr uint32_t kRim = 0x281408;
    FillRect(img, x, y, w, h, paper, 255);
    Outline(img, x, y, w, h, kRim, 1, 255);
    for (int i = 1; i <= w / 2 - 1; ++i) {
        const int fy = y + std::min(i, h - 2);
        FillRect(img, x + i, fy, 1, 1, kRim, 255);
        FillRect(img, x + w - 1 - i, fy, 1, 1, kRim, 255);
    }
}

Frames Button(const Args& a) {
    int w = Side(a.Int(0, 80), 80), h = Side(a.Int(1, 28), 28);
    uint32_t c = a.Colour(2, 0x8A5A2A);
    std::string label = a.Word(3);
    // "letters:1" keeps the small letters where the large ones would fit, so
    // that a row of buttons letters alike.
    const int letters = ParseIntOr(a.Option("letters"), 2);
    // "face:0xRRGGBB": the resting frame in its own (light) colour, for a
    // button whose caption the program draws black at rest and white under
    // the pointer: the other frames stay dark.
    const uint32_t face = OptionColour(a, "face", c);
    Frames f;
    for (int state = 0; state < 4; ++state) {
        RgbaImage img(w, h);
        // Under the pointer the program's white caption reads on the whole
        // face, its light top included: that face is lifted less than an
        // art-lettered button's.
        const double lift = face != c ? 1.2 : 1.3;
        uint32_t base = state == 1 ? Shade(c, lift) : state == 2 ? Shade(c, 0.75) : state == 3 ? 0x5A5A5A : face;
        Panel(img, 0, 0, w, h, Shade(base, 1.35), Shade(base, 0.7), state == 1 ? 0xFFF0B0 : 0xD8B068, 255,
              std::min(8, h / 3));
        if (state != 2) FillRect(img, 4, 4, w - 8, h / 3, 0xFFFFFF, 35);
        int dy = state == 2 ? 1 : 0;
        uint32_t text = state == 3 ? 0xA0A0A0 : state == 1 ? 0xFFFFFF : 0xFFF0C8;
        if (!label.empty()) FittedLabel(img, w / 2 + dy, h / 2 + dy, label, text, 0x281408, w, letters);
        if (a.Option("mark") == "letter") Envelope(img, w / 2, h / 2 + dy, state == 3 ? 0xA0A0A0 : 0xFFF4D0);
        f.images.push_back(std::move(img));
    }
    return f;
}

Frames Arrow(const Args& a) {
    int w = Side(a.Int(0, 20), 20), h = Side(a.Int(1, 20), 20);
    std::string dir = a.Word(2, "down");
    uint32_t c = a.Colour(3, 0x8A5A2A);
    Frames f;
    for (int state = 0; state < 4; ++state) {
        RgbaImage img(w, h);
        uint32_t base = state == 1 ? Shade(c, 1.3) : state == 2 ? Shade(c, 0.75) : state == 3 ? 0x5A5A5A : c;
        Panel(img, 0, 0, w, h, Shade(base, 1.3), Shade(base, 0.7), 0xD8B068, 255, std::min(w, h) / 3);
        double cx = w / 2.0 + (state == 2), cy = h / 2.0 + (state == 2), s = std::min(w, h) * 0.26;
        uint32_t mark = state == 3 ? 0x9A9A9A : 0xFFF4D0;
        std::vector<Pt> tri;
        if (dir == "up")
            tri = {{cx - s, cy + s * 0.6}, {cx + s, cy + s * 0.6}, {cx, cy - s * 0.8}};
        else if (dir == "left" || dir == "turnl")
            tri = {{cx + s * 0.6, cy - s}, {cx + s * 0.6, cy + s}, {cx - s * 0.8, cy}};
        else if (dir == "right" || dir == "turnr")
            tri = {{cx - s * 0.6, cy - s}, {cx - s * 0.6, cy + s}, {cx + s * 0.8, cy}};
        else
            tri = {{cx - s, cy - s * 0.6}, {cx + s, cy - s * 0.6}, {cx, cy + s * 0.8}};
        Polygon(img, tri, mark);
        if (dir == "turnl" || dir == "turnr") Ellipse(img, cx, cy - s * 1.1, s * 0.5, s * 0.25, mark, 160);
        f.images.push_back(std::move(img));
    }
    return f;
}

RgbaImage Bar(const Args& a) {
    int w = Side(a.Int(0, 160), 160), h = Side(a.Int(1, 20), 20);
    uint32_t c = a.Colour(2, 0xE0B060);
    double alpha = std::clamp(a.Int(3, 150), 0, 255);
    // A bar that holds text keeps its top dark (lit:1): the text reads on it.
    const double lit = std::clamp(std::atof(a.Option("lit", "1.3").c_str()), 0.8, 2.0);
    RgbaImage img(w, h);
    // A stripe of a pixel or two is one column of a bar the program lays
    // side by side: no faded ends, no rim (a rim would be the whole stripe).
    const bool stripe = w <= 2;
    for (int x = 0; x < w; ++x) {
        double edge = stripe ? 1.0 : std::min(1.0, std::min(x, w - 1 - x) / double(std::max(1, h)));
        GradientRect(img, x, 0, 1, h, Shade(c, lit), Shade(c, 0.8), alpha * edge);
    }
    if (!stripe) Outline(img, 0, 0, w, h, Shade(c, 1.5), 1, alpha * 0.8);
    return img;
}

// A check mark filling a side x side square at x, y.
static void CheckMark(RgbaImage& img, int x, int y, int side, uint32_t colour) {
    Polygon(img,
            {{x + side * 0.18, y + side * 0.5},
             {x + side * 0.42, y + side * 0.72},
             {x + side * 0.84, y + side * 0.16},
             {x + side * 0.92, y + side * 0.28},
             {x + side * 0.42, y + side * 0.9},
             {x + side * 0.1, y + side * 0.62}},
            colour);
}

// A tick box at the right end of a clear strip: the program writes the box's
// label at the strip's left.
RgbaImage Tick(const Args& a) {
    const int w = Side(a.Int(0, 45), 45), h = Side(a.Int(1, 15), 15);
    const bool ticked = a.Word(2) == "on";
    RgbaImage img(w, h);
    const int side = std::min(h, 13), x = w - side - 1, y = (h - side) / 2;
    FillRect(img, x, y, side, side, 0xF4ECD8);
    Outline(img, x, y, side, side, 0x3A2A18);
    if (ticked) CheckMark(img, x, y, side, 0x1A8A2A);
    return img;
}

RgbaImage Check(const Args& a) {
    RgbaImage img(Side(a.Int(0, 8), 8), Side(a.Int(1, 8), 8));
    CheckMark(img, 0, 0, std::min(img.w, img.h), a.Colour(2, 0x1A8A2A));
    return img;
}

RgbaImage Tile(const Args& a) {
    RgbaImage img(Side(a.Int(0, 8), 8), Side(a.Int(1, 8), 8));
    FillRect(img, 0, 0, img.w, img.h, a.Colour(2, 0x202030), std::clamp(a.Int(3, 255), 0, 255));
    return img;
}

RgbaImage FramePiece(const Args& a, int index) {
    RgbaImage img = Tile(a);
    const uint32_t rim = Shade(a.Colour(2, 0x202030), 2.2);
    const int row = index / 10, col = index % 10;
    if (row == 0) FillRect(img, 0, 0, img.w, 1, rim);
    if (row == 2) FillRect(img, 0, img.h - 1, img.w, 1, rim);
    if (col == 0) FillRect(img, 0, 0, 1, img.h, rim);
    if (col == 2) FillRect(img, img.w - 1, 0, 1, img.h, rim);
    return img;
}

RgbaImage SignPiece(const Args& a) {
    RgbaImage img(Side(a.Int(0, 8), 8), Side(a.Int(1, 22), 22));
    const uint32_t c = a.Colour(2, 0x4A3020), rim = Shade(c, 2.0);
    const std::string part = a.Word(3);
    GradientRect(img, 0, 0, img.w, img.h, Shade(c, 1.3), Shade(c, 0.7));
    FillRect(img, 0, 0, img.w, 1, rim);
    FillRect(img, 0, img.h - 1, img.w, 1, rim);
    // The ends are rounded off by their outer corners and rimmed along their outer side.
    if (part == "left" || part == "right") {
        const int edge = part == "left" ? 0 : img.w - 1, step = part == "left" ? 1 : -1;
        FillRect(img, edge, 0, 1, img.h, rim);
        for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}})
            for (int y : {dy, img.h - 1 - dy}) img.At(edge + dx * step, y)[3] = 0;
        const uint32_t nail = Shade(c, 2.4);
        FillRect(img, edge + 3 * step - (step < 0 ? 1 : 0), img.h / 2 - 1, 2, 2, nail);
    }
    return img;
}

RgbaImage Bezel(const Args& a) {
    RgbaImage img(Side(a.Int(0, 64), 64), Side(a.Int(1, 64), 64));
    const uint32_t c = a.Colour(2, 0x5070A0);
    const double rx = img.w / 2.0, ry = img.h / 2.0;
    const double band = std::clamp(a.Int(3, 8), 1, int(std::min(rx, ry))) / std::min(rx, ry);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
            const double e = std::sqrt(dx * dx + dy * dy);
            if (e > 1 || e < 1 - band) continue;
            const uint32_t rgb = Shade(c, 1.25 - 0.5 * (y + 0.5) / img.h);  // lit from above
            uint8_t* px = img.At(x, y);
            px[0] = uint8_t(rgb >> 16);
            px[1] = uint8_t(rgb >> 8);
            px[2] = uint8_t(rgb);
            px[3] = 255;
        }
    return img;
}

// A framed box with its panels but not yet its texts.
static RgbaImage BareBox(const Args& a, bool scrolls = true) {
    int w = Side(a.Int(0, 200), 200), h = Side(a.Int(1, 120), 120);
    uint32_t c = a.Colour(2, 0x2A2238);
    RgbaImage img(w, h);
    // "flush:left": the box runs on past its picture's left edge (a bar that
    // starts at the screen's edge, with a label on its first pixels), so no rim
    // stands there.
    const int cut = a.Option("flush") == "left" ? 12 : 0;
    Panel(img, -cut, 0, w + cut, h, Shade(c, 1.2), Shade(c, 0.6), 0xC09050, 235, std::min(10, std::min(w, h) / 3));
    Furnish(img, a, scrolls);
    std::string title = a.Word(3);
    if (!title.empty()) {
        int scale = TextWidth(title, 2) < w - 12 ? 2 : 1;
        TextOutlined(img, w / 2, 10, title, scale, 0xFFE8A8, 0x201008);
    }
    return img;
}

RgbaImage Box(const Args& a) {
    RgbaImage img = BareBox(a);
    MarkTabs(img, a);
    Label(img, a);
    return img;
}

RgbaImage Window(const Args& a) {
    RgbaImage img = BareBox(a, false);
    int r[4];
    auto range = [&](const char* key, auto fn) {
        auto [b, e] = a.options.equal_range(key);
        for (auto it = b; it != e; ++it)
            if (Rect4(it->second, r)) fn();
    };
    range("field", [&] {
        FillRect(img, r[0], r[1], r[2], r[3], 0xF4ECD8, 200);
        Outline(img, r[0], r[1], r[2], r[3], 0x8A7048);
    });
    range("slot", [&] {
        FillRect(img, r[0], r[1], r[2], r[3], 0x4A3C28, 220);
        Outline(img, r[0], r[1], r[2], r[3], 0xE0C080);
    });
    // An item cell (a sunken square an icon is dropped on) or a dark plate
    // under light text.
    range("cell", [&] {
        FillRect(img, r[0], r[1], r[2], r[3], 0x5A4A32, 200);
        Outline(img, r[0], r[1], r[2], r[3], 0x2A1E10);
        Outline(img, r[0] + 1, r[1] + 1, r[2] - 2, r[3] - 2, 0xB89A6A, 1, 160);
    });
    range("track", [&] {
        FillRect(img, r[0], r[1], r[2], r[3], 0x3A3020, 160);
        Outline(img, r[0], r[1], r[2], r[3], 0x6A5430);
    });
    range("well", [&] { Well(img, r); });
    MarkTabs(img, a);
    range("scroll", [&] { ScrollTrack(img, r[0], r[1], r[2], r[3]); });
    Label(img, a);
    return img;
}

Frames Thumb(const Args& a) {
    const int w = Side(a.Int(0, 8), 8), cell = Side(a.Int(1, 6), 6);
    const uint32_t c = a.Colour(2, 0xC8A060);
    // "caps:both": one closed marker, for a track that draws its thumb in one piece.
    const bool whole = a.Option("caps") == "both";
    Frames f;
    for (int k = 0; k < (whole ? 1 : 3); ++k) {  // the middle piece, the top cap, the bottom cap
        RgbaImage img(w, cell);
        const int top = k == 1 || whole ? 1 : 0, bottom = k == 2 || whole ? 1 : 0;
        FillRect(img, 1, top, w - 2, cell - top - bottom, c);
        FillRect(img, 0, top, 1, cell - top - bottom, 0x2A1A0A);
        FillRect(img, w - 1, top, 1, cell - top - bottom, 0x2A1A0A);
        if (top) FillRect(img, 1, 0, w - 2, 1, 0x2A1A0A);
        if (bottom) FillRect(img, 1, cell - 1, w - 2, 1, 0x2A1A0A);
        FillRect(img, 1, top, 1, cell - top - bottom, Shade(c, 1.4));  // a lit left edge
        f.images.push_back(std::move(img));
    }
    return f;
}

Frames Glow(const Args& a) {
    int w = Side(a.Int(0, 100), 100), h = Side(a.Int(1, 100), 100);
    uint32_t c = a.Colour(2, 0xFFD060);
    int n = std::clamp(a.Int(3, 8), 1, 32);
    Frames f;
    // "anchor:centre": placed by its middle (a marker under a figure's feet).
    if (a.Option("anchor") == "centre") {
        f.anchor_x = w / 2;
        f.anchor_y = h / 2;
    }
    // "plate:0xRRGGBB": the glow rims a plate of that colour (a window's
    // face shown in its place, under the text the program draws on it);
    // without one it is hollow.
    const std::string plate = a.Option("plate");
    for (int k = 0; k < n; ++k) {
        RgbaImage img(w, h);
        if (!plate.empty()) FillRect(img, 0, 0, w, h, OptionColour(a, "plate", 0x2A2238), 255);
        double pulse = 0.5 + 0.5 * std::sin(k * 2 * kPi / n);
        for (int t = 0; t < 6; ++t) Outline(img, t, t, w - 2 * t, h - 2 * t, c, 1, (120 + 120 * pulse) * (1 - t / 6.0));
        // Corner gems.
        for (auto [x, y] : {std::pair{6, 6}, {w - 7, 6}, {6, h - 7}, {w - 7, h - 7}})
            OutlinedEllipse(img, x, y, 4 + pulse, 4 + pulse, Shade(c, 1.3), 0x402008);
        f.images.push_back(std::move(img));
    }
    return f;
}

Frames CellFrame(const Args& a) {
    const int w = Side(a.Int(0, 38), 38), h = Side(a.Int(1, 38), 38);
    const uint32_t c = a.Colour(2, 0xFFE070);
    RgbaImage img(w, h);
    Outline(img, 0, 0, w, h, 0x2A1A08, 1, 220);               // dark edge: reads on light and dark backings
    Outline(img, 1, 1, w - 2, h - 2, c, 2, 255);              // the rim
    Outline(img, 3, 3, w - 6, h - 6, Shade(c, 1.3), 1, 110);  // a soft inner light
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) img.Set(x, y, 0, 0);  // round corners
    Frames f;
    f.anchor_x = w / 2;
    f.anchor_y = h / 2;
    f.images.push_back(std::move(img));
    return f;
}

Frames Ring(const Args& a) {
    int w = Side(a.Int(0, 48), 48), h = Side(a.Int(1, 24), 24);
    uint32_t c = a.Colour(2, 0x60A0FF);
    int n = std::clamp(a.Int(3, 1), 1, 32);
    Frames f;
    f.anchor_x = w / 2;
    f.anchor_y = h / 2;
    for (int k = 0; k < n; ++k) {
        RgbaImage img(w, h);
        double grow = n > 1 ? std::sin(k * kPi / n) * 0.15 : 0;
        double rx = w / 2.0 - 2, ry = h / 2.0 - 2;
        Ellipse(img, w / 2.0, h / 2.0, rx * (1 - 0.15 + grow), ry * (1 - 0.15 + grow), c, 230);
        f.images.push_back(std::move(img));
    }
    // Hollow out the middle: a ring, not a disc.
    for (RgbaImage& img : f.images)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double dx = (x + 0.5 - w / 2.0) / (w / 2.0 - 2), dy = (y + 0.5 - h / 2.0) / (h / 2.0 - 2);
                double d = dx * dx + dy * dy;
                if (d < 0.45)
                    img.At(x, y)[3] = 0;
                else if (d < 0.6)
                    img.At(x, y)[3] = uint8_t(img.At(x, y)[3] * (d - 0.45) / 0.15);
            }
    // "edge:COLOUR": a rim of that colour along both sides of the ring, so that
    // a light ring shows on light ground too.
    if (const std::string edge = a.Option("edge"); !edge.empty()) {
        const uint32_t rim = uint32_t(ParseIntOr(edge, 0));
        for (RgbaImage& img : f.images) {
            const RgbaImage body = img;
            auto solid = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && body.At(x, y)[3] >= 160; };
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (solid(x, y)) continue;
                    bool near = false;
                    for (int dy = -1; dy <= 1 && !near; ++dy)
                        for (int dx = -1; dx <= 1 && !near; ++dx) near = solid(x + dx, y + dy);
                    if (near) FillRect(img, x, y, 1, 1, rim, 230);
                }
        }
    }
    return f;
}

RgbaImage Gauge(const Args& a) {
    int w = Side(a.Int(0, 100), 100), h = Side(a.Int(1, 8), 8);
    uint32_t c = a.Colour(2, 0xD03030);
    RgbaImage img(w, h);
    bool vertical = h > w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Lighter along the middle across the bar: a rounded, glossy look.
            double across = vertical ? (x + 0.5) / w : (y + 0.5) / h;
            double gloss = 1.35 - 0.7 * std::abs(across - 0.35) * 1.6;
            img.Set(x, y, Shade(c, std::max(0.45, gloss)));
        }
    return img;
}

RgbaImage Orb(const Args& a) {
    int w = Side(a.Int(0, 48), 48), h = Side(a.Int(1, 48), 48);
    uint32_t c = a.Colour(2, 0xE0D090);
    RgbaImage img(w, h);
    if (a.Word(3).size()) {
        // A map mark: a bright dot in a light rim and a dark edge, so that it
        // stands out on dark and on light ground alike.
        const uint32_t rim = a.Colour(3, 0xFFFFFF);
        Ellipse(img, w / 2.0, h / 2.0, w / 2.0, h / 2.0, 0x101010);
        Ellipse(img, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, rim);
        Ellipse(img, w / 2.0, h / 2.0, w / 2.0 - 2.2, h / 2.0 - 2.2, c);
        return img;
    }
    OutlinedEllipse(img, w / 2.0, h / 2.0, w / 2.0 - 2, h / 2.0 - 2, Shade(c, 0.8), 0x201408, 1.5);
    Ellipse(img, w / 2.0 - w * 0.08, h / 2.0 - h * 0.08, w * 0.34, h * 0.34, c);
    Ellipse(img, w * 0.38, h * 0.34, w * 0.12, h * 0.1, 0xFFFFFF, 140);
    return img;
}

RgbaImage Diamond(const Args& a) {
    int w = Side(a.Int(0, 64), 64), h = Side(a.Int(1, 32), 32);
    uint32_t c = a.Colour(2, 0xF0D060);
    double alpha = std::clamp(a.Int(3, 120), 0, 255);
    RgbaImage img(w, h);
    Polygon(img, {{w / 2.0, 0}, {double(w), h / 2.0}, {w / 2.0, double(h)}, {0, h / 2.0}}, Shade(c, 1.2), alpha);
    Polygon(img, {{w / 2.0, 3}, {w - 6.0, h / 2.0}, {w / 2.0, h - 3.0}, {6, h / 2.0}}, c, alpha * 0.6);
    return img;
}

Frames Pulse(const Args& a) {
    int w = Side(a.Int(0, 32), 32), h = Side(a.Int(1, 32), 32);
    uint32_t c = a.Colour(2, 0x80C0FF);
    int n = std::clamp(a.Int(3, 4), 1, 16);
    bool sprite_set = a.Word(4) == "set";
    Frames f;
    f.anchor_x = w / 2;
    f.anchor_y = h / 2;
    for (int d = 0; d < (sprite_set ? 8 : 1); ++d)
        for (int k = 0; k < n; ++k) {
            RgbaImage img(w, h);
            double r = std::min(w, h) / 2.0 - 1;
            double p = 0.75 + 0.25 * std::sin(k * 2 * kPi / n);
            Ellipse(img, w / 2.0, h / 2.0, r * p, r * p, c, 90);
            Ellipse(img, w / 2.0, h / 2.0, r * p * 0.6, r * p * 0.6, Shade(c, 1.3), 200);
            Ellipse(img, w / 2.0, h / 2.0, r * p * 0.25, r * p * 0.25, 0xFFFFFF);
            f.images.push_back(std::move(img));
        }
    return f;
}

RgbaImage Light(const Args& a, int index) {
    int w = Side(a.Int(0, 64), 64), h = Side(a.Int(1, 64), 64);
    uint32_t c = a.Colour(2, 0xFFD080);
    RgbaImage img(w, h);
    double strength = 0.25 + 0.75 * std::min(1.0, index / 15.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            double d = std::sqrt(dx * dx + dy * dy);
            if (d < 1) Blend(img, x, y, Mix(0xFFFFFF, c, d), 255 * strength * (1 - d) * (1 - d));
        }
    return img;
}

Frames Sparks(const Args& a) {
    int w = Side(a.Int(0, 8), 8), h = Side(a.Int(1, 8), 8);
    uint32_t c = a.Colour(2, 0xFFB040);
    int n = std::clamp(a.Int(3, 6), 1, 32);
    Frames f;
    for (int k = 0; k < n; ++k) {
        RgbaImage img(w, h);
        double r = std::max(1.0, (w / 2.0) * (1 - k / double(n)));
        Ellipse(img, w / 2.0, h / 2.0, r, r, c, 200);
        Ellipse(img, w / 2.0, h / 2.0, r * 0.5, r * 0.5, 0xFFFFE0);
        f.images.push_back(std::move(img));
    }
    return f;
}

Frames Clock(const Args& a) {
    int w = Side(a.Int(0, 32), 32), h = Side(a.Int(1, 32), 32);
    uint32_t c = a.Colour(2, 0x000000);
    int n = std::clamp(a.Int(3, 147), 1, 200);
    const double kTurn = 2 * 3.14159265358979;
    Frames f;
    for (int k = 0; k < n; ++k) {
        RgbaImage img(w, h);
        // Frame k leaves the first k/n of a turn (clockwise from the top) clear.
        const double clear = kTurn * k / n;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double angle = std::atan2(x + 0.5 - w / 2.0, h / 2.0 - (y + 0.5));
                if (angle < 0) angle += kTurn;
                if (angle >= clear) Blend(img, x, y, c, 170);
            }
        f.images.push_back(std::move(img));
    }
    return f;
}

Frames Banner(const Args& a) {
    int w = Side(a.Int(0, 120), 120), h = Side(a.Int(1, 90), 90);
    uint32_t c = a.Colour(2, 0xA02828);
    int n = std::clamp(a.Int(3, 7), 1, 32);
    std::string text = a.Word(4);
    Frames f;
    for (int k = 0; k < n; ++k) {
        RgbaImage img(w, h);
        FillRect(img, 6, 4, 4, h - 8, 0x5A3A1A);
        Ellipse(img, 8, 4, 4, 4, 0xE0C060);
        for (int x = 10; x < w - 4; ++x) {
            double wave = std::sin(x * 0.12 - k * 2 * kPi / n) * 4 * (x - 10) / double(w);
            int top = int(10 + wave), bottom = int(h * 0.6 + wave);
            uint32_t shade = Shade(c, 0.85 + 0.25 * std::cos(x * 0.12 - k * 2 * kPi / n));
            GradientRect(img, x, top, 1, bottom - top, Shade(shade, 1.1), Shade(shade, 0.8));
        }
        if (!text.empty()) Text(img, 18, int(h * 0.3), text, 1, 0xFFE8A0);
        f.images.push_back(std::move(img));
    }
    return f;
}

namespace {

uint32_t FigureHair(const std::string& style);

// A head and shoulders portrait. `hair_of` names the figure style whose hair
// it shows (the heroes' faces: their figure wears that hair whatever the face
// and the hair chosen); without it the hair goes with the variant.
void Portrait(RgbaImage& img, bool female, int variant, bool bright, const std::string& hair_of = {}) {
    int w = img.w, h = img.h;
    uint32_t bg = female ? 0x6A3050 : 0x2A4A6A;
    Panel(img, 0, 0, w, h, Shade(bg, bright ? 1.5 : 1.0), Shade(bg, bright ? 0.9 : 0.5), bright ? 0xFFE080 : 0x9A7A48,
          255, 6);
    static const uint32_t hairs[] = {0x3A2414, 0x8A5A2A, 0xD8B060, 0x202020, 0xA83020, 0x6A6A7A};
    static const uint32_t skins[] = {0xF2C8A0, 0xE0B088, 0xC89068, 0xF6D6B6, 0xB07850};
    uint32_t hair = hair_of.empty() ? hairs[size_t(variant) % 6] : FigureHair(hair_of);
    uint32_t skin = skins[size_t(variant) % 5];
    double cx = w / 2.0, cy = h * 0.45, r = std::min(w, h) * 0.26;
    // Shoulders.
    Ellipse(img, cx, h * 0.98, w * 0.38, h * 0.28, female ? 0xB03050 : 0x3060A0);
    FillRect(img, int(cx - r * 0.3), int(cy + r * 0.7), int(r * 0.6), int(r * 0.6), Shade(skin, 0.9));
    if (female) Ellipse(img, cx, cy + r * 0.5, r * 1.25, r * 1.5, hair);
    OutlinedEllipse(img, cx, cy, r, r * 1.12, skin, 0x402818);
    Ellipse(img, cx, cy - r * 0.55, r * 1.05, r * 0.62, hair);
    Ellipse(img, cx - r * 0.38, cy + r * 0.05, r * 0.13, r * 0.16, 0x201818);
    Ellipse(img, cx + r * 0.38, cy + r * 0.05, r * 0.13, r * 0.16, 0x201818);
    Line(img, cx - r * 0.25, cy + r * 0.55, cx + r * 0.25, cy + r * 0.55, 1.5, 0x8A3A30);
}

// A creature's head for the HUD's small portraits: "sprite" (green, leaves
// for hair), "imp" (red, horns) or "goblin" (green, long ears). False for
// another word.
bool CreaturePortrait(RgbaImage& img, const std::string& kind) {
    struct Look {
        const char* kind;
        uint32_t bg, skin, eyes;
    };
    static const Look kLooks[] = {{"sprite", 0x2A5A3A, 0x8AD89A, 0x1A3A6A},
                                  {"imp", 0x4A1A14, 0xC8402A, 0xF8D040},
                                  {"goblin", 0x3A4022, 0x7AA040, 0xE8C020}};
    const Look* look = nullptr;
    for (const Look& l : kLooks)
        if (kind == l.kind) look = &l;
    if (!look) return false;
    const int w = img.w, h = img.h;
    Panel(img, 0, 0, w, h, Shade(look->bg, 1.3), Shade(look->bg, 0.6), 0x9A7A48, 255, 6);
    const double cx = w / 2.0, cy = h * 0.45, r = std::min(w, h) * 0.26;
    Ellipse(img, cx, h * 0.98, w * 0.34, h * 0.24, Shade(look->skin, 0.7));
    if (kind == "goblin")
        for (int side : {-1, 1})
            Polygon(img,
                    {{cx + side * r * 0.8, cy - r * 0.3},
                     {cx + side * r * 2.1, cy - r * 0.9},
                     {cx + side * r * 0.9, cy + r * 0.3}},
                    Shade(look->skin, 0.85));
    OutlinedEllipse(img, cx, cy, r, r * 1.12, look->skin, 0x1A1410);
    if (kind == "sprite")
        for (int k = -2; k <= 2; ++k)
            Polygon(img,
                    {{cx + k * r * 0.4, cy - r * 0.7},
                     {cx + k * r * 0.55, cy - r * 1.5},
                     {cx + k * r * 0.4 + r * 0.35, cy - r * 0.8}},
                    k % 2 ? 0x2E8A4A : 0x48B060);
    if (kind == "imp")
        for (int side : {-1, 1})
            Polygon(img,
                    {{cx + side * r * 0.35, cy - r * 0.8},
                     {cx + side * r * 0.9, cy - r * 1.6},
                     {cx + side * r * 0.75, cy - r * 0.6}},
                    0xE8D8B0);
    Ellipse(img, cx - r * 0.38, cy + r * 0.02, r * 0.16, r * 0.14, look->eyes);
    Ellipse(img, cx + r * 0.38, cy + r * 0.02, r * 0.16, r * 0.14, look->eyes);
    Line(img, cx - r * 0.3, cy + r * 0.55, cx + r * 0.3, cy + r * 0.5, 1.5, Shade(look->skin, 0.45));
    return true;
}

}  // namespace

RgbaImage Face(const Args& a, int index) {
    RgbaImage img(Side(a.Int(0, 64), 64), Side(a.Int(1, 64), 64));
    Portrait(img, a.Word(2) == "female", a.Int(3, index), false, a.Option("hair"));
    return img;
}

RgbaImage Choice(const Args& a) {
    RgbaImage img(Side(a.Int(0, 60), 60), Side(a.Int(1, 60), 60));
    Portrait(img, a.Word(2) == "female", a.Word(2) == "female" ? 2 : 0, a.Word(3) == "on", a.Option("hair"));
    return img;
}

RgbaImage Icon(const Args& a, bool plate) {
    RgbaImage img(32, 32);
    std::string kind = a.Word(0);
    if (plate) Panel(img, 0, 0, 32, 32, 0x3A3028, 0x1A1410, 0x7A6040, 255, 4);
    if (kind == "herb") {
        Line(img, 16, 27, 16, 12, 2, 0x2E6A22);
        for (int k = 0; k < 3; ++k) {
            double y = 12 + k * 5;
            Polygon(img, {{16, y}, {8, y - 5}, {10, y + 2}}, 0x4AB040);
            Polygon(img, {{16, y}, {24, y - 5}, {22, y + 2}}, 0x58C048);
        }
    } else if (kind == "sword") {
        Line(img, 8, 24, 24, 8, 3, 0xD8DCE8);
        Line(img, 9, 23, 23, 9, 1, 0xFFFFFF);
        Line(img, 8, 18, 14, 24, 3, 0xC09030);
        Line(img, 5, 27, 9, 23, 3, 0x6A3A1A);
    } else if (kind == "bread") {
        OutlinedEllipse(img, 16, 18, 11, 7, 0xD89040, 0x5A3010);
        Ellipse(img, 16, 16, 8, 4, 0xF0B060);
        for (int k = -1; k <= 1; ++k) Line(img, 13 + k * 5, 14, 16 + k * 5, 20, 1, 0x8A5020);
    } else if (kind == "cap" || kind == "studcap") {
        Ellipse(img, 16, 22, 12, 4, 0x6A4020);
        OutlinedEllipse(img, 16, 17, 9, 8, 0x9A6A38, 0x3A2010);
        FillRect(img, 7, 19, 18, 3, 0x6A4020);
        if (kind == "studcap")
            for (int k = -2; k <= 2; ++k) Ellipse(img, 16 + k * 4, 14 + (k * k) / 2, 1, 1, 0xE8E0C8);
    } else if (kind == "tonic") {
        FillRect(img, 14, 5, 4, 6, 0xB8B0A0);
        OutlinedEllipse(img, 16, 20, 9, 8, 0x5AC060, 0x1A4A20);
        Ellipse(img, 13, 17, 3, 2, 0xC0F0B0);
    } else if (kind == "oil") {
        FillRect(img, 14, 4, 4, 5, 0x7A5A3A);
        OutlinedEllipse(img, 16, 19, 8, 9, 0xD8A030, 0x5A3A10);
        Ellipse(img, 13, 16, 2, 3, 0xF8E0A0);
    } else if (kind == "herbbread") {
        OutlinedEllipse(img, 16, 18, 11, 7, 0xC89048, 0x5A3010);
        for (int k = -1; k <= 1; ++k) Ellipse(img, 16 + k * 5, 16 + (k & 1) * 3, 2, 2, 0x4AB040);
    } else if (kind == "follow") {
        for (int k = 0; k < 2; ++k) {
            OutlinedEllipse(img, 11 + k * 10, 20 - k * 8, 4, 6, 0xE8D8B0, 0x3A2810);
            Ellipse(img, 11 + k * 10, 12 - k * 8, 2, 2, 0xE8D8B0);
        }
    } else if (kind == "stall") {
        FillRect(img, 6, 16, 20, 10, 0x8A6A3A);
        for (int k = 0; k < 4; ++k)
            Polygon(img, {{4.0 + k * 6, 8}, {10.0 + k * 6, 8}, {10.0 + k * 6, 15}, {4.0 + k * 6, 15}},
                    k % 2 ? 0xF0E0C0 : 0xC03A2A);
        Line(img, 6, 26, 6, 30, 2, 0x5A3A1A);
        Line(img, 26, 26, 26, 30, 2, 0x5A3A1A);
    } else if (kind == "manual") {
        FillRect(img, 7, 6, 18, 21, 0x3A6A3A);
        FillRect(img, 9, 8, 14, 17, 0xF0E8D0);
        for (int k = 0; k < 4; ++k) Line(img, 11, 11 + k * 4, 21, 11 + k * 4, 1, 0x8A7A60);
        Line(img, 7, 6, 7, 27, 2, 0x1A3A1A);
    } else if (kind == "thorns") {
        for (int k = 0; k < 5; ++k) {
            const double x = 6 + k * 5, y = 24 - k * 4;
            Line(img, x, y, x + 5, y - 4, 2, 0x3A8A2A);
            Polygon(img, {{x + 2, y - 2}, {x + 1, y - 7}, {x + 4, y - 3}}, 0xC0E060);
        }
    } else {  // bag
        OutlinedEllipse(img, 16, 19, 10, 9, 0xA07A48, 0x3A2810);
        Polygon(img, {{11, 11}, {21, 11}, {18, 6}, {14, 6}}, 0x8A6A3A);
        Line(img, 12, 11, 20, 11, 2, 0xE0C060);
    }
    if (!plate) {
        // Without the plate the thing itself must stand out on any ground: a
        // dark rim round its shape and a soft shadow under it.
        RgbaImage rim(img.w, img.h);
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                if (img.Alpha(x, y) >= 128) continue;
                bool next = false;
                for (int dy = -1; dy <= 1 && !next; ++dy)
                    for (int dx = -1; dx <= 1 && !next; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        next = nx >= 0 && ny >= 0 && nx < img.w && ny < img.h && img.Alpha(nx, ny) >= 128;
                    }
                if (next) rim.Set(x, y, 0x1A120A, 220);
            }
        RgbaImage out(img.w, img.h);
        Ellipse(out, 16, 28, 11, 3, 0x000000, 70);
        for (const RgbaImage* layer : {&rim, &img})
            for (int y = 0; y < img.h; ++y)
                for (int x = 0; x < img.w; ++x)
                    if (layer->Alpha(x, y)) Blend(out, x, y, layer->Rgb(x, y), layer->Alpha(x, y));
        return out;
    }
    return img;
}

RgbaImage TileSheet(const Args& a) {
    std::string terrain = a.Word(0, "grass");
    struct T {
        uint32_t base, dark, light;
        uint32_t seed;
    } t = terrain == "dirt"      ? T{0x8A6A42, 0x6A4E30, 0xA8885A, 2}
          : terrain == "stone"   ? T{0x8A8A90, 0x6A6A72, 0xA8A8B0, 3}
          : terrain == "water"   ? T{0x2A5A9A, 0x1A3A6A, 0x5A8ACA, 4}
          : terrain == "sand"    ? T{0xD8C088, 0xB8A068, 0xF0DCA8, 5}
          : terrain == "flowers" ? T{0x4E8A38, 0x3A6A2A, 0x6AA850, 6}
                                 : T{0x5A9A40, 0x44802E, 0x76B658, 1};
    RgbaImage img(192, 96);
    img.Fill(0xFF00FF);
    static const int kPos[13][2] = {{0, 0},    {64, 0},  {128, 0}, {32, 16}, {96, 16}, {0, 32},  {64, 32},
                                    {128, 32}, {32, 48}, {96, 48}, {0, 64},  {64, 64}, {128, 64}};
    for (int d = 0; d < 13; ++d) {
        int ox = kPos[d][0], oy = kPos[d][1];
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Inside the diamond (with the usual one-pixel overlap at the seams).
                double dx = std::abs(x + 0.5 - 32) / 32.0, dy = std::abs(y + 0.5 - 16) / 16.0;
                if (dx + dy > 1.02) continue;
                // Coordinates in world space so that neighbouring diamonds join.
                int wx = x + (d % 5) * 7, wy = y + (d / 5) * 5;
                double n = Noise(wx / 2, wy, t.seed) * 0.6 + Noise(wx, wy, t.seed + 9) * 0.4;
                uint32_t c = Mix(t.dark, t.light, n);
                if (terrain == "stone") {
                    // Paving: staggered slabs with dark joints.
                    int row = (y + 4) / 8, col = (x + (row % 2) * 8) / 16;
                    bool joint = (y + 4) % 8 == 0 || (x + (row % 2) * 8) % 16 == 0;
                    c = joint ? 0x4A4A50 : Mix(t.dark, t.light, 0.3 + 0.5 * Noise(col, row, d + 30));
                } else if (terrain == "water") {
                    double wave = std::sin((x + d * 5) * 0.3 + y * 0.9);
                    c = Mix(t.dark, t.light, 0.4 + 0.3 * wave + 0.2 * n);
                } else if (terrain == "flowers" && Noise(wx, wy, 77) > 0.985) {
                    c = Noise(wx, wy, 78) > 0.5 ? 0xF0E060 : 0xF06080;
                } else if (terrain == "grass" && Noise(wx, wy, 55) > 0.93) {
                    c = t.light;
                }
                if (ox + x < img.w && oy + y < img.h) img.Set(ox + x, oy + y, c);
            }
        }
    }
    return img;
}

Frames Scenery(const Args& a) {
    std::string kind = a.Word(0, "tree");
    Frames f;
    auto add = [&](RgbaImage img, int ax, int ay) {
        f.anchor_x = ax;
        f.anchor_y = ay;
        f.images.push_back(std::move(img));
    };
    if (kind == "tree" || kind == "pine") {
        RgbaImage img(96, 128);
        Ellipse(img, 48, 118, 30, 8, 0x000000, 80);
        FillRect(img, 43, 70, 10, 48, 0x5A3A1E);
        Outline(img, 43, 70, 10, 48, 0x2A1A0A);
        if (kind == "tree") {
            for (auto [x, y, r] :
                 {std::tuple{48.0, 52.0, 34.0}, {30.0, 64.0, 22.0}, {66.0, 62.0, 24.0}, {48.0, 30.0, 24.0}})
                OutlinedEllipse(img, x, y, r, r * 0.85, 0x3E7A2E, 0x1A3A10, 1.5);
            for (auto [x, y, r] : {std::tuple{40.0, 42.0, 14.0}, {58.0, 50.0, 10.0}, {46.0, 24.0, 10.0}})
                Ellipse(img, x, y, r, r * 0.8, 0x62A248, 200);
        } else {
            for (int k = 0; k < 4; ++k) {
                double y = 30 + k * 20, half = 16 + k * 7;
                Polygon(img, {{48, y - 28}, {48 - half - 1.5, y + 9}, {48 + half + 1.5, y + 9}}, 0x16301A);
                Polygon(img, {{48, y - 26}, {48 - half, y + 8}, {48 + half, y + 8}}, Mix(0x2A5A34, 0x3E7A46, k / 4.0));
            }
        }
        add(std::move(img), 48, 118);
    } else if (kind == "house") {
        RgbaImage img(160, 150);
        Ellipse(img, 80, 138, 70, 12, 0x000000, 70);
        // Walls: front (left face) and side (right face) of an isometric box.
        Polygon(img, {{20, 80}, {80, 110}, {80, 140}, {20, 110}}, 0xE8D8B0);
        Polygon(img, {{80, 110}, {140, 80}, {140, 110}, {80, 140}}, 0xC0B08A);
        for (double x : {36.0, 56.0})
            Polygon(img,
                    {{x, 96 + (x - 20) / 2},
                     {x + 10, 101 + (x - 20) / 2},
                     {x + 10, 116 + (x - 20) / 2},
                     {x, 111 + (x - 20) / 2}},
                    0x3A5A8A);
        Polygon(img, {{104, 104}, {118, 97}, {118, 121}, {104, 128}}, 0x6A4020);
        // Gable roof, ridge along the front face: the gable end shows on the
        // side wall, the front slope covers the rest of the house.
        Polygon(img, {{80, 110}, {140, 80}, {112, 56}}, 0xC0B08A);
        Ellipse(img, 112, 84, 5, 6, 0x3A5A8A);
        Polygon(img, {{63, 40}, {63, 12}, {73, 12}, {73, 45}}, 0x6A6A6A);
        Polygon(img, {{12, 84}, {46, 24}, {116, 59}, {82, 118}}, 0x4A1A10);
        Polygon(img, {{15, 82}, {47, 27}, {112, 59}, {80, 114}}, 0xA83A28);
        for (double t : {0.25, 0.5, 0.75}) Line(img, 15 + 65 * t, 82 + 32 * t, 47 + 65 * t, 27 + 32 * t, 1, 0x7E2A1C);
        Line(img, 47, 27, 114, 59, 3, 0x4A1A10);
        add(std::move(img), 80, 130);
    } else if (kind == "forge") {
        // An open smithy: a stone hearth under a lean-to roof on posts, the
        // fire's glow, an anvil in front. One frame: the pictures of the demo's
        // tour must not depend on how many frames a wait for the server took.
        for (int k = 0; k < 1; ++k) {
            RgbaImage img(144, 128);
            Ellipse(img, 72, 110, 66, 12, 0x000000, 70);
            Polygon(img, {{12, 84}, {72, 114}, {132, 84}, {72, 54}}, 0x6A6A66);
            Polygon(img, {{16, 84}, {72, 112}, {128, 84}, {72, 56}}, 0x8A8A84);
            // Back walls.
            Polygon(img, {{12, 84}, {72, 54}, {72, 20}, {12, 50}}, 0x7A5A3A);
            Polygon(img, {{72, 54}, {132, 84}, {132, 50}, {72, 20}}, 0x5A4028);
            // Hearth and fire.
            Polygon(img, {{40, 72}, {64, 84}, {64, 60}, {40, 48}}, 0x5A5A5E);
            Ellipse(img, 52, 66, 9 + k % 2, 6 + (k + 1) % 2, 0xFF8A20, 230);
            Ellipse(img, 52, 64, 4 + (k % 3), 4, 0xFFE060, 230);
            Ellipse(img, 52, 64, 22 + 2 * k, 16 + k, 0xFF9030, 40);
            // Posts and roof.
            for (auto [x, y] : {std::pair{14.0, 84.0}, {72.0, 112.0}, {130.0, 84.0}})
                FillRect(img, int(x) - 2, int(y) - 60, 4, 60, 0x4A2A14);
            Polygon(img, {{4, 30}, {72, 64}, {140, 30}, {72, -4}}, 0x3A2A1A);
            Polygon(img, {{8, 30}, {72, 62}, {136, 30}, {72, -2}}, 0x6A4A2A);
            for (double t : {0.25, 0.5, 0.75})
                Line(img, 8 + 64 * t, 30 + 32 * t, 72 + 64 * t, -2 + 32 * t, 1, 0x4A3018);
            // Anvil.
            Polygon(img, {{84, 96}, {100, 104}, {112, 98}, {96, 90}}, 0x2A2A30);
            FillRect(img, 94, 97, 6, 10, 0x2A2A30);
            Polygon(img, {{80, 94}, {100, 104}, {116, 96}, {96, 86}}, 0x5A5A64);
            add(std::move(img), 72, 112);
        }
    } else if (kind == "fence2") {
        // The fence along the other diagonal.
        RgbaImage img(64, 48);
        for (double x : {6.0, 32.0, 58.0}) FillRect(img, int(x) - 2, int(40 - x / 2) - 8, 4, 28, 0x6A4A2A);
        Line(img, 4, 42, 60, 14, 3, 0x8A6A3A);
        Line(img, 4, 52, 60, 24, 3, 0x8A6A3A);
        add(std::move(img), 32, 36);
    } else if (kind == "well") {
        RgbaImage img(64, 80);
        Ellipse(img, 32, 70, 26, 8, 0x000000, 80);
        OutlinedEllipse(img, 32, 58, 22, 10, 0x8A8A90, 0x3A3A40);
        Ellipse(img, 32, 56, 15, 6, 0x1A2A4A);
        FillRect(img, 10, 20, 4, 38, 0x5A3A1E);
        FillRect(img, 50, 20, 4, 38, 0x5A3A1E);
        Polygon(img, {{4, 22}, {32, 6}, {60, 22}}, 0x8A3A28);
        add(std::move(img), 32, 66);
    } else if (kind == "lamp") {
        // A steady light: the tour's pictures must not depend on the frame count.
        for (int k = 0; k < 1; ++k) {
            RgbaImage img(32, 96);
            Ellipse(img, 16, 90, 8, 3, 0x000000, 80);
            FillRect(img, 14, 24, 4, 66, 0x2A2A30);
            Panel(img, 8, 8, 16, 20, 0x4A4A50, 0x2A2A30, 0x8A8A90, 255, 3);
            Ellipse(img, 16, 18, 5 + (k % 2), 6 + (k % 2), 0xFFD060, 220);
            Ellipse(img, 16, 18, 12 + k, 12 + k, 0xFFD060, 40);
            add(std::move(img), 16, 90);
        }
    } else if (kind == "fence") {
        RgbaImage img(64, 48);
        for (double x : {6.0, 32.0, 58.0}) FillRect(img, int(x) - 2, int(12 + x / 2) - 8, 4, 28, 0x6A4A2A);
        Line(img, 4, 14, 60, 42, 3, 0x8A6A3A);
        Line(img, 4, 24, 60, 52, 3, 0x8A6A3A);
        add(std::move(img), 32, 36);
    } else if (kind == "rock") {
        RgbaImage img(48, 36);
        Ellipse(img, 24, 30, 20, 5, 0x000000, 80);
        Polygon(img, {{4, 30}, {10, 12}, {24, 4}, {40, 10}, {45, 30}}, 0x34343A);
        Polygon(img, {{6, 29}, {11, 13}, {24, 6}, {38, 11}, {43, 29}}, 0x8A8A92);
        Polygon(img, {{11, 13}, {24, 6}, {30, 16}, {16, 20}}, 0xB0B0B8);
        add(std::move(img), 24, 30);
    } else if (kind == "flowers") {
        RgbaImage img(64, 32);
        for (int k = 0; k < 24; ++k) {
            double x = 8 + Noise(k, 1, 3) * 48, y = 6 + Noise(k, 2, 3) * 20;
            if (std::abs(x - 32) / 32 + std::abs(y - 16) / 16 > 0.9) continue;
            Ellipse(img, x, y, 2.5, 2, k % 3 == 0 ? 0xF06080 : k % 3 == 1 ? 0xF0E060 : 0xA070F0);
            Ellipse(img, x, y, 1, 1, 0xFFFFFF);
        }
        add(std::move(img), 32, 16);
    } else if (kind == "barrel") {
        RgbaImage img(32, 40);
        Ellipse(img, 16, 35, 12, 4, 0x000000, 80);
        FillRect(img, 5, 10, 22, 24, 0x8A5A2A);
        Ellipse(img, 16, 34, 11, 4, 0x8A5A2A);
        OutlinedEllipse(img, 16, 10, 11, 4, 0xA87A48, 0x3A2010);
        for (int y : {15, 28}) FillRect(img, 5, y, 22, 2, 0x3A3A40);
        add(std::move(img), 16, 34);
    } else {  // sign: the inn's, or the signpost at the town's gate to the north meadow
        const bool gate = kind == "gatesign";
        RgbaImage img(48, 64);
        Ellipse(img, 24, 58, 10, 3, 0x000000, 80);
        FillRect(img, 22, 20, 5, 38, 0x5A3A1E);
        Panel(img, 4, 8, 40, 20, 0xB08A50, 0x8A6A38, 0x4A3010, 255, 3);
        Text(img, gate ? 7 : 9, 14, gate ? "NORTH" : "INN", 1, 0x2A1A0A);
        add(std::move(img), 24, 58);
    }
    return f;
}

namespace {

struct FigureStyle {
    uint32_t cloth, trim, hair, skin, legs;
    bool female, robe;
};

FigureStyle StyleOf(const std::string& name) {
    if (name == "ranger") return {0xB03A48, 0xE0C060, 0xD8A050, 0xF2C8A0, 0x5A3A2A, true, false};
    if (name == "innkeeper") return {0x6A5A9A, 0xF0F0E0, 0xC8C8C8, 0xE8B890, 0x4A3A5A, true, true};
    if (name == "smith") return {0x5A4A3A, 0x2A2A2A, 0x8A5A2A, 0xD8A078, 0x2A2018, false, false};
    if (name == "monster") return {0x6A8A3A, 0x4A6A2A, 0x3A5A1A, 0x9AC060, 0x2A3A18, false, false};
    if (name == "sprite") return {0x3AA08A, 0xB0E8D0, 0x2A7A5A, 0xC8F0C0, 0x1A5A4A, true, true};
    if (name == "imp") return {0xC04A20, 0xF0B040, 0x6A1A10, 0xF0A070, 0x4A1A10, false, false};
    if (name == "guard") return {0x3A6AB0, 0xC0C8D8, 0x3A2414, 0xE0B088, 0x3A3A48, false, false};
    return {0x4A8A4A, 0xD8C088, 0x6A4A2A, 0xE8BE98, 0x4A3A2A, false, false};  // villager
}

uint32_t FigureHair(const std::string& style) { return StyleOf(style).hair; }

// One figure picture. dir 0..7 (0 right, then clockwise on screen: 2 faces the
// viewer, 6 faces away), phase in 0..1 of the walk or breath cycle.
// A hair style: its colour and its cut.
struct HairStyle {
    enum Cut { kPlain, kCrop, kLong, kTall, kBun };
    uint32_t colour;
    Cut cut;
};

// The eight hair styles of a hero figure: style 1 is the figure's own hair.
HairStyle HairOf(const FigureStyle& s, int style) {
    static const HairStyle kStyles[7] = {
        {0xF0D060, HairStyle::kTall}, {0xC03020, HairStyle::kLong}, {0x181818, HairStyle::kCrop},
        {0xE0E0F0, HairStyle::kBun},  {0x3060D0, HairStyle::kTall}, {0x8A5A2A, HairStyle::kLong},
        {0x9A3AB0, HairStyle::kBun},
    };
    if (style <= 1 || style > 8) return {s.hair, HairStyle::kPlain};
    return kStyles[style - 2];
}

void DrawFigure(RgbaImage& img, int dir, double phase, bool walking, const FigureStyle& s, bool weapon_only,
                const HairStyle* hair) {
    static const double kSide[8] = {1, 0.7, 0, -0.7, -1, -0.7, 0, 0.7};
    static const double kToward[8] = {0, 0.7, 1, 0.7, 0, -0.7, -1, -0.7};
    double side = kSide[dir], toward = kToward[dir];
    double cx = img.w / 2.0, feet = img.h - 8.0;
    double swing = walking ? std::sin(phase * 2 * kPi) : 0;
    // Standing figures hold still: their frames are alike, so a picture of the
    // demo does not depend on which frame of the stance it caught.
    double bob = walking ? -std::abs(swing) * 1.5 : 0;
    uint32_t ink = 0x1A120C;
    double hip = feet - 24 + bob, shoulder = hip - 22, head_y = shoulder - 9;
    // The weapon hand: the right hand of the figure, on the viewer's side when
    // it faces right or the viewer.
    double hand_sign = side >= 0 ? 1 : -1;
    double arm_swing = -swing * 5 * std::max(std::abs(side), 0.4);
    double hx = cx + hand_sign * (6 + 2 * std::abs(toward)) + arm_swing * side * 0.4;
    double hy = shoulder + 17 + (walking ? arm_swing * 0.3 : 0);
    auto draw_weapon = [&] {
        double tipx = hx + (side != 0 ? side * 14 : hand_sign * 6), tipy = hy - 24;
        Line(img, hx, hy + 2, tipx, tipy, 3.2, ink);
        Line(img, hx, hy + 2, tipx, tipy, 1.6, 0xE0E4F0);
        Line(img, hx - 4, hy - 1, hx + 4, hy + 1, 2.5, 0xC09030);
    };
    if (weapon_only) {
        draw_weapon();
        return;
    }
    // Shadow.
    Ellipse(img, cx, feet, 12, 4, 0x000000, 70);
    // Legs: a stride along the facing, a lift for the front and back views.
    double stride = swing * 6;
    for (int leg = -1; leg <= 1; leg += 2) {
        double lx = cx + leg * 3.5 * (1 - std::abs(side) * 0.6);
        double fx = lx + leg * stride * side * 0.9;
        double lift = std::max(0.0, leg * swing) * 3 * (1 - std::abs(side));
        double fy = feet - 2 - lift + leg * stride * toward * 0.3;
        if (!s.robe) {
            Line(img, lx, hip, fx, fy, 5.5, ink);
            Line(img, lx, hip, fx, fy, 3.5, s.legs);
        }
        Ellipse(img, fx + side * 1.5, fy + 1, 3.5, 2.2, 0x3A2418);
    }
    // Back arm (behind the body), body, front arm.
    auto arm = [&](double sign, double sw) {
        double ax = cx + sign * (6 + 2 * std::abs(toward));
        double ex = ax + sw * side * 0.5 + sign * 1.5, ey = shoulder + 16;
        Line(img, ax, shoulder + 3, ex, ey, 5, ink);
        Line(img, ax, shoulder + 3, ex, ey, 3.2, Shade(s.cloth, 0.9));
        Ellipse(img, ex, ey + 1.5, 2.2, 2.2, s.skin);
    };
    if (toward < 0) arm(hand_sign, arm_swing);
    double half_top = 7.5 - std::abs(side) * 2, half_bottom = (s.robe || s.female ? 11 : 8.5) - std::abs(side) * 2;
    double bottom = s.robe ? feet - 3 : hip + 6;
    Polygon(img,
            {{cx - half_top - 1, shoulder - 1},
             {cx + half_top + 1, shoulder - 1},
             {cx + half_bottom + 1, bottom + 1},
             {cx - half_bottom - 1, bottom + 1}},
            ink);
    Polygon(
        img,
        {{cx - half_top, shoulder}, {cx + half_top, shoulder}, {cx + half_bottom, bottom}, {cx - half_bottom, bottom}},
        s.cloth);
    // Light from the upper left.
    Polygon(img,
            {{cx - half_top, shoulder},
             {cx - half_top + 3, shoulder},
             {cx - half_bottom + 3, bottom},
             {cx - half_bottom, bottom}},
            Shade(s.cloth, 1.3), 160);
    FillRect(img, int(cx - half_top), int(hip - 1), int(2 * half_top + 1), 2, s.trim);
    if (toward > 0) Line(img, cx, shoulder + 1, cx, hip - 2, 1.2, s.trim, 200);
    arm(-hand_sign, -arm_swing);
    if (toward >= 0) arm(hand_sign, arm_swing);
    // Head and hair.
    // Without a hair style the head is bare (the body of a figure whose hair
    // is a layer of its own).
    double hcx = cx + side * 1.5;
    const HairStyle::Cut cut = hair ? hair->cut : HairStyle::kCrop;
    const bool long_hair = hair && (cut == HairStyle::kLong || (s.female && cut == HairStyle::kPlain));
    const uint32_t hc = hair ? hair->colour : 0;
    if (long_hair && toward <= 0.1) Ellipse(img, hcx - side * 3, head_y + 6, 6.5, 9, hc);
    OutlinedEllipse(img, hcx, head_y, 6.5, 7, s.skin, ink);
    if (hair && cut == HairStyle::kBun) Ellipse(img, hcx - side * 2, head_y - 8.5, 3.4, 3, hc);
    if (hair && cut == HairStyle::kTall) Ellipse(img, hcx - side * 1.5, head_y - 6, 5.5, 4.5, hc);
    if (toward < -0.1) {
        if (hair) Ellipse(img, hcx, head_y - 0.5, 6.6, cut == HairStyle::kCrop ? 5.5 : 7, hc);
    } else {
        if (hair) Ellipse(img, hcx - side * 1.5, head_y - 3.5, 6.8, cut == HairStyle::kCrop ? 3.4 : 4.2, hc);
        if (long_hair) Ellipse(img, hcx - side * 4, head_y + 2, 3, 6, hc);
        double eye_y = head_y + 0.5;
        if (std::abs(side) < 0.9) {
            Ellipse(img, hcx + side * 2.5 - 2.4, eye_y, 0.9, 1.2, ink);
            Ellipse(img, hcx + side * 2.5 + 2.4, eye_y, 0.9, 1.2, ink);
        } else {
            Ellipse(img, hcx + side * 3.5, eye_y, 0.9, 1.2, ink);
        }
    }
}

}  // namespace

Frames Figure(const Args& a, int index) {
    FigureStyle style = StyleOf(a.Word(0));
    bool walking = a.Word(1) == "walk";
    int frames = std::clamp(a.Int(2, walking ? 8 : 4), 1, 16);
    const std::string part = a.Word(3);
    const bool weapon = part == "weapon", bare = part == "bare", hair_only = part == "hair";
    const HairStyle own = HairOf(style, 1), chosen = HairOf(style, hair_only ? a.Int(4, index % 1000) : 1);
    Frames f;
    f.anchor_x = 32;
    f.anchor_y = 88;
    for (int d = 0; d < 8; ++d)
        for (int k = 0; k < frames; ++k) {
            RgbaImage img(64, 96);
            const double phase = k / double(frames);
            DrawFigure(img, d, phase, walking, style, weapon, bare ? nullptr : hair_only ? &chosen : &own);
            if (hair_only) {
                // The hair alone: what the styled figure shows where the bare one
                // differs, so that the hair laid over the bare figure shows it.
                RgbaImage body(64, 96);
                DrawFigure(body, d, phase, walking, style, false, nullptr);
                for (size_t i = 0; i < img.rgba.size(); i += 4)
                    if (std::equal(img.rgba.begin() + long(i), img.rgba.begin() + long(i) + 4,
                                   body.rgba.begin() + long(i)))
                        std::fill(img.rgba.begin() + long(i), img.rgba.begin() + long(i) + 4, uint8_t(0));
            }
            f.images.push_back(std::move(img));
        }
    return f;
}

namespace {

// The chat channels' badges, icons 89..99 of the emote set.
const char* const kChannelBadges[11] = {"ALL", "RUM", "CITY", "GLD", "SECT", "NEAR", "TEAM", "TRD", "VIP", "SYS", "PM"};
const uint32_t kChannelColours[11] = {0x3A7A3A, 0x7A5A2A, 0x2A5A8A, 0x8A3A8A, 0x5A3A9A, 0x4A6A6A,
                                      0x2A7A7A, 0x9A7A2A, 0xA08020, 0xA02A2A, 0xA04A7A};

// An emote face: the mouth and eyes follow the number, so that neighbours differ.
void EmoteFace(RgbaImage& img, int n, int frame) {
    const double w = img.w, h = img.h, cx = w / 2, cy = h / 2;
    static const uint32_t kSkins[6] = {0xF8D040, 0xF0A040, 0xF07070, 0x80C0F0, 0xA0E070, 0xD0A0F0};
    OutlinedEllipse(img, cx, cy, w / 2 - 1.5, h / 2 - 1.5, kSkins[n % 6], 0x3A2410, 1.2);
    Ellipse(img, cx - w * 0.14, cy - h * 0.2, w * 0.14, h * 0.08, 0xFFFFFF, 110);
    const int eyes = (n / 6) % 4, mouth = (n / 24 + n) % 5;
    const bool blink = frame == 1 && eyes != 3;
    for (int side : {-1, 1}) {
        double ex = cx + side * w * 0.18, ey = cy - h * 0.08;
        if (blink || eyes == 1)
            Line(img, ex - w * 0.07, ey, ex + w * 0.07, ey, 1.3, 0x2A1808);
        else if (eyes == 2)
            Line(img, ex - w * 0.07, ey + 1, ex, ey - 2, 1.2, 0x2A1808),
                Line(img, ex, ey - 2, ex + w * 0.07, ey + 1, 1.2, 0x2A1808);
        else
            Ellipse(img, ex, ey, w * 0.06, h * 0.09, 0x2A1808);
    }
    double my = cy + h * 0.2;
    switch (mouth) {
        case 0:  // smile
            Polygon(img, {{cx - w * 0.22, my - 2}, {cx + w * 0.22, my - 2}, {cx, my + h * 0.1}}, 0x6A1A10);
            break;
        case 1:  // open
            Ellipse(img, cx, my, w * 0.1, h * 0.1, 0x6A1A10);
            break;
        case 2:  // flat
            Line(img, cx - w * 0.16, my, cx + w * 0.16, my, 1.3, 0x2A1808);
            break;
        case 3:  // frown
            Polygon(img, {{cx - w * 0.2, my + 2}, {cx + w * 0.2, my + 2}, {cx, my - h * 0.07}}, 0x6A1A10);
            break;
        default:  // tongue
            Line(img, cx - w * 0.16, my - 1, cx + w * 0.16, my - 1, 1.3, 0x2A1808);
            Ellipse(img, cx + w * 0.06, my + 2, w * 0.07, h * 0.07, 0xE05060);
    }
}

}  // namespace

Frames Emote(const Args& a, int index) {
    const int n = index - std::clamp(a.Int(0, 1), 0, 1);  // the file number runs one ahead of the code
    Frames f;
    if (n >= 89 && n <= 99) {
        const char* label = kChannelBadges[n - 89];
        // Two pixels of the badge's colour beside the letters' outline, so
        // that no letter runs into the rim.
        RgbaImage img(std::max(18, TextWidth(label, 1) + 10), 13);
        Panel(img, 0, 0, img.w, img.h, Shade(kChannelColours[n - 89], 1.3), Shade(kChannelColours[n - 89], 0.8),
              0xF0E0B0, 255, 3);
        TextOutlined(img, img.w / 2, 3, label, 1, 0xFFFFFF, 0x201008);
        f.images.push_back(std::move(img));
        return f;
    }
    for (int frame = 0; frame < 2; ++frame) {
        RgbaImage img(20, 20);
        EmoteFace(img, std::max(0, n), frame);
        f.images.push_back(std::move(img));
    }
    return f;
}

namespace {

// The cursor pictures by the game's cursor numbers: each mode shows what a click
// will do, with its enter and leave animations (the mode's number + 40 .. 70)
// drawn like the mode itself.
enum class CursorKind { kPointer, kSword, kHand, kBag, kTeam, kTrade, kGive, kAim, kBlocked, kWait, kLook, kMarker };

CursorKind KindOfCursor(int n) {
    struct Family {
        CursorKind kind;
        std::vector<int> numbers;
    };
    static const Family kFamilies[] = {
        {CursorKind::kSword, {1, 53, 54}},          // attack
        {CursorKind::kHand, {25, 47, 48}},          // talk
        {CursorKind::kBag, {7, 45, 46}},            // pick up
        {CursorKind::kTeam, {4, 57, 58}},           // invite to the team
        {CursorKind::kTrade, {5, 67, 68}},          // trade
        {CursorKind::kGive, {3, 69, 70}},           // give
        {CursorKind::kAim, {2, 6, 8, 14, 55, 56}},  // a command waits for a target
        {CursorKind::kBlocked, {27, 61, 62}},       // nothing to do there
        {CursorKind::kWait, {15, 49, 50}},          // waiting for the server
        {CursorKind::kLook, {29, 51, 52}},          // look at a player
        {CursorKind::kMarker, {18}},                // the walk target on the ground
    };
    for (const Family& f : kFamilies)
        if (std::find(f.numbers.begin(), f.numbers.end(), n) != f.numbers.end()) return f.kind;
    return CursorKind::kPointer;
}

// An elliptic ring of line segments (the middle stays clear).
void CursorRing(RgbaImage& img, double cx, double cy, double rx, double ry, double width, uint32_t rgb) {
    constexpr int kSteps = 32;
    constexpr double kTurn = 6.283185307179586;
    for (int i = 0; i < kSteps; ++i) {
        const double a0 = kTurn * i / kSteps, a1 = kTurn * (i + 1) / kSteps;
        Line(img, cx + rx * std::cos(a0), cy + ry * std::sin(a0), cx + rx * std::cos(a1), cy + ry * std::sin(a1), width,
             rgb);
    }
}

void PointerShape(RgbaImage& img, uint32_t fill) {
    Polygon(img, {{1, 1}, {1, 19}, {6, 14}, {10, 22}, {13, 21}, {9, 13}, {16, 13}}, 0x201008);
    Polygon(img, {{2.5, 4}, {2.5, 16}, {6.5, 12}, {10.5, 19.5}, {11.5, 19}, {7.5, 11.5}, {13, 11.5}}, fill);
}

}  // namespace

Frames Pointer(const Args& a, int index) {
    uint32_t c = a.Colour(0, 0xF0E0B0);
    Frames f;
    RgbaImage img(24, 24);
    switch (KindOfCursor(index)) {
        case CursorKind::kSword:
            Line(img, 3, 3, 18, 18, 3, 0xD8DCE8);
            Line(img, 13, 19, 19, 13, 2.5, 0xC09030);
            Line(img, 18, 18, 22, 22, 3, 0x6A3A1A);
            break;
        case CursorKind::kHand: {  // an open hand: palm, four fingers and the thumb
            static constexpr double kFingers[5][4] = {
                {6, 13, 6, 6}, {9.5, 12, 9.5, 3}, {13, 12, 13, 3}, {16.5, 13, 16.5, 5}, {5, 18, 2.5, 13}};
            for (const auto& f : kFingers) Line(img, f[0], f[1], f[2], f[3], 4.6, 0x3A2010);
            OutlinedEllipse(img, 11.5, 16, 6.5, 6, 0xF0C8A0, 0x3A2010);
            for (const auto& f : kFingers) Line(img, f[0], f[1], f[2], f[3], 2.6, 0xF0C8A0);
            break;
        }
        case CursorKind::kBag:
            OutlinedEllipse(img, 12, 15, 7, 7, 0xA07A48, 0x3A2810);
            Polygon(img, {{3, 1}, {3, 10}, {7, 6}}, c);
            break;
        case CursorKind::kTeam:  // the pointer with two heads beside it
            PointerShape(img, c);
            OutlinedEllipse(img, 15, 15, 3, 3, 0x70C070, 0x183818);
            OutlinedEllipse(img, 20, 17, 3, 3, 0x70A0E0, 0x182838);
            Polygon(img, {{11, 23}, {13, 19}, {17, 19}, {19, 23}}, 0x70C070);
            Polygon(img, {{16, 23.5}, {18, 21}, {22, 21}, {23.5, 23.5}}, 0x70A0E0);
            break;
        case CursorKind::kTrade:  // the pointer with a gold coin
            PointerShape(img, c);
            OutlinedEllipse(img, 17, 17, 5.5, 5.5, 0xF0C040, 0x5A3A08);
            Line(img, 17, 14, 17, 20, 1.5, 0x8A6010);
            break;
        case CursorKind::kGive:  // the pointer with a wrapped gift
            PointerShape(img, c);
            FillRect(img, 12, 14, 11, 9, 0x3A1010);
            FillRect(img, 13, 15, 9, 7, 0xD04040);
            FillRect(img, 17, 14, 1, 9, 0xF0D060);
            FillRect(img, 12, 18, 11, 1, 0xF0D060);
            break;
        case CursorKind::kAim:  // cross hairs: the click names the target
            CursorRing(img, 12, 12, 7, 7, 3.5, 0x201008);
            CursorRing(img, 12, 12, 7, 7, 1.8, 0xF0E0B0);
            Line(img, 12, 1, 12, 9, 1.8, 0xC02020);
            Line(img, 12, 15, 12, 23, 1.8, 0xC02020);
            Line(img, 1, 12, 9, 12, 1.8, 0xC02020);
            Line(img, 15, 12, 23, 12, 1.8, 0xC02020);
            break;
        case CursorKind::kBlocked:  // the pointer with a barred circle
            PointerShape(img, c);
            CursorRing(img, 17, 17, 5, 5, 2.2, 0xD02020);
            Line(img, 13.5, 20.5, 20.5, 13.5, 2.2, 0xD02020);
            break;
        case CursorKind::kWait:  // an hourglass
            Polygon(img, {{5, 2}, {19, 2}, {12, 12}}, 0x3A2010);
            Polygon(img, {{5, 22}, {19, 22}, {12, 12}}, 0x3A2010);
            Polygon(img, {{7, 3.5}, {17, 3.5}, {12, 10.5}}, 0xF0E0B0);
            Polygon(img, {{7, 20.5}, {17, 20.5}, {12, 13.5}}, 0xE0B050);
            break;
        case CursorKind::kLook:  // a magnifying glass
            OutlinedEllipse(img, 9, 9, 6.5, 6.5, 0xC8E0F0, 0x201008, 1.6);
            Line(img, 14, 14, 21, 21, 3.5, 0x6A3A1A);
            break;
        case CursorKind::kMarker:  // a ring on the ground cell
            CursorRing(img, 12, 12, 10, 5.5, 1.8, 0xF0E0B0);
            break;
        case CursorKind::kPointer: PointerShape(img, c); break;
    }
    f.images.push_back(std::move(img));
    return f;
}

Frames Digits(const Args& a) {
    const int h = std::clamp(a.Int(0, 18), 8, 48);
    const int scale = std::max(1, h / 8);
    Frames f;
    for (char d : std::string("0123456789+-")) {
        RgbaImage img(5 * scale + 2, h);
        // White digits: the client tints the palette.
        Text(img, 1, (h - 7 * scale) / 2, std::string(1, d), scale, 0xFFFFFF);
        f.images.push_back(std::move(img));
    }
    return f;
}

RgbaImage Portrait(const Args& a, int index) {
    RgbaImage img(Side(a.Int(0, 64), 64), Side(a.Int(1, 64), 64));
    if (CreaturePortrait(img, a.Word(2))) return img;
    Portrait(img, a.Word(2) == "female", a.Int(3, index), a.Word(4) == "bright", a.Option("hair"));
    return img;
}

}  // namespace art
