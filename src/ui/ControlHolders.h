// The small parts controls are built from: control callbacks, picture and
// animation references, the click and notification holders, the window
// position memo, and the bounded text copy of the text controls.
//
// Callbacks. A control callback is a callable taking two ints (what they mean is
// each control's own: a scroll bar passes its line and thumb offset, a button
// (0, 0), a list (event, row)). An empty callback means "no callback" and is
// never called. A window registers one of its own member functions with
// BindMember (this, &MyWindow::OnSomething); a containing control registers its
// notification the same way on itself.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/WTypes.h"

class MenuWindow;
class TcaAnimation;
class TcbImage;

using ControlCallback = std::function<void(int, int)>;

// A member function of `object` taking two ints (its result is dropped) as a
// control callback; empty when either is null.
template <class T, class R>
ControlCallback BindMember(T* object, R (T::*fn)(int, int)) {
    if (!object || !fn) return {};
    return [object, fn](int a, int b) { (object->*fn)(a, b); };
}

// A picture owned elsewhere; the holder never deletes it.
class ImageRef {
public:
    explicit ImageRef(TcbImage* image = nullptr) : image(image) {}
    virtual ~ImageRef() = default;
    virtual void Set(TcbImage* img) { image = img; }
    TcbImage* Get() const { return image; }

    TcbImage* image = nullptr;
};

// A picture the holder loads and owns.
class OwnedImageRef {
public:
    explicit OwnedImageRef(const char* path = nullptr);
    virtual ~OwnedImageRef();
    OwnedImageRef(const OwnedImageRef&) = delete;
    OwnedImageRef& operator=(const OwnedImageRef&) = delete;
    // Loads the whole member from the open data packs. A null path does nothing;
    // a failed load keeps the picture held before. True when a picture was loaded.
    virtual bool Load(const char* path);
    TcbImage* Get() const { return image.get(); }

    std::unique_ptr<TcbImage> image;
};

// An animation and the frame shown. The animation belongs to the derived
// holder's rules (owned by OwnedAnimRef, borrowed by BorrowedAnimRef).
class AnimRef {
public:
    AnimRef() = default;
    virtual ~AnimRef() = default;
    AnimRef(const AnimRef&) = delete;
    AnimRef& operator=(const AnimRef&) = delete;

    TcaAnimation* GetAnim() const { return anim; }
    // The current frame; 0 (and the frame reset to 0) when no animation with
    // frames is held.
    int GetFrame();
    // Takes i only when an animation is held and 0 <= i < its frame count.
    void SetFrame(int i);

    TcaAnimation* anim = nullptr;
    int frame = 0;
};

// An animation the holder loads and owns.
class OwnedAnimRef : public AnimRef {
public:
    explicit OwnedAnimRef(const char* path = nullptr) { OwnedAnimRef::Load(path); }
    ~OwnedAnimRef() override;
    // As OwnedImageRef::Load.
    virtual bool Load(const char* path);
};

// An animation owned elsewhere.
class BorrowedAnimRef : public AnimRef {
public:
    explicit BorrowedAnimRef(TcaAnimation* a = nullptr) { anim = a; }
    ~BorrowedAnimRef() override = default;
    virtual void Set(TcaAnimation* a) { anim = a; }
};

// A callback on the owner window (or whatever the callable is bound to).
class CallbackSlot {
public:
    explicit CallbackSlot(ControlCallback fn = {}) : callback(std::move(fn)) {}
    virtual ~CallbackSlot() = default;
    void Set(ControlCallback fn) { callback = std::move(fn); }
    const ControlCallback& Get() const { return callback; }
    // Calls the callback when one is set; true when it ran.
    bool Call(int a, int b) const {
        if (!callback) return false;
        callback(a, b);
        return true;
    }

    ControlCallback callback;
};

// A notification of the parent control (the parent binds itself).
class NotifySlot {
public:
    explicit NotifySlot(ControlCallback fn = {}) : fn(std::move(fn)) {}
    virtual ~NotifySlot() = default;
    void Set(ControlCallback f) { fn = std::move(f); }
    const ControlCallback& Get() const { return fn; }
    bool Call(int a, int b) const {
        if (!fn) return false;
        fn(a, b);
        return true;
    }

    ControlCallback fn;
};

// The right-click behaviour of a button: its callback, its notification of the
// parent and the armed flag (the right button went down on the control).
class ClickHandler {
public:
    ClickHandler() = default;
    virtual ~ClickHandler() = default;
    virtual int RightRelease(WPARAM wParam, LPARAM lParam) = 0;
    virtual int RightPress(WPARAM wParam, LPARAM lParam) = 0;

    const ControlCallback& GetCallback() const { return callback; }
    void SetCallback(ControlCallback fn) { callback = std::move(fn); }
    const ControlCallback& GetNotify() const { return notify; }
    void SetNotify(ControlCallback fn) { notify = std::move(fn); }

    ControlCallback callback;
    ControlCallback notify;
    uint8_t armed = 0;
};

// A saved window position, swapped with the window's own to replay a held
// button at another place. Writing a position into a window whose remembered
// (home) position is unset also makes it the home.
class WindowPosMemo {
public:
    explicit WindowPosMemo(MenuWindow* w = nullptr) : window(w) {}
    virtual ~WindowPosMemo() = default;
    // Copies the window's position into the memo.
    void Capture();
    // Exchanges the memo's position with the window's.
    void Swap();
    // Writes the memo's position into the window.
    void Restore();

    MenuWindow* window = nullptr;
    int x = 0;
    int y = 0;
};

// Bounded copy of the text controls and item rows: copies at most min(strlen
// (src), n - 1, len) bytes and terminates dst. A cut never leaves half a UTF-8
// character: the cut moves back to the start of a character it would split.
// Returns 3 when dst or src is null; otherwise 0. With n or len 0 (or below)
// dst is not touched.
int CopyStringN(char* dst, const char* src, int n, int len);
