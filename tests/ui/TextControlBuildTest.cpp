// Building the text controls whose colour, renderer, shadow and pulse are
// shared virtual bases: every member of those bases gets its own starting value
// (nothing is left to a zero fill), and construction writes nothing outside the
// object. The thread-sanitizer stage of scripts/test.sh runs these too: there a
// write past the object in a just-freed heap slot is reported.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "TextRendererTestSupport.h"
#include "ui/ColorPulse.h"
#include "ui/MenuWindow.h"
#include "ui/TextShadow.h"
#include "ui/UiShadowLabel.h"
#include "ui/UiTextField.h"
#include "ui/UiTextLabel.h"

namespace {

// The parts of a built control the checks look at (null where it has none).
struct Parts {
    UiControl* control = nullptr;
    TextColor* colour = nullptr;
    TextRenderer* renderer = nullptr;
    TextShadow* shadow = nullptr;
    ColorPulse* pulse = nullptr;
};

template <class T>
Parts PartsOf(T* t) {
    Parts p;
    p.control = t;
    p.colour = t;
    p.renderer = t;
    if constexpr (std::is_base_of_v<TextShadow, T>) p.shadow = t;
    if constexpr (std::is_base_of_v<ColorPulse, T>) p.pulse = t;
    return p;
}

struct Case {
    const char* name;
    std::size_t size;
    std::function<Parts(void* at)> build;  // placement construction at `at`
    uint32_t colour;
    bool with_font;
};

constexpr unsigned char kFill = 0xA5;
constexpr std::size_t kGuard = 32;

class TextControlBuildTest : public ::testing::Test {
protected:
    void SetUp() override { font = text_test::MakeFont(); }

    std::vector<Case> Cases() {
        MenuWindow* w = &win;
        WFont* f = font.get();
        return {
            {"text label", sizeof(UiTextLabel),
             [w](void* at) { return PartsOf(new (at) UiTextLabel(w, 1, 2, 50, 20)); }, 0, false},
            {"text label with font", sizeof(UiTextLabel),
             [w, f](void* at) { return PartsOf(new (at) UiTextLabel(w, 1, 2, 50, 20, f, nullptr, 0)); }, 0, true},
            {"shadow label", sizeof(UiShadowLabel),
             [w](void* at) { return PartsOf(new (at) UiShadowLabel(w, 1, 2, 50, 20)); }, 0, false},
            {"shadow label with font", sizeof(UiShadowLabel),
             [w, f](void* at) { return PartsOf(new (at) UiShadowLabel(w, 1, 2, 50, 20, f, nullptr, 0)); }, 0, true},
            {"text field", sizeof(UiTextField),
             [w](void* at) { return PartsOf(new (at) UiTextField(w, 1, 2, 50, 20, 1)); }, 0xFFFFFF, false},
        };
    }

    std::unique_ptr<WFont> font;
    MenuWindow win{0, 0, 300, 200};
};

}  // namespace

TEST_F(TextControlBuildTest, EveryBasePartStartsFromItsOwnValuesAndNothingIsWrittenPastTheObject) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Dirty memory: a member left to a zero fill would show the fill byte.
        std::vector<std::max_align_t> storage((c.size + kGuard) / sizeof(std::max_align_t) + 1);
        auto* bytes = reinterpret_cast<unsigned char*>(storage.data());
        std::memset(bytes, kFill, c.size + kGuard);

        const Parts p = c.build(bytes);
        EXPECT_EQ(p.colour->GetColor(), c.colour);
        EXPECT_EQ(p.renderer->GetFont(), c.with_font ? font.get() : nullptr);
        if (p.shadow) {
            EXPECT_EQ(p.shadow->GetShadowColor(), 0x808080u);
            EXPECT_EQ(p.shadow->GetStepX(), 255);
            EXPECT_EQ(p.shadow->GetStepY(), 255);
            EXPECT_EQ(p.shadow->GetDepthX(), 2);
            EXPECT_EQ(p.shadow->GetDepthY(), 2);
            EXPECT_EQ(p.shadow->GetColorStep(), 0x010101u);
            EXPECT_EQ(p.shadow->TextShadow::GetFont(), c.with_font ? font.get() : nullptr);
        }
        if (p.pulse) {
            EXPECT_EQ(p.pulse->saved_color, 0u);
            EXPECT_EQ(p.pulse->counter, 0);
            EXPECT_EQ(p.pulse->GetPeriod(), 16);
            EXPECT_EQ(p.pulse->rising, 1);
            EXPECT_FALSE(p.pulse->IsActive());
        }
        std::size_t touched = 0;
        for (std::size_t i = c.size; i < c.size + kGuard; ++i)
            if (bytes[i] != kFill) ++touched;
        EXPECT_EQ(touched, 0u) << "bytes written past the end of a " << c.size << "-byte object";
        p.control->~UiControl();
    }
}

TEST_F(TextControlBuildTest, BuildsInAJustFreedHeapSlot) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A freed block of the object's size class: the slot's bytes past the
        // object stay marked freed, so the thread sanitizer reports any write there.
        const std::size_t slot = (c.size + 15) / 16 * 16;
        ::operator delete(::operator new(slot));
        void* at = ::operator new(c.size);
        const Parts p = c.build(at);
        EXPECT_EQ(p.colour->GetColor(), c.colour);
        p.control->~UiControl();
        ::operator delete(at);
    }
}
