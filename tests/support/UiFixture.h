// UiFixture: CoreFixture plus the toolkit's shared state (the font cache and the
// hooks the application would set), for the tests of src/ui.
#pragma once
#include "support/CoreFixture.h"
#include "ui/DescPopup.h"
#include "ui/FontCache.h"
#include "ui/ViewOrigin.h"

class UiFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        ResetUiState();
    }
    void TearDown() override {
        ResetUiState();
        CoreFixture::TearDown();
    }
    static void ResetUiState() {
        g_fontCache.Clear();
        g_tooltipHook = nullptr;
        g_viewOrigin = nullptr;
    }
};
