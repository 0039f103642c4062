// MenuErnie: the level-up lottery, the prize ring (PrizeRingWindow) without a
// box. The level book creates it and hands it the book records of the ring.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "ui/TcbImage.h"
#include "windows/trade/MenuArkRing.h"

class MenuErnie : public PrizeRingWindow {
public:
    MenuErnie(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuErnie() override;

    // A level-book payload of the ring (byte 0 the subtype: 2 prize, 3 prize
    // description, 4 spin, 5 result, 7 show afresh).
    void OnErnieMessage(RecordView payload);
    // The play button: starts the draw once cell 1 holds a prize.
    void OnPlay();

    void Show(bool flag) override;
    int Open(int arg) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;

    TcbImage back;
};
