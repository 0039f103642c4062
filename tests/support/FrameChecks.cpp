#include "support/FrameChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "PngFile.h"
#include "engine/GlyphObserver.h"
#include "engine/WBackend.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "engine/WScreenshot.h"
#include "scene/GameMap.h"
#include "scene/MapRenderThread.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "ui/DrawingWindow.h"
#include "ui/ImageButton.h"
#include "ui/MenuMessageWnd.h"
#include "ui/MenuWindow.h"
#include "ui/ViewOrigin.h"

namespace frame_checks {

namespace {

FrameChecks* g_watching = nullptr;

// A channel's linear value, from a table of the 256 (the checks ask for every
// pixel round every letter of every frame).
double Channel(uint32_t c8) {
    static const std::array<double, 256> kLinear = [] {
        std::array<double, 256> t{};
        for (size_t i = 0; i < t.size(); ++i) {
            const double c = double(i) / 255.0;
            t[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return kLinear[c8 & 0xFF];
}
double Luminance(uint32_t rgb) {
    return 0.2126 * Channel((rgb >> 16) & 0xFF) + 0.7152 * Channel((rgb >> 8) & 0xFF) + 0.0722 * Channel(rgb & 0xFF);
}

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string Hex(uint32_t rgb) {
    char s[8];
    std::snprintf(s, sizeof s, "#%06X", unsigned(rgb & 0xFFFFFF));
    return s;
}

// Whether `b` is the outline of the letter `a` drawn right after it: the same
// character in another colour, placed within a pixel of it.
bool OutlineOf(const FrameChecks::Glyph& a, const FrameChecks::Glyph& b) {
    return a.canvas == b.canvas && a.window == b.window && a.code == b.code && a.pixel != b.pixel && a.rim < 0 &&
           std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

bool SameRun(const FrameChecks::Glyph& a, const FrameChecks::Glyph& b) {
    return a.canvas == b.canvas && a.window == b.window && a.holder == b.holder && a.hx == b.hx && a.hy == b.hy &&
           a.y == b.y && a.pixel == b.pixel && b.x > a.x + 2 && b.x <= a.x + a.w + 12;
}

// The contrast of a text of luminance `fg` on the ground round its letters
// (`under`, the luminances of the pixels in the letters' cells the ink leaves
// free), read on the median of that ground. A button's caption is read on the
// medians under the upper and the lower half of its letters too (`upper`,
// `lower`; empty when not a caption): button pictures shade from a light top
// to a dark foot, where a black caption is lost on the foot and a white one
// on the top although the whole ground's median reads. The vectors are
// reordered.
double TextContrast(double fg, std::vector<double>& under, std::vector<double>& upper, std::vector<double>& lower) {
    auto ratio = [fg](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        const double bg = v[v.size() / 2];
        return (std::max(fg, bg) + 0.05) / (std::min(fg, bg) + 0.05);
    };
    double r = ratio(under);
    if (!upper.empty()) r = std::min(r, ratio(upper));
    if (!lower.empty()) r = std::min(r, ratio(lower));
    return r;
}

}  // namespace

double ContrastRatio(uint32_t a, uint32_t b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x31FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

void Observe(WCanvas& canvas, const WGlyph& g, int x, int y, uint16_t pixel) {
    FrameChecks* self = g_watching;
    if (!self || !g.coverage || g.w <= 0 || g.h <= 0) return;
    FrameChecks::Glyph r{&canvas,
                         {},
                         0,
                         0,
                         0,
                         0,
                         {},
                         0,
                         0,
                         0,
                         0,
                         nullptr,
                         x + g.left,
                         y + g.top,
                         g.w,
                         g.h,
                         g.code,
                         pixel,
                         DrawingInactiveText(),
                         {},
                         -1,
                         {}};
    if (const TextHolder* h = DrawingHolder()) {
        r.holder = h->what;
        r.button = h->button;
        r.hx = h->x;
        r.hy = h->y;
        r.hw = h->w;
        r.hh = h->h;
    }
    if (const MenuWindow* w = DrawingWindow()) {
        r.owner = w;
        r.window = w->ClassName();
        r.wx = w->x;
        r.wy = w->y;
        r.ww = w->w;
        r.wh = w->h;
    }
    r.coverage.assign(g.coverage, g.coverage + size_t(g.w) * size_t(g.h));
    self->glyphs_.push_back(std::move(r));
}

void ObserveWindowDrawn(MenuWindow& window) {
    if (g_watching) g_watching->CheckPlaceholderWindow(window);
}

FrameChecks::FrameChecks(bool english, bool readability) : english_(english), readability_(readability) {
    g_watching = this;
    g_glyphDrawObserver = &Observe;
    g_windowDrawnObserver = &ObserveWindowDrawn;
    WCanvas::SetWholeCheckEvery(kWholeCheckEvery);
    WCanvas::SetWholeCheckCopyEvery(kWholeCheckCopyEvery);
}

FrameChecks::~FrameChecks() {
    if (g_watching == this) {
        g_watching = nullptr;
        g_glyphDrawObserver = nullptr;
        g_windowDrawnObserver = nullptr;
        WCanvas::SetWholeCheckEvery(0);
        WCanvas::SetWholeCheckCopyEvery(1);
    }
}

void FrameChecks::BeginFrame() {
    // The room a busy frame needed goes when the frames get lighter again: the
    // checks watch the client's frames without holding memory of their own
    // beside it (the soak test reads the process's size).
    // The last frame's count is taken when it was judged (EndFrame empties the
    // list): with the count of the emptied list, every frame would start from
    // no room and grow it again glyph by glyph.
    const size_t last = std::max(glyphs_.size(), last_glyphs_);
    glyphs_.clear();
    if (glyphs_.capacity() > 2 * last + 64) glyphs_.shrink_to_fit();
}

// Faults the checks found that are known and still open: each is printed
// when met, and fails once it is mended and this line is taken out. One line a
// window and check ("contrast", "out", "field" or "cjk"), with the text when
// only one text is meant.
namespace {

struct OpenFault {
    const char* window;
    const char* check;
    const char* text;  // null: any text of the window
};
// None is open today.
constexpr std::initializer_list<OpenFault> kOpenFaults = {};

bool KnownOpen(const std::string& key) {
    for (const OpenFault& f : kOpenFaults) {
        const std::string head = std::string(f.check) + "|" + f.window + "|";
        if (key.compare(0, head.size(), head) != 0) continue;
        if (!f.text || key.compare(head.size(), std::string::npos, f.text) == 0) return true;
    }
    return false;
}

}  // namespace

void FrameChecks::Fail(const std::string& key, const std::string& text) {
    if (!seen_.insert(key).second) return;
    failures_.push_back(text);
    // VD_FRAME_CHECK_DIR names a folder for the frames a check fails on, for
    // looking at what it found: check-N.png, N counting the failures of the run.
    if (const char* dir = std::getenv("VD_FRAME_CHECK_DIR"); dir && judging_) {
        static int written = 0;
        const WCanvas& c = *judging_;
        RgbaImage img(c.GetW(), c.GetH());
        for (int y = 0; y < c.GetH(); ++y)
            for (int x = 0; x < c.GetW(); ++x) img.Set(x, y, PixelToRgb(c.PixelAt(x, y)));
        const std::string path = std::string(dir) + "/check-" + std::to_string(++written) + ".png";
        if (PngWriteFile(path, img, nullptr)) std::printf("the frame: %s\n", path.c_str());
    }
    if (!report) return;
    if (KnownOpen(key))
        std::printf("known, still open: %s\n", text.c_str());
    else
        ADD_FAILURE() << text;
}

void FrameChecks::CheckChangedOnly(const WCanvas& frame) {
    const WCanvas::WholeCheck& c = frame.LastWholeCheck();
    if (uint64_t& moved = whole_moved_[&frame]; c.moved > moved) {
        moved = c.moved;
        const WCanvas* was = judging_;
        judging_ = &frame;
        Fail("kept-moves",
             "a part kept from the last frame moved by itself when drawn for the compare (it read the clock or "
             "advanced an animation): the player's frame keeps it still");
        judging_ = was;
    }
    if (uint64_t& lost = whole_lost_[&frame]; c.lost > lost) {
        lost = c.lost;
        const WCanvas* was = judging_;
        judging_ = &frame;
        char how[64];
        if (c.lost_killed)
            std::snprintf(how, sizeof how, "did not finish within %d s and was killed",
                          WCanvas::kCopyDeadlineMs / 1000);
        else if (c.lost_signal != 0)
            std::snprintf(how, sizeof how, "ended by signal %d", c.lost_signal);
        else
            std::snprintf(how, sizeof how, "ended with exit code %d", c.lost_exit);
        char text[240];
        std::snprintf(text, sizeof text,
                      "the copy of the process that draws the whole recompose (process %d) %s before handing its "
                      "frame over: the frame is not compared (%llu frames lost so far)",
                      c.lost_pid, how, static_cast<unsigned long long>(c.lost));
        Fail("copy-lost", text);
        judging_ = was;
    }
    uint64_t& before = whole_differing_[&frame];
    if (c.differing <= before) return;
    before = c.differing;
    const WCanvas* was = judging_;
    judging_ = &frame;
    char text[200];
    std::snprintf(text, sizeof text,
                  "the frame composed where it changed differs from a whole recompose: pixel (%d, %d) is %04X, "
                  "whole %04X (%llu of %llu frames compared differ)",
                  c.x, c.y, unsigned(c.ours), unsigned(c.whole), static_cast<unsigned long long>(c.differing),
                  static_cast<unsigned long long>(c.frames));
    // One report per test: the first frame shows the fault.
    Fail("changed-only", text);
    judging_ = was;
}

void FrameChecks::CheckShown(const WCanvas& frame) {
    if (WLastPresentedCanvas() != &frame) return;  // the frame was not presented (a test's own canvas)
    const WCanvas* was = judging_;
    judging_ = &frame;
    if (!WReadShownFrame(shown_)) {
        Fail("shown", "the window's picture cannot be read back after the present");
        judging_ = was;
        return;
    }
    const int ox = frame.OriginX(), oy = frame.OriginY(), w = frame.GetW(), h = frame.GetH();
    int first_x = -1, first_y = -1;
    uint16_t shown = 0, want = 0;
    size_t differing = 0;
    for (int y = 0; y < kGameAreaH; ++y) {
        const uint16_t* S = shown_.data() + size_t(y) * kGameAreaW;
        const int cy = oy + y;
        const uint16_t* R = cy >= 0 && cy < h ? frame.Pixels() + size_t(cy) * size_t(w) : nullptr;
        // A row that lies whole on the canvas and shows it needs no walk pixel by pixel.
        if (R && ox >= 0 && ox + kGameAreaW <= w && std::memcmp(S, R + ox, sizeof(uint16_t) * kGameAreaW) == 0)
            continue;
        for (int x = 0; x < kGameAreaW; ++x) {
            const int cx = ox + x;
            const uint16_t p = R && cx >= 0 && cx < w ? R[cx] : 0;
            if (S[x] == p) continue;
            if (differing++ == 0) {
                first_x = x;
                first_y = y;
                shown = S[x];
                want = p;
            }
        }
    }
    if (differing > 0) {
        char text[220];
        std::snprintf(text, sizeof text,
                      "the window after the present differs from the frame composed in %zu pixels: (%d, %d) shows "
                      "%04X, composed %04X",
                      differing, first_x, first_y, unsigned(shown), unsigned(want));
        // One report per test: the first frame shows the fault.
        Fail("shown", text);
    }
    judging_ = was;
}

void FrameChecks::CheckPresented(const WCanvas& frame) {
    CheckChangedOnly(frame);
    CheckShown(frame);
    const int x = frame.OriginX(), y = frame.OriginY();
    if (x >= 0 && y >= 0 && int64_t(x) + kGameAreaW <= frame.GetW() && int64_t(y) + kGameAreaH <= frame.GetH()) return;
    const WCanvas* was = judging_;
    judging_ = &frame;
    Fail("view", "the view at (" + std::to_string(x) + ", " + std::to_string(y) + ") shows past the edge of its " +
                     std::to_string(frame.GetW()) + " x " + std::to_string(frame.GetH()) +
                     " canvas: the player sees black there");
    judging_ = was;
}

void FrameChecks::JudgeFrontOrder(const WCanvas& frame) {
    if (!g_game || !g_game->IsShown()) return;
    const int count = std::clamp(g_game->window_count, 0, int(WinGame::kWindowStackSize));
    const std::vector<const MenuWindow*> stack(g_game->window_stack, g_game->window_stack + count);
    const MenuWindow* front = count > 0 ? stack[0] : nullptr;
    // The windows in the order they drew their first text: the canvas keeps
    // the first paint on top, so an earlier one stands in front.
    std::vector<const MenuWindow*> drawn;
    for (const Glyph& g : glyphs_)
        if (g.canvas == &frame && g.owner && std::find(drawn.begin(), drawn.end(), g.owner) == drawn.end())
            drawn.push_back(g.owner);
    const ViewOrigin v = CurrentViewOrigin();
    for (const Glyph& g : glyphs_) {
        const MenuWindow* beneath = g.owner;
        if (g.canvas != &frame || !g.button || !beneath || ShownByItself(beneath)) continue;
        std::vector<const MenuWindow*> before(stack.begin(), std::find(stack.begin(), stack.end(), beneath));
        if (before.size() == stack.size()) before.clear();  // not on the stack: only what drew before it
        before.insert(before.end(), drawn.begin(), std::find(drawn.begin(), drawn.end(), beneath));
        for (const MenuWindow* over : before) {
            // The game screen is the ground the windows stand on; what it draws
            // in front of them (menus, tips) is judged by the menus' own checks.
            if (!over || over == beneath || over == front || over == g_game ||
                !const_cast<MenuWindow*>(over)->IsShown())
                continue;
            const int left = v.x + over->x, top = v.y + over->y;
            if (g.x + g.w <= left || g.x >= left + over->w || g.y + g.h <= top || g.y >= top + over->h) continue;
            char where[32];
            std::snprintf(where, sizeof where, "%p", static_cast<const void*>(g.button));
            Fail(std::string("front|") + over->ClassName() + "|" + beneath->ClassName() + "|" + where,
                 std::string("front order: ") + over->ClassName() + " lies over a button of " + beneath->ClassName() +
                     " without being the window the player brought in front");
        }
    }
}

void FrameChecks::EndFrame(const WCanvas& frame) {
    last_glyphs_ = glyphs_.size();
    if (on_glyphs) on_glyphs(glyphs_);
    judging_ = &frame;
    JudgeFrontOrder(frame);
    // A text drawn letter by letter, each letter followed by its outline (the
    // names over figures): the outlines are no letters of their own; each
    // letter keeps its outline's colour, and the letters form the text.
    size_t kept = 0;
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        const bool outlined = i + 1 < glyphs_.size() && OutlineOf(glyphs_[i], glyphs_[i + 1]);
        if (outlined) {
            Glyph& o = glyphs_[i + 1];
            glyphs_[i].rim = o.pixel;
            glyphs_[i].rims.push_back({o.x, o.y, o.w, o.h, std::move(o.coverage)});
        }
        if (kept != i) glyphs_[kept] = std::move(glyphs_[i]);
        ++kept;
        i += outlined;  // the outline is left out
    }
    glyphs_.resize(kept);
    std::vector<std::pair<size_t, size_t>> runs;
    size_t from = 0;
    for (size_t i = 1; i <= glyphs_.size(); ++i) {
        if (i < glyphs_.size() && SameRun(glyphs_[i - 1], glyphs_[i])) continue;
        runs.emplace_back(from, i);
        from = i;
    }
    for (size_t r = 0; r < runs.size();) {
        // A text drawn with its shadow or outline right after it: the copies
        // (one, or several for an outline or a deeper shadow) are no texts of
        // their own; they are part of the ground the text is read on. The
        // canvas keeps the first paint on top, so the text is the first copy.
        size_t end = r + 1;
        while (end < runs.size() && ShadowOf(runs[r], runs[end])) ++end;
        // Each letter's outline is its letter in every copy of the outline's colour.
        for (size_t k = r + 1; k < end; ++k) {
            if (glyphs_[runs[k].first].pixel != glyphs_[runs[r + 1].first].pixel) continue;
            for (size_t i = 0; i < runs[r].second - runs[r].first; ++i) {
                const Glyph& o = glyphs_[runs[k].first + i];
                glyphs_[runs[r].first + i].rims.push_back({o.x, o.y, o.w, o.h, o.coverage});
            }
        }
        CheckPlaceholderRun(runs[r].first, runs[r].second);
        JudgeRun(frame, runs[r].first, runs[r].second, end > r + 1 ? int(glyphs_[runs[r + 1].first].pixel) : -1);
        r = end;
    }
    glyphs_.clear();
    judging_ = nullptr;
}

// ---- placeholder texts: a line the data left unwritten ----

namespace {

// The data's mark for a text it does not give: "-", or nothing at all.
bool IsPlaceholder(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.remove_suffix(1);
    return text.empty() || text == "-";
}

// A slot the program fills before showing the text, left unfilled: the name's
// "xxx" (as a word of its own) or a printf-like "%s" or "%d". Empty for none.
std::string UnfilledSlot(std::string_view text) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    for (size_t at = text.find("xxx"); at != std::string_view::npos; at = text.find("xxx", at + 1))
        if ((at == 0 || !letter(text[at - 1])) && (at + 3 >= text.size() || !letter(text[at + 3]))) return "xxx";
    for (const char* slot : {"%s", "%d"})
        if (text.find(slot) != std::string_view::npos) return slot;
    return {};
}

}  // namespace

void FrameChecks::CheckPlaceholderRun(size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to; ++i)
        if (glyphs_[i].code < 0x80) text += char(glyphs_[i].code);
    if (const std::string slot = UnfilledSlot(text); !slot.empty()) {
        const Glyph& g = glyphs_[from];
        const std::string who = g.window.empty() ? "the game screen" : g.window;
        Fail("placeholder|" + g.window + "|" + text, who + " shows \"" + text + "\" with its \"" + slot +
                                                         "\" unfilled at " + std::to_string(g.x) + "," +
                                                         std::to_string(g.y));
    }
    if (to != from + 1 || glyphs_[from].code != '-') return;
    const Glyph& g = glyphs_[from];
    // A lone "-" with text beside it on its row is a part of that text (a
    // range, a sum), not a text of its own.
    for (const Glyph& o : glyphs_)
        if (&o != &g && o.canvas == g.canvas && o.window == g.window && std::abs(o.y - g.y) <= 2 &&
            std::abs(o.x - g.x) <= o.w + g.w + 12)
            return;
    const std::string who = g.window.empty() ? "the game screen" : g.window;
    Fail("placeholder|" + g.window + "|-", who + " shows the text \"-\" at " + std::to_string(g.x) + "," +
                                               std::to_string(g.y) + ": the data left that line unwritten");
}

void FrameChecks::CheckPlaceholderWindow(MenuWindow& window) {
    const auto* box = dynamic_cast<const MenuMessageWnd*>(&window);
    if (!box || !window.IsShown()) return;
    if (const std::string slot = UnfilledSlot(box->Text()); !slot.empty())
        Fail(std::string("placeholder|") + window.ClassName() + "|" + box->Text(),
             std::string("the message box asks \"") + box->Text() + "\" with its \"" + slot + "\" unfilled");
    if (!IsPlaceholder(box->Text())) return;
    Fail(std::string("placeholder|") + window.ClassName() + "|" + box->Text(),
         std::string("the message box asks \"") + box->Text() + "\": the data left its text unwritten");
}

FrameChecks::Rim FrameChecks::Rimmed(const WCanvas& frame, const Glyph& g, uint16_t rim, std::string* why) {
    auto inked = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < g.w && r < g.h && g.coverage[size_t(r) * size_t(g.w) + size_t(c)] != 0;
    };
    // The outline covers a pixel whole (the canvas keeps what is in front of it).
    auto outlined = [&](int px, int py) {
        for (const Glyph::Piece& p : g.rims) {
            const int c = px - p.x, r = py - p.y;
            if (c >= 0 && r >= 0 && c < p.w && r < p.h && p.coverage[size_t(r) * size_t(p.w) + size_t(c)] >= 16)
                return true;
        }
        return false;
    };
    // Round each pixel the letter covers whole (its smoothed edge is rimmed
    // as smoothly by an outline drawn as copies of the letter).
    int seen = 0;
    for (int r = 0; r < g.h; ++r)
        for (int c = 0; c < g.w; ++c) {
            if (g.coverage[size_t(r) * size_t(g.w) + size_t(c)] < 16) continue;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int nc = c + dc, nr = r + dr;
                    if (inked(nc, nr)) continue;
                    const int px = g.x + nc, py = g.y + nr;
                    if (px < 0 || py < 0 || px >= frame.GetW() || py >= frame.GetH()) continue;
                    if (!outlined(px, py)) {
                        char line[80];
                        std::snprintf(line, sizeof line, "its outline leaves the ground open at %d,%d", px, py);
                        *why = line;
                        return Rim::kOpen;
                    }
                    seen += frame.PixelAt(px, py) == rim;
                }
        }
    return seen > 0 ? Rim::kRead : Rim::kHidden;
}

bool FrameChecks::ShadowOf(std::pair<size_t, size_t> text, std::pair<size_t, size_t> shadow) const {
    if (text.second - text.first != shadow.second - shadow.first) return false;
    const Glyph &a = glyphs_[text.first], &b = glyphs_[shadow.first];
    if (a.canvas != b.canvas || a.window != b.window || std::abs(a.x - b.x) > 3 || std::abs(a.y - b.y) > 3)
        return false;
    for (size_t k = 0; k < text.second - text.first; ++k)
        if (glyphs_[text.first + k].code != glyphs_[shadow.first + k].code) return false;
    return true;
}

void FrameChecks::JudgeRun(const WCanvas& frame, size_t from, size_t to, int copy) {
    if (from >= to) return;
    const Glyph& first = glyphs_[from];
    std::string text;
    bool cjk = false;
    for (size_t i = from; i < to; ++i) {
        AppendUtf8(text, glyphs_[i].code);
        cjk = cjk || IsCjk(glyphs_[i].code);
    }
    const std::string who = first.window.empty() ? std::string("the game screen") : first.window;
    if (english_ && cjk)
        Fail("cjk|" + who + "|" + text, who + " draws Chinese text in the English data: \"" + text + "\"");
    // Readability: the texts of the windows on the screen's canvas, judged for
    // their place and their contrast; the head-up display's texts for their
    // contrast, and for their place where they lie in a pane of their own (the
    // chat's).
    const bool hud = first.window.empty() || first.window == "WinGame";
    // A button's caption, read on the button's own picture.
    const bool caption = first.holder == "button";
    // A caption on a shaded picture (a button's, a tab's), read on the upper
    // and the lower half of its letters as well.
    const bool shaded = caption || first.holder == "tab";
    if (!readability_ || &frame != first.canvas || (hud && caption)) return;
    if (first.inactive) return;
    // The ground round the letters, and under their upper and lower halves
    // (a caption's on a shaded picture only).
    std::vector<double>&under = ground_[0], &upper = ground_[1], &lower = ground_[2];
    for (std::vector<double>& v : ground_) v.clear();
    int visible = 0, outside = 0, out_of_holder = 0, run_ink = 0, run_shown = 0;
    // Whether the outline drawn right after each letter (or the copy drawn
    // right after the whole text, in the colour `copy`) rims every letter
    // whole: each of the eight pixels beside a letter's ink shows that colour.
    // Such a text is read on its outline, not on what lies beyond.
    const int rim = first.rim >= 0 ? first.rim : copy;
    bool rimmed = rim >= 0;
    std::string not_rimmed, unrimmed;  // why a letter is not read on its outline
    std::vector<double>&around = ground_[3], &upper_half = ground_[4], &lower_half = ground_[5];  // each letter's
    for (size_t i = from; i < to; ++i) {
        const Glyph& g = glyphs_[i];
        int ink = 0, shown = 0;
        around.clear();
        upper_half.clear();
        lower_half.clear();
        bool out = false, out_holder = false;
        for (int r = 0; r < g.h; ++r)
            for (int c = 0; c < g.w; ++c) {
                const int px = g.x + c, py = g.y + r;
                if (px < 0 || py < 0 || px >= frame.GetW() || py >= frame.GetH()) continue;
                const uint8_t cov = g.coverage[size_t(r) * size_t(g.w) + size_t(c)];
                const uint16_t now = frame.PixelAt(px, py);
                if (cov >= 16) {
                    ++ink;
                    if (now == g.pixel) {
                        ++shown;
                        out = out || (!hud && (px < g.wx || py < g.wy || px >= g.wx + g.ww || py >= g.wy + g.wh));
                        out_holder = out_holder || (!g.holder.empty() &&
                                                    (px < g.hx || py < g.hy || px >= g.hx + g.hw || py >= g.hy + g.hh));
                    }
                } else if (cov == 0 && rim >= 0) {
                    around.push_back(Luminance(PixelToRgb(now)));
                    if (shaded) (r * 2 >= g.h ? lower_half : upper_half).push_back(around.back());
                }
            }
        // The ground a plain letter is read on: the pixels its ink leaves free
        // right beside the ink that shows (what lies further off in its cell,
        // past the edge of a tab or a band it sits on, is no part of it). A
        // letter with a shadow or an outline not read on that copy is read on
        // its whole cell: the copy lies right beside the ink and would hide
        // the ground beyond.
        auto shows = [&](int c, int r) {
            if (c < 0 || r < 0 || c >= g.w || r >= g.h) return false;
            const int px = g.x + c, py = g.y + r;
            return g.coverage[size_t(r) * size_t(g.w) + size_t(c)] >= 16 && px < frame.GetW() && py < frame.GetH() &&
                   px >= 0 && py >= 0 && frame.PixelAt(px, py) == g.pixel;
        };
        // Only the rows the letter covers at all: a rim or a window in front
        // running along its feet or over its head is no ground between its
        // strokes.
        int inked_top = g.h, inked_bottom = -1;
        for (int r = 0; r < g.h; ++r)
            for (int c = 0; c < g.w; ++c)
                if (g.coverage[size_t(r) * size_t(g.w) + size_t(c)] != 0) {
                    inked_top = std::min(inked_top, r);
                    inked_bottom = std::max(inked_bottom, r);
                }
        for (int r = inked_top; r <= inked_bottom && rim < 0; ++r)
            for (int c = 0; c < g.w; ++c) {
                const int px = g.x + c, py = g.y + r;
                if (px < 0 || py < 0 || px >= frame.GetW() || py >= frame.GetH()) continue;
                if (g.coverage[size_t(r) * size_t(g.w) + size_t(c)] != 0) continue;
                // Beside ink that shows, and beside none that something in
                // front hides (that something is no ground).
                bool beside = false, covered = false;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        const int nc = c + dc, nr = r + dr;
                        if (nc < 0 || nr < 0 || nc >= g.w || nr >= g.h) continue;
                        if (g.coverage[size_t(nr) * size_t(g.w) + size_t(nc)] < 16) continue;
                        (shows(nc, nr) ? beside : covered) = true;
                    }
                if (!beside || covered) continue;
                around.push_back(Luminance(PixelToRgb(frame.PixelAt(px, py))));
                if (shaded) (r * 2 >= g.h ? lower_half : upper_half).push_back(around.back());
            }
        run_ink += ink;
        run_shown += shown;
        // A glyph under something drawn in front of it is not seen: not judged.
        if (ink == 0 || shown * 2 < ink) continue;
        if (rimmed && g.rim != (first.rim >= 0 ? rim : -1)) {
            rimmed = false;
            not_rimmed = "no outline of its colour follows it";
        } else if (rimmed) {
            const Rim read = Rimmed(frame, g, uint16_t(rim), &not_rimmed);
            // Something in front (a floating number, a fading label) lies all
            // round the letter: the letter is read on that, which says nothing
            // of the text's own colours.
            if (read == Rim::kHidden) continue;
            rimmed = read == Rim::kRead;
        }
        if (!rimmed && rim >= 0 && !not_rimmed.empty() && unrimmed.empty()) {
            unrimmed = " (the letter '";
            AppendUtf8(unrimmed, g.code);
            unrimmed += "' is read on the ground, not on its outline: " + not_rimmed + ")";
        }
        ++visible;
        if (out) ++outside;
        if (out_holder) ++out_of_holder;
        under.insert(under.end(), around.begin(), around.end());
        upper.insert(upper.end(), upper_half.begin(), upper_half.end());
        lower.insert(lower.end(), lower_half.begin(), lower_half.end());
    }
    // A text mostly under something drawn in front of it is not seen either:
    // its few letters that show are no text to read.
    if (visible == 0 || run_shown * 2 < run_ink) return;
    char where[96];
    std::snprintf(where, sizeof where, " (window at %d,%d %dx%d, text at %d,%d)", first.wx, first.wy, first.ww,
                  first.wh, first.x, first.y);
    if (outside > 0)
        Fail("out|" + who + "|" + text, who + ": the text \"" + text + "\" runs outside its window" + where);
    if (out_of_holder > 0 && !caption) {
        char holder[96];
        std::snprintf(holder, sizeof holder, " (%s at %d,%d %dx%d, text at %d,%d)", first.holder.c_str(), first.hx,
                      first.hy, first.hw, first.hh, first.x, first.y);
        Fail("field|" + who + "|" + text,
             who + ": the text \"" + text + "\" runs outside the " + first.holder + " that holds it" + holder);
    }
    if (caption && first.button) JudgeCaptionStates(from, to, text, who);
    if (under.empty() && !rimmed) return;
    const double fg = Luminance(PixelToRgb(first.pixel));
    double ratio = 0;
    if (rimmed) {
        const double bg = Luminance(PixelToRgb(uint16_t(rim)));
        ratio = (std::max(fg, bg) + 0.05) / (std::min(fg, bg) + 0.05);
    } else {
        ratio = TextContrast(fg, under, upper, lower);
    }
    if (ratio < kMinContrast) {
        char line[64];
        std::snprintf(line, sizeof line, " at a contrast of %.2f:1 (at least %.0f:1 wanted)", ratio, kMinContrast);
        Fail("contrast|" + who + "|" + text, who + ": the text \"" + text + "\" in " + Hex(PixelToRgb(first.pixel)) +
                                                 " cannot be read" + line + where + unrimmed);
    }
}

void FrameChecks::JudgeCaptionStates(size_t from, size_t to, const std::string& text, const std::string& who) {
    const Glyph& first = glyphs_[from];
    ImageButton& button = *first.button;
    const int drawn = button.state;
    // Asked with the window's alpha 0, a picture that is blended with the
    // window comes with alpha 0.
    const ImageButton::Look shown = button.LookIn(drawn, 0);
    for (const int state : {StateButton::kNormal, StateButton::kHover, StateButton::kPressed}) {
        const ImageButton::Look look = button.LookIn(state, 0);
        // The state drawn now is judged on the frame itself; a picture blended
        // with the window behind it is read on the frames that draw it: only
        // a whole picture is its own ground.
        if (state == drawn || look.frame == shown.frame || !look.picture || look.alpha != 255) continue;
        WCanvas art(first.hw, first.hh);
        const int kept = look.picture->GetUserData();
        look.picture->SetUserData(255);
        art.SetPos(0, 0);
        art.Draw(*look.picture, 3);
        look.picture->SetUserData(kept);
        std::vector<double> under, lower, upper;
        for (size_t i = from; i < to; ++i) {
            const Glyph& g = glyphs_[i];
            // The letter's cell on the picture in that state.
            const int gx = g.x - first.hx - shown.shift + look.shift, gy = g.y - first.hy - shown.shift + look.shift;
            for (int r = 0; r < g.h; ++r)
                for (int c = 0; c < g.w; ++c) {
                    const int px = gx + c, py = gy + r;
                    if (px < 0 || py < 0 || px >= art.GetW() || py >= art.GetH() || art.RemainingAt(px, py) != 0)
                        continue;  // not on the picture: the window shows there
                    if (g.coverage[size_t(r) * size_t(g.w) + size_t(c)] != 0) continue;
                    under.push_back(Luminance(PixelToRgb(art.PixelAt(px, py))));
                    (r * 2 >= g.h ? lower : upper).push_back(under.back());
                }
        }
        if (under.empty()) continue;
        const double ratio = TextContrast(Luminance(look.colour), under, upper, lower);
        if (ratio >= kMinContrast) continue;
        static constexpr const char* kStateNames[] = {"disabled", "at rest", "under the pointer", "pressed"};
        const char* name = kStateNames[state];
        char line[96];
        std::snprintf(line, sizeof line, " at a contrast of %.2f:1 on its button's picture %s (at least %.0f:1 wanted)",
                      ratio, name, kMinContrast);
        Fail("contrast|" + who + "|" + text + "|" + name,
             who + ": the caption \"" + text + "\" in " + Hex(look.colour) + " cannot be read" + line);
    }
}

std::string GroundAgainstFresh(WinGame& game) {
    if (!game.map || !game.ground || !game.ground_tiles || !game.scenery) return {};
    GameMap& map = *game.map;
    MapRenderThread fresh(map, *game.ground_tiles, *game.scenery, false);
    fresh.RebuildNow(map.view_tx, map.view_ty);
    WCanvas shown(800, 600), again(800, 600);
    game.ground->DrawGround(shown, map.view_tx, map.view_ty, map.origin_px, map.origin_py);
    shown.Clear(0);
    fresh.DrawGround(again, map.view_tx, map.view_ty, map.origin_px, map.origin_py);
    again.Clear(0);
    int differ = 0, top = 600, bottom = -1;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (shown.PixelAt(x, y) != again.PixelAt(x, y)) {
                ++differ;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Animated ground cells may stand at another frame: a few cells' worth is allowed.
    if (differ <= 800 * 600 / 100) return {};
    char line[160];
    std::snprintf(line, sizeof line,
                  "the ground differs from a fresh login's in %d of 480000 pixels, rows %d to %d of the view", differ,
                  top, bottom);
    return line;
}

}  // namespace frame_checks
