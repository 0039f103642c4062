// The HUD stands in front of the world. A townsperson's name, stall sign,
// speech bubble, name in the all-names view (Alt held), stall sign while
// players are hidden and the name the pointer resting on a player shows,
// placed behind the chat box, a slot circle of the key bar or the HUNT
// button, show in the presented frame only through what that HUD part leaves
// uncovered: where the part is opaque the player sees the part's pixels as
// they were without the townsperson there, where it is translucent the world
// shows at most by the share it leaves. Judged on the window's pixels after
// the present, in the frame the townsperson appears in, the frames that keep
// the HUD's parts while it stands, and the frames after it moved a cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "engine/WScreenshot.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/WinGame.h"

namespace {

using namespace demo_client;

constexpr int kW = 800, kH = 600;

struct Rect {
    int x0, y0, x1, y1;  // screen pixels, x1 and y1 past the end
    bool Meets(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

enum class Shown { kName, kStallSign, kHiddenStallSign, kBubble, kAllNames, kHoverTip };

class DemoHudInFrontTest : public DemoClientFixture {
protected:
    // The presented frame (the window's pixels after the present).
    static std::vector<uint16_t> Presented() {
        std::vector<uint16_t> pixels;
        int w = 0, h = 0;
        if (!WGetLastFrame(pixels, w, h) || w != kW || h != kH) pixels.clear();
        return pixels;
    }
    // What the HUD leaves uncovered at each presented pixel (255: nothing of
    // it there): its parts drawn by the game's own drawers, in the frame's
    // order, on a canvas of their own placed as the game's.
    static std::vector<uint8_t> HudShares() {
        const WCanvas& game = *g_app->CurrentCanvas();
        WCanvas probe(game.GetW(), game.GetH());
        probe.MoveTo(game.OriginX(), game.OriginY());
        WinGame& g = *g_game;
        g.DrawAttackModeButton(&probe);
        g.DrawMainBar(&probe);
        g.DrawCharacterPanels(&probe);
        g.DrawLocationPanel(&probe);
        g.DrawChannelList(&probe);
        g.DrawChatArea(&probe);
        g.DrawRolePanels(&probe);
        g.DrawHotkeyBar(&probe);
        g.DrawRoleFrame(&probe);
        std::vector<uint8_t> shares(size_t(kW) * kH, 255);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                shares[size_t(y) * kW + size_t(x)] = probe.RemainingAt(game.OriginX() + x, game.OriginY() + y);
        return shares;
    }
    // The first pixel of `part` where `after` departs from `before` by more
    // than the HUD's share there lets the world show (none: empty), and the
    // count of such pixels.
    static std::string Overdrawn(const std::vector<uint16_t>& before, const std::vector<uint16_t>& after,
                                 const std::vector<uint8_t>& shares, const Rect& part, int* count) {
        std::string first;
        *count = 0;
        for (int y = part.y0; y < part.y1; ++y)
            for (int x = part.x0; x < part.x1; ++x) {
                const size_t at = size_t(y) * kW + size_t(x);
                const uint32_t a = PixelToRgb(before[at]), b = PixelToRgb(after[at]);
                const int share = shares[at];
                // The world adds at most share/255 of its colour; 565 rounding
                // gives a few steps more where it shows at all.
                const int allowed = share == 0 ? 0 : share + 12;
                int worst = 0;
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
                if (worst <= allowed) continue;
                if (++*count == 1) {
                    char text[160];
                    std::snprintf(text, sizeof text,
                                  "(%d, %d): %06X without the townsperson, %06X with, the HUD leaving %d of 255", x, y,
                                  unsigned(a), unsigned(b), share);
                    first = text;
                }
            }
        return first;
    }
    // Where the label box placed this frame for the shown thing lies on the
    // screen, false without one.
    static bool ShownBox(const Person& p, Shown shown, Rect* box) {
        const bool sign = shown == Shown::kStallSign || shown == Shown::kHiddenStallSign;
        const LabelBox* b =
            g_personPaint.PlacedOf(sign ? static_cast<const void*>(p.shopname) : static_cast<const void*>(&p), false);
        if (!b) return false;
        *box = Rect{b->left - g_personScene.view_x, b->top - g_personScene.view_y, b->right - g_personScene.view_x,
                    b->bottom - g_personScene.view_y};
        return true;
    }
    // Dresses her for the case: a stall, words to say, or a player (whose
    // name the pointer resting on her shows again; while players are hidden
    // only her stall sign stands over her).
    void Dress(Person& p, Shown shown) {
        const bool stall = shown == Shown::kStallSign || shown == Shown::kHiddenStallSign;
        p.is_player = shown == Shown::kHiddenStallSign || shown == Shown::kHoverTip ? 1 : 0;
        g_personScene.show_players = shown == Shown::kHiddenStallSign ? 0 : 1;
        p.shopflag = stall ? 1 : 0;
        std::snprintf(p.shopname, sizeof p.shopname, "%s", stall ? "Mira's Rooms" : "");
        std::memset(p.speech, 0, sizeof p.speech);
        p.speech_timer = 0;
        if (shown == Shown::kBubble) {
            std::snprintf(p.speech, sizeof p.speech, "Rooms free tonight!");
            p.speech_timer = 1;
            p.LayoutSpeech();
        }
    }
};

TEST_F(DemoHudInFrontTest, TheWorldsLabelsSignsAndBubblesStayBehindTheChatBoxSlotCirclesAndHuntButton) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    Frames(60);
    ASSERT_TRUE(g_app->CurrentCanvas()->Deferred()) << "the plaza's frames are not composed from their changes";
    Person* mira = Person::Find(3001);  // the innkeeper stands where she is put
    ASSERT_NE(mira, nullptr);
    // The parts as the demo lays them out (each is checked to lie there).
    struct Part {
        const char* name;
        Rect rect;
    };
    const Part parts[] = {
        {"chat box", {30, 400, 350, 528}},
        {"slot circle 5", {547, 520, 584, 557}},
        {"HUNT button", {641, 30, 681, 47}},
    };
    struct Case {
        const char* name;
        Shown shown;
    };
    const Case cases[] = {
        {"name", Shown::kName},
        {"stall sign", Shown::kStallSign},
        {"speech bubble", Shown::kBubble},
        {"name in the all-names view", Shown::kAllNames},
        {"stall sign of a hidden player", Shown::kHiddenStallSign},
        {"name tip of the player the pointer rests on", Shown::kHoverTip},
    };
    const int hx = g_hero->x, hy = g_hero->y;
    for (const Part& part : parts)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " behind the " + part.name);
            // Out of the view first: the frame without her.
            Dress(*mira, c.shown);
            mira->x = hx - 20, mira->y = hy;
            const bool alt = c.shown == Shown::kAllNames;
            if (alt) g_app->SendMessage(WM_SYSKEYDOWN, WPARAM(VK_MENU), LPARAM(0x20000001u));
            Frames(4);
            const std::vector<uint16_t> before = Presented();
            ASSERT_FALSE(before.empty());
            const std::vector<uint8_t> shares = HudShares();
            int covered = 0;
            for (int y = part.rect.y0; y < part.rect.y1; ++y)
                for (int x = part.rect.x0; x < part.rect.x1; ++x) covered += shares[size_t(y) * kW + size_t(x)] < 255;
            ASSERT_GT(covered * 2, (part.rect.x1 - part.rect.x0) * (part.rect.y1 - part.rect.y0) / 4)
                << "the " << part.name << " is not where the test looks";

            // Then behind the part, half a cell to the left of its middle (so
            // that she still stands behind it a cell to the right): aimed by
            // where her name's anchor lies, twice.
            const int tx = (part.rect.x0 + part.rect.x1) / 2 - 24;
            // (a bubble stands over the name: the name goes lower)
            const int ty = (part.rect.y0 + part.rect.y1) / 2 + (c.shown == Shown::kBubble ? 26 : 0);
            mira->x = hx, mira->y = hy - 4;
            const bool tip = c.shown == Shown::kHoverTip;
            for (int aim = 0; aim < 2; ++aim) {
                Frames(1);
                // (her name's middle: a row of text over the anchor of names)
                int cx = 0, cy = 0;
                mira->Anchor(214, &cx, &cy);
                cx -= g_personScene.view_x;
                cy -= g_personScene.view_y + 21;
                mira->x += (tx - cx + (tx > cx ? 24 : -24)) / 48;
                mira->y -= (ty - cy + (ty > cy ? 16 : -16)) / 32;
            }
            Rect box{};
            bool seen = false;
            for (int frame = 0; frame < 8; ++frame) {
                if (frame == 4) ++mira->x;  // a cell to the right
                if (tip) {
                    // The pointer rests on her (where the HUD lets it reach her).
                    g_personScene.hover_person = mira;
                    mira->is_trans = 1;
                }
                Frames(1);
                const std::vector<uint16_t> after = Presented();
                ASSERT_FALSE(after.empty());
                int count = 0;
                const std::string first = Overdrawn(before, after, shares, part.rect, &count);
                EXPECT_EQ(count, 0) << "frame " << frame << ": " << count << " pixels of the " << part.name
                                    << " show the world in front of them; the first at " << first;
                if (c.shown == Shown::kName || c.shown == Shown::kStallSign || c.shown == Shown::kAllNames) {
                    seen = seen || (ShownBox(*mira, c.shown, &box) && box.Meets(part.rect));
                    continue;
                }
                // The others, placed by no label box, are seen beside or through the part.
                const Rect near{part.rect.x0 - 16, std::max(0, part.rect.y0 - 16), part.rect.x1 + 16,
                                std::min(kH, part.rect.y1 + 16)};
                for (int y = near.y0; y < near.y1 && !seen; ++y)
                    for (int x = std::max(0, near.x0); x < std::min(kW, near.x1) && !seen; ++x)
                        seen = before[size_t(y) * kW + size_t(x)] != after[size_t(y) * kW + size_t(x)];
            }
            EXPECT_TRUE(seen) << "the " << c.name << " never stood behind the " << part.name;
            if (alt) g_app->SendMessage(WM_SYSKEYUP, WPARAM(VK_MENU), LPARAM(0xC0000001u));
            if (tip) g_personScene.hover_person = nullptr, mira->is_trans = 0;
        }
    Dress(*mira, Shown::kName);
}

}  // namespace
