// MenuProgress: the timed bar the server starts for an action that takes a
// while. The bar fills in real time with a small ball running at its end; the
// server's result plays a success or failure animation for 32 drawn frames,
// then the window hides itself. A result that has not come kResultGraceMs
// after the bar filled never will: a notice says so and the bar closes (while
// it stands, the hero neither walks by route nor follows). It is not on the
// window stack and takes no input: the game screen draws it while it is shown.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

class MenuProgress : public GameWindow {
public:
    enum State { kIdle = 0, kRunning = 1, kSucceeded = 2, kFailed = 3 };
    static constexpr int kLabelSize = 20;
    static constexpr int kBarLength = 100;
    static constexpr int kBarX = 22, kBarY = 7;
    static constexpr int kResultFrames = 32;
    static constexpr uint32_t kResultGraceMs = 10000;
    static constexpr const char* kNoResultText = "The server gave no result in time: the progress bar has closed.";

    // The frame counters of the ball and the two result animations (one each
    // in the program).
    static inline int ball_counter = 0;
    static inline int success_counter = 0;
    static inline int failure_counter = 0;

    MenuProgress(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuProgress() override;

    // One progress record (the whole record, header included): sub-code 0
    // starts, 1 reports the result, 255 hides.
    void ApplyRecord(RecordView record);
    void Reset();
    // Filled columns of a running bar at `now` (0..100).
    int Filled(uint32_t now) const;
    // A running bar still without its result kResultGraceMs after its
    // duration gives up at `now`: the notice kNoResultText shows and it hides.
    void GiveUpLate(uint32_t now);

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int Open(int arg) override;

    int state = kIdle;
    uint32_t start_time = 0;
    uint32_t duration = 0;
    char label[kLabelSize + 1] = {};
    TcbImage back, bar;
    TcaAnimation ball, succeed, fail;
};
