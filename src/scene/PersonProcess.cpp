// Person: the once-per-frame update. It ages the timers, runs rushes and
// after-images, ends finished animation cycles, runs the action ring and the
// step motion, plays the action sound, runs arrival and departure effects and
// draws the life bar of team members and companions.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/WCanvas.h"
#include "engine/WSound.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "scene/GameMap.h"
#include "scene/ItemIcons.h"
#include "scene/PerformCache.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/PictureCaches.h"
#include "scene/RoleAttr.h"
#include "scene/SpriteSetCache.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

namespace {

constexpr int kStanceMs = 5000;
constexpr int kSpeechFrames = 300;
constexpr int kFloatFrames = 70;
constexpr int kTrailAlpha = 200;
// Trail copies fade here, so a rush also ends for an actor that is not drawn.
constexpr int kTrailFadePerFrame = 8;
constexpr int kBarAlpha = 77;
constexpr int kBarWidth = 35;

// Life-bar picture number 1..4, when loaded.
TcbImage* BarPicture(int n) {
    TcbImage* p = n >= 1 && n <= 4 ? g_personScene.bar_pictures[n - 1].get() : nullptr;
    return p && p->HasPicture() ? p : nullptr;
}

void DrawBlended(WCanvas* canvas, TcbImage* picture, int x, int y, int alphaValue) {
    if (!picture) return;
    picture->sprite.SetUserData(alphaValue);
    canvas->SetPos(x, y);
    canvas->Draw(picture->sprite, 3);
}

int FrameCountOf(const PerformCache* cache, int slot) {
    const TcaAnimation* anim = cache ? cache->Animation(slot) : nullptr;
    return anim && anim->frames ? anim->count : 0;
}

}  // namespace

void Person::DrawGroundItem(WCanvas* canvas) {
    if (!canvas) return;
    // Icon numbers come from other players' records: outside the table the
    // fallback icon stands in.
    TcbImage* icon = FindItemIcon(item_icon);
    if (!icon || !icon->HasPicture()) return;
    const PersonScene& s = g_personScene;
    const int hx = g_hero ? g_hero->x : x, hy = g_hero ? g_hero->y : y;
    DrawBlended(canvas, icon, 48 * (x - hx) + s.view_base_x + 430, 32 * (hy - y) + s.view_base_y + 302, kBarAlpha);
}

void Person::FadeTrail() {
    for (int k = 0; k < rush_index && k < kTrailCopies; ++k)
        rush_alpha[k] = std::max(0, rush_alpha[k] - kTrailFadePerFrame);
}

bool Person::ProcessRush(int t0) {
    PersonScene& s = g_personScene;
    cur_dir = (((LastDir + 5) % 8) + 8) % 8;
    FadeTrail();
    const int T = maxframe * framecount;
    if (rush == 3) {
        if (CountChar < T) {
            rush_dx = (rush_ex - rush_bx) * CountChar * 48 / T;
            rush_dy = (rush_ey - rush_by) * CountChar * 32 / T;
            UpdateDrawCell();
            CountChar += t0;
            const int f = std::min(CountChar / framecount, maxframe - 1);
            if (f != cur_frame && rush_index < kTrailCopies) {
                rush_x[rush_index] = rush_dx;
                rush_y[rush_index] = rush_dy;
                rush_frame[rush_index] = f;
                rush_alpha[rush_index] = kTrailAlpha;
                cur_frame = f;
                ++rush_index;
            }
            return true;
        }
        ConsumeFacings();
        if (RingEmpty() || ring[begin].code < kActionCode) {
            rush = 1;
            return true;
        }
        rush = 2;
        action = 6;
        act_kind = ring[begin].mode;
        begin = (begin + 1) % kRingSize;
        LoadImages();
        CountChar = 0;
        maxframe = 6;
        framecount = 20;
        cur_frame = std::min(CountChar / framecount, maxframe - 1);
        return true;
    }
    if (rush == 2) {
        if (CountChar >= maxframe * framecount) {
            rush = 1;
        } else {
            CountChar += t0;
            cur_frame = std::min(CountChar / std::max(framecount, 1), maxframe - 1);
        }
        return true;
    }
    // Arrival once the last laid copy has faded (at once when none was laid).
    if (rush_index > 0 && rush_index <= kTrailCopies && rush_alpha[rush_index - 1] != 0) return true;
    rush = 0;
    rush_dx = rush_dy = 0;
    x = cur_x = end_x = rush_ex;
    y = cur_y = end_y = rush_ey;
    if (s.map) {
        s.map->RemoveFromCell(rush_bx, rush_by, this);
        s.map->AddToCell(rush_ex, rush_ey, this, 1);
        s.map->AddToDrawCell(rush_ex, rush_ey, this, 1);
    }
    UpdateDrawCell();
    if (iFlag == 1) {
        if (s.map) s.map->step_offset_x = s.map->step_offset_y = 0;
        if (s.set_view_center) s.set_view_center(rush_ex, rush_ey);
        s.redraw = 1;
        s.view_x = s.view_base_x = PersonScene::kViewCentreX;
        s.view_y = s.view_base_y = PersonScene::kViewCentreY;
        if (s.move_origin) s.move_origin(s.view_x, s.view_y);
        if (s.show_game) s.show_game();
    }
    rush_bx = rush_by = rush_ex = rush_ey = 0;
    rush_index = 0;
    return true;
}

bool Person::ProcessAfterImage(int t0) {
    cur_dir = (((LastDir + 5) % 8) + 8) % 8;
    const int st = frame_step * frame_base;
    const int M = frame_base * 16;
    const int fc = std::max(framecount, 1);
    if (CountChar >= maxframe * framecount + M) {
        alpha -= 12;
        if (alpha <= 0) Leave();
        return true;
    }
    CountChar += t0;
    if (CountChar < 5 * fc + st) {
        cur_frame = CountChar / fc;
    } else if (CountChar < 5 * fc + st + M && M > 0) {
        const int u = CountChar - 5 * fc - st;
        deltax = (x - end_x) * u * 48 / M;
        deltay = (end_y - y) * u * 32 / M;
        UpdateDrawCell();
    } else {
        cur_frame = std::min(CountChar / fc - 5, maxframe - 1);
    }
    return true;
}

bool Person::ProcessCycleEnd() {
    const PersonScene& s = g_personScene;
    const int T = maxframe * framecount;
    if (!(CountChar > T - frame_base && CountDir < 0)) return false;
    if (cType == 128 && cloth == 99) {
        if (action == 1) {
            if (Rand() % 40 == 0) SetActionReload(5);
        } else {
            SetActionReload(1);
        }
        CountChar = 0;
        cur_frame = 0;
        return true;
    }
    CountChar = (iFlag == 1 && RingEmpty() && s.auto_walk_active) ? T - frame_base : 0;
    if (action == 3) CountChar = T - frame_base;
    if (id == 0) {
        if (s.map) s.map->RemoveFromCell(x, y, this);
        id = -1;
        return true;
    }
    if (!RingEmpty()) {
        StartNextAction();
        return false;
    }
    if ((iFlag == 1 && s.auto_walk_pending) || action == 3 || action == 4)
        CountChar = T - frame_base;
    else
        ReturnToRest();
    CountDir = -1;
    if (iFlag != 1) begin = end = 0;
    if (hold < 0) hold = 0;
    return false;
}

bool Person::ProcessDeparture() {
    PersonScene& s = g_personScene;
    const int sf = s.speed_factor;
    if (next_magic[0] > 0 && next_magic[0] != 65535) {
        if (next_magic[0] >= 100) {
            next_tick[0] += sf;
            if (next_magic[0] == 10003) {
                status = 3;
                if (action == 3 && cur_frame >= maxframe - 1) {
                    // The body stays on the map as a map effect.
                    if (s.hover_person == this && id > 0) s.hover_person = nullptr;
                    is_trans = 255;
                    LoadImages();
                    SetTints(tint[1], 0, 0, 0, 0, 0);
                    tint[0] = tint[1] = tint[2] = tint[3] = 0;
                    LeaveCells();
                    cur_x2 = cur_y2 = -1;
                    s.LeaveBody(this);
                    return true;
                }
            }
        } else if (const int frames = FrameCountOf(s.perform, next_magic[0])) {
            next_tick[0] += sf * next_mcount[0];
            const int total = frames * next_mcount[0];
            if (next_tick[0] >= total) {
                Leave();
                return true;
            }
            alpha = 255 - 255 * next_tick[0] / total;
        }
    }
    if (next_magic[1] > 0 && next_magic[1] < 100) {
        if (const int frames = FrameCountOf(s.perform, next_magic[1])) {
            next_tick[1] += sf * next_mcount[1];
            const int total = frames * next_mcount[1];
            if (next_tick[1] >= total)
                next_magic[1] = 0;
            else
                alpha = 255 - 255 * next_tick[1] / total;
        }
    }
    return false;
}

bool Person::ProcessArrival() {
    const PersonScene& s = g_personScene;
    if (pre_magic[0] <= 0 || pre_magic[0] == 65535) return false;
    if (pre_magic[0] >= 100) {
        pre_tick[0] = pre_magic[0] = pre_mcount[0] = 0;
        return false;
    }
    const int frames = FrameCountOf(s.perform, pre_magic[0]);
    if (!frames) return false;
    pre_tick[0] += s.speed_factor * pre_mcount[0];
    if (pre_tick[0] < frames * pre_mcount[0]) return true;
    pre_tick[0] = pre_magic[0] = pre_mcount[0] = 0;
    return false;
}

void Person::DrawLifeBar(WCanvas* canvas) {
    const PersonScene& s = g_personScene;
    if (!canvas || hidden2 || cType == 128 || if_die || shopflag) return;
    const bool team = iFlag == 1 || is_player == 2;
    if (!team && (!s.IsCompanion(id) || !s.show_players)) return;
    int sx, sy;
    if (iFlag == 1) {
        sx = s.view_x + 430;
        sy = s.view_y + 199;
    } else {
        const int hx = g_hero ? g_hero->x : x, hy = g_hero ? g_hero->y : y;
        sx = 48 * (x - hx) - deltax + s.view_base_x + 430;
        sy = 32 * (hy - y) - deltay + s.view_base_y + 214;
    }
    const int w = std::clamp(life_bar * kBarWidth / 50, 0, kBarWidth);
    TcbImage* column = BarPicture(team ? 2 : 4);
    for (int c = w; c < kBarWidth; ++c) DrawBlended(canvas, column, sx - 19 + c, sy, kBarAlpha);
    DrawBlended(canvas, BarPicture(team ? 1 : 3), sx - 19, sy, kBarAlpha);
}

void Person::Process(WCanvas* canvas, int frameMs) {
    PersonScene& s = g_personScene;
    const int sf = s.speed_factor;
    const int t = frameMs == 0 ? 10 * sf : frameMs * sf * 320 / 1000;
    const int t0 = frameMs == 0 ? 10 : frameMs * 320 / 1000;
    if (iFlag == 3) return DrawGroundItem(canvas);
    if (iFlag == 4) return FlyStep();
    const int startAction = action, startFrame = cur_frame;

    if (status == 11 && !if_die && cloth != 99 && TimeDiff(timeGetTime(), status_time) >= kStanceMs) status = 1;
    if (if_die) {
        status = 3;
        hold = 0;
        if (action == 3) begin = end;
        if (iFlag == 1) iBusy = 0;
    } else if (iBusy > 0) {
        hold = 0;
    }
    if (speech_timer > 0 && ++speech_timer >= kSpeechFrames) {
        speech_timer = 0;
        std::memset(speech, 0, sizeof speech);
    }

    bool stale = false;
    for (int i = 0; i < kLayers; ++i)
        if (counts[i] > 0 && !LayerValid(i)) stale = true;
    if (stale) {
        LoadImages();
    } else {
        for (int i = 0; i < kLayers; ++i)
            if (counts[i] > 0) g_spriteSetCache.At(tcp_slot[i]).last_use = if_blit;
    }

    if (rush > 0) {
        ProcessRush(t0);
        return;
    }
    if (cType == 64) {
        ProcessAfterImage(t0);
        return;
    }

    // Animation ticks and the walk cycle.
    int T = maxframe * framecount;
    if (CountChar <= T - frame_base) CountChar = std::min(CountChar + t, T);
    if (CountDir >= 0) {
        const int cycle = 2 * T - frame_base;
        if (RunCountChar >= cycle) {
            if (hold <= 0) RunCountChar = 0;
        } else {
            RunCountChar = std::min(RunCountChar + 10 * sf, cycle);
        }
    }
    if ((action == 7 || action == 9) && hold > 0) CountChar = std::min(CountChar, T / 2);
    if (ProcessCycleEnd()) return;

    for (int i = 0; i < kFloatSlots; ++i) {
        if (float_value[i] == 0) continue;
        float_age[i] += sf;
        if (float_age[i] < kFloatFrames)
            changed = 1;
        else
            float_value[i] = float_age[i] = 0;
    }

    if ((action == 0 || action == 1 || action == 11) && !RingEmpty()) StartNextAction();
    StepMotion(t);
    UpdateFrameAndDir();

    if (action == 6 && act_kind == 6 && cur_frame == 4 && dart_ex != 0 && dart_ey != 0)
        s.LaunchRush(RushLaunch{0, x, y, dart_ex, dart_ey, 16101, 0, 0, 0, 0, 0});
    if (action_music && (action < 6 || action > 8 || cur_frame == 4)) {
        action_music->Play(WMusic::kPlayOnce);
        action_music.reset();
    }
    alpha = is_trans <= 1 ? -1 : is_trans;

    if (ProcessDeparture()) return;
    if (ProcessArrival()) return;
    TickMagic();

    if (maxdir > 0) cur_dir = std::clamp(cur_dir, 0, maxdir - 1);
    if (maxframe > 0) cur_frame = std::clamp(cur_frame, 0, maxframe - 1);
    if ((s.redraw && iFlag == 1) || action != startAction || cur_frame != startFrame) changed = 1;
    DrawLifeBar(canvas);
}
