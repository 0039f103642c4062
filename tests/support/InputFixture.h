// Shared pieces of the input tests: the application under test on the fake clock,
// and screens that write every input they are offered into one log.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "app/WheelHandler.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/ScreenshotName.h"
#include "engine/WBackend.h"
#include "engine/WEngine.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "support/MousePoint.h"

namespace input_test {

using Log = std::vector<std::string>;

// A window of type Base that logs "<name>:<event>" and returns `result` from
// its mouse operations (and `key_result` from OnKeyDown).
template <class Base>
class Probe : public Base {
public:
    Probe(std::string name, Log* log) : Base(nullptr, 0, 0, 0, 0), name_(std::move(name)), log_(log) {}
    int OnLButtonDown(WPARAM, LPARAM) override { return Note("down"); }
    int OnLButtonUp(WPARAM, LPARAM) override { return Note("up"); }
    int OnMouseMove(WPARAM, LPARAM) override { return Note("move"); }
    int OnRButtonDown(WPARAM, LPARAM) override { return Note("rdown"); }
    int OnKeyDown(int vkey, LPARAM) override {
        log_->push_back(name_ + ":key" + std::to_string(vkey));
        return key_result;
    }
    int result = 0;
    int key_result = 1;

private:
    int Note(const char* what) {
        log_->push_back(name_ + ":" + what);
        return result;
    }
    std::string name_;
    Log* log_;
};

class InputFixture : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        WEngine_SetHeadless(true);
        SetMessageBoxHeadless(true);
        WResetBackend();
        g_fakeNow = 1000;
        SetClockSource(&FakeClock);
        app = Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
        ResetInputState();
        ResetWheelHandler();
        ResetScreenshotCounter();
        g_focusEdit = nullptr;
        g_focusEditKind = 0;
    }
    void TearDown() override {
        ResetWheelHandler();
        ResetInputState();
        SetScreenshotTimeSource(nullptr);
        g_focusEdit = nullptr;
        SetClockSource(nullptr);
        GlobalsFixture::TearDown();
        WResetBackend();
    }
    MainApp* app = nullptr;
};

}  // namespace input_test
