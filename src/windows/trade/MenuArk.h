// MenuArk: the treasure-box game (record 145). The server offers a closed box
// of one of three kinds; the player drops the matching key from the bag on it,
// the box opens with flames and light, and the prize ring comes up (see
// PrizeRingWindow), which the server fills and spins.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "ui/TcbImage.h"
#include "windows/trade/MenuArkRing.h"

class MenuArk : public PrizeRingWindow {
public:
    static constexpr int kBoxKinds = 3;
    static constexpr int kBoxImages = 6;
    static constexpr int kRingPhase = 3;
    static constexpr int kFlames = 20;
    static constexpr int kBoxW = 220, kBoxH = 210;
    static constexpr int kBoxShiftX = 64, kBoxShiftY = 89;  // the closed box's offset for the mouse
    // The key item (icon number) of each box kind.
    static constexpr int kKeyIcon[kBoxKinds] = {6701, 6703, 6705};

    struct Flame {
        int colour = 0;  // 0 red, 1 blue
        int x = 0, y = 0;
        int vx = 0, ax = 0, vy = 0;
        int amplitude = 3;
        int remaining = 0, life = 0;
    };

    MenuArk(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuArk() override;

    // One record 145 payload (byte 0 the subtype).
    void OnArkMessage(RecordView payload);
    // True when the name after its first four bytes is exactly "Box".
    static bool IsBoxItem(const char* name);
    // True while the box window is shown and idle (no spin running) and `name`
    // is a box: clicks on that bag item then do nothing more.
    static bool TakesBoxItem(const char* name);

    void Show(bool flag) override;
    int Open(int arg) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    bool HitTest(int px, int py) override;

    // The key check of a drop on the closed box: the cursor must hold a bag
    // item whose icon is the key of this kind; the cursor lets go either way.
    bool CanOpenWithHeldItem();
    // One frame of the opening at `now`: the box frames, then the lights, then
    // the ring takes over.
    void StepOpening(uint32_t now);
    void ResetFlames();
    void UpdateFlames();

    int phase = 2;
    int32_t box_id = 0;
    int box_state = 1;  // 1 closed, waiting for the key; 0 opening
    int box_frame = 1;
    int light_index = 0;
    int light_fade = 0;
    int flame_tick = 0;
    Flame flames[kFlames];
    TcbImage box_images[kBoxKinds][kBoxImages];
    TcbImage ring_back;
    TcbImage lights[3];
    TcaAnimation red_fire, blue_fire;

private:
    // The box closed again: its first picture, no light, new flames.
    void CloseBox();
    void StartFlame(Flame& f);
    void EnterRing();
    void DrawOpening(WCanvas* canvas, int ox, int oy);
};
