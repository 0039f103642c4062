// The holders: picture and animation references, callback and notification
// slots, the window position memo and the bounded copy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "support/PictureFixtures.h"
#include "ui/ControlHolders.h"
#include "ui/MenuWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

using namespace picture_test;

namespace {

// A pack "holders.dat" with a 3-frame and a 2-frame animation and a picture.
MemoryPack::Members Pictures() {
    return {{"holders/three.tca", BuildTca({MakeFrame(4, 3, 1), MakeFrame(4, 3, 2), MakeFrame(4, 3, 3)})},
            {"holders/two.tca", BuildTca({MakeFrame(5, 2, 1), MakeFrame(5, 2, 2)})},
            {"holders/pic.tcb", BuildTcb(MakeFrame(6, 5, 4))},
            {"holders/broken.tca", {'T', 'C', 'A', ' ', 1}}};
}

}  // namespace

TEST(ControlHoldersTest, OwnedAnimRefKeepsThePreviousAnimationOnFailure) {
    MemoryPack pack(Pictures());
    OwnedAnimRef ref("holders/three.tca");
    ASSERT_NE(ref.GetAnim(), nullptr);
    TcaAnimation* first = ref.GetAnim();
    EXPECT_EQ(first->count, 3);

    EXPECT_FALSE(ref.Load("holders/missing.tca"));
    EXPECT_EQ(ref.GetAnim(), first);
    EXPECT_FALSE(ref.Load("holders/broken.tca"));
    EXPECT_EQ(ref.GetAnim(), first);
    EXPECT_FALSE(ref.Load(nullptr));
    EXPECT_EQ(ref.GetAnim(), first);

    EXPECT_TRUE(ref.Load("holders/two.tca"));
    ASSERT_NE(ref.GetAnim(), nullptr);
    EXPECT_EQ(ref.GetAnim()->count, 2);

    OwnedAnimRef empty("holders/missing.tca");
    EXPECT_EQ(empty.GetAnim(), nullptr);
}

TEST(ControlHoldersTest, AnimRefFrameStaysInsideTheAnimation) {
    MemoryPack pack(Pictures());
    OwnedAnimRef ref("holders/three.tca");
    EXPECT_EQ(ref.GetFrame(), 0);
    ref.SetFrame(2);
    EXPECT_EQ(ref.GetFrame(), 2);
    for (int bad : {3, -1, 100}) {
        ref.SetFrame(bad);
        EXPECT_EQ(ref.GetFrame(), 2) << bad;
    }

    BorrowedAnimRef none;
    none.SetFrame(0);
    none.frame = 5;
    EXPECT_EQ(none.GetFrame(), 0);  // no animation: back to 0
    EXPECT_EQ(none.frame, 0);

    // A borrowed animation is left alone by the holder.
    auto owned = std::make_unique<TcaAnimation>();
    ASSERT_EQ(owned->Load("holders/two.tca"), 0);
    {
        BorrowedAnimRef borrowed(owned.get());
        borrowed.SetFrame(1);
        EXPECT_EQ(borrowed.GetFrame(), 1);
        borrowed.Set(nullptr);
        EXPECT_EQ(borrowed.GetAnim(), nullptr);
        borrowed.Set(owned.get());
    }
    EXPECT_EQ(owned->count, 2);  // still alive

    // An animation without frames loaded reads as frame 0.
    TcaAnimation headerOnly;
    BorrowedAnimRef header(&headerOnly);
    header.frame = 1;
    EXPECT_EQ(header.GetFrame(), 0);
}

TEST(ControlHoldersTest, ImageRefsOwnOrBorrow) {
    MemoryPack pack(Pictures());
    OwnedImageRef owned("holders/pic.tcb");
    ASSERT_NE(owned.Get(), nullptr);
    TcbImage* pic = owned.Get();
    EXPECT_EQ(pic->w, 6);
    EXPECT_FALSE(owned.Load("holders/missing.tcb"));
    EXPECT_EQ(owned.Get(), pic);

    TcbImage other;
    {
        ImageRef ref(&other);
        EXPECT_EQ(ref.Get(), &other);
        ref.Set(pic);
        EXPECT_EQ(ref.Get(), pic);
    }
    EXPECT_TRUE(pic->HasPicture());  // the borrowed picture survived the holder
}

TEST(ControlHoldersTest, SlotsCallOnlyWhatIsSet) {
    std::vector<std::pair<int, int>> calls;
    CallbackSlot slot;
    EXPECT_FALSE(slot.Call(1, 2));
    slot.Set([&](int a, int b) { calls.push_back({a, b}); });
    EXPECT_TRUE(slot.Call(1, 2));
    NotifySlot notify([&](int a, int b) { calls.push_back({-a, -b}); });
    EXPECT_TRUE(notify.Call(3, 4));
    notify.Set(nullptr);
    EXPECT_FALSE(notify.Call(5, 6));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 2}, {-3, -4}}));
}

namespace {

class RightButton : public ClickHandler {
public:
    int RightPress(WPARAM, LPARAM) override {
        armed = 1;
        return 1;
    }
    int RightRelease(WPARAM, LPARAM) override {
        if (!armed) return 0;
        armed = 0;
        if (callback) callback(0, 0);
        if (notify) notify(0, 0);
        return 1;
    }
};

}  // namespace

TEST(ControlHoldersTest, ClickHandlerStartsEmpty) {
    RightButton b;
    EXPECT_FALSE(b.GetCallback());
    EXPECT_FALSE(b.GetNotify());
    EXPECT_EQ(b.armed, 0);
    std::vector<int> order;
    b.SetCallback([&](int, int) { order.push_back(1); });
    b.SetNotify([&](int, int) { order.push_back(2); });
    EXPECT_EQ(b.RightRelease(0, 0), 0);
    b.RightPress(0, 0);
    EXPECT_EQ(b.RightRelease(0, 0), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(ControlHoldersTest, WindowPosMemoSwapsAndSetsAnUnsetHome) {
    WindowPosMemo nothing;
    nothing.Capture();
    nothing.Swap();
    nothing.Restore();  // no window: nothing happens

    MenuWindow win(0, 0, 10, 10);
    win.home_x = win.home_y = MenuWindow::kHomeUnset;
    win.x = 30;
    win.y = 40;
    WindowPosMemo memo(&win);
    EXPECT_EQ(memo.x, 0);
    memo.Capture();
    EXPECT_EQ(memo.x, 30);
    EXPECT_EQ(memo.y, 40);
    memo.x = 5;
    memo.y = 6;
    memo.Swap();
    EXPECT_EQ(win.x, 5);
    EXPECT_EQ(win.y, 6);
    EXPECT_EQ(win.home_x, 5);  // unset home takes the written position
    EXPECT_EQ(win.home_y, 6);
    EXPECT_EQ(memo.x, 30);
    EXPECT_EQ(memo.y, 40);
    memo.Restore();
    EXPECT_EQ(win.x, 30);
    EXPECT_EQ(win.home_x, 5);  // a set home stays
}

TEST(ControlHoldersTest, CopyStringNBoundsAndTerminates) {
    const struct {
        const char* src;
        int n, len;
        const char* expect;
    } cases[] = {
        {"abcdef", 4, 6, "abc"},  {"abcdef", 10, 2, "ab"},     {"abcdef", 10, 10, "abcdef"},
        {"abcdef", 1, 6, ""},     {"中文字", 8, 100, "中文"},  // 7 bytes fit: the cut moves back to a whole character
        {"中文字", 100, 4, "中"}, {"中文字", 10, 9, "中文字"},
    };
    for (const auto& c : cases) {
        char dst[16];
        std::memset(dst, 'x', sizeof dst);
        EXPECT_EQ(CopyStringN(dst, c.src, c.n, c.len), 0);
        EXPECT_STREQ(dst, c.expect) << c.src << " " << c.n << " " << c.len;
    }
    char dst[8] = "keep";
    EXPECT_EQ(CopyStringN(dst, "abc", 0, 3), 0);
    EXPECT_STREQ(dst, "keep");
    EXPECT_EQ(CopyStringN(dst, "abc", 4, 0), 0);
    EXPECT_STREQ(dst, "keep");
    EXPECT_EQ(CopyStringN(dst, nullptr, 4, 3), 3);
    EXPECT_EQ(CopyStringN(nullptr, "abc", 4, 3), 3);
    EXPECT_STREQ(dst, "keep");
}
