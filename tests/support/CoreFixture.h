// CoreFixture: a program folder of its own plus the core helpers' state (the
// settings, the display texts, the charset buffers, the input state) reset
// before and after, for the tests of core and net that build no game objects.
#pragma once
#include "core/Charset.h"
#include "core/Config.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "support/ProgramDirFixture.h"

class CoreFixture : public ProgramDirFixture {
protected:
    void SetUp() override {
        ProgramDirFixture::SetUp();
        ResetCoreState();
    }
    void TearDown() override {
        ResetCoreState();
        ProgramDirFixture::TearDown();
    }
    static void ResetCoreState() {
        FreeTextTable();
        FreeDisplayBuffers();
        g_charsetTable = nullptr;
        ResetConfig();
        ResetInputState();
        ClearEditFocus();
        g_logSink = nullptr;
    }
};
