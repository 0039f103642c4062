// Drawable engine objects: the WObject base, run-length sprites, plain bitmaps,
// alpha bitmaps, lines and lozenges. Each object draws itself onto a canvas
// through the canvas's composition primitives (see WCanvas.h).
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/WTypes.h"
#include "platform/UnfilledVector.h"

class WCanvas;
class WBitmap;
class WSprite;
struct WSpriteLines;
struct WSpriteLineStore;

class WObject {
public:
    virtual ~WObject() = default;
    virtual bool IsValid() const { return false; }
    virtual int GetW() const { return 0; }
    virtual int GetH() const { return 0; }
    // Draws the object placed at (x, y), clipped to the canvas. Bitmaps, lines
    // and lozenges put their top-left corner there; a sprite puts its anchor
    // there (see WSprite). Canvas::Draw calls it with the canvas position.
    virtual void DrawFunc(WCanvas& dst, int x, int y, int mode) const = 0;
    // Hook kept for callers that apply an effect to an object; does nothing here.
    virtual void Affect(int) {}
    // The sprite this object is, for a canvas that keeps a copy of what it
    // draws (see WCanvas::SetDeferred); other objects are kept as the draws
    // their DrawFunc makes.
    virtual const WSprite* AsSprite() const { return nullptr; }

    // User data: the alpha of mode 3 (0..255) or, for mode 5, a 256-entry RGB565
    // palette. The palette is not owned; the caller keeps it alive while drawing.
    void SetUserData(int alpha) { user_data_ = alpha; }
    void SetUserData(const uint16_t* palette) { user_palette_ = palette; }
    int GetUserData() const { return user_data_; }
    const uint16_t* GetUserPalette() const { return user_palette_; }

protected:
    int user_data_ = 255;
    const uint16_t* user_palette_ = nullptr;
};

// WSprite: a picture in the engine's run-length format over a 256-entry RGB565
// palette. Sprite data: int32 anchor x, anchor y, width, height; height int32 line
// offsets counted from the first byte of the data; then the lines. A line is a
// sequence of operations ended by a 0 byte:
//   11nnnnnn            n transparent pixels
//   10nnnnnn i          n pixels of palette index i
//   01nnnnnn i1..in     n pixels, one index each
//   001aaaaa i          one pixel of index i with alpha a/31
//   000nnnnn i a        n pixels of index i with alpha (a & 31)/31  (n >= 1)
// A pixel with alpha 31 is opaque, alpha 0 draws nothing. Pixels past the width
// are not drawn.
//
// Placement: the anchor is the point of the picture that is placed at the draw
// position, counted from the picture's top-left corner. Drawn at (x, y) the
// picture's top-left corner lies at (x - anchor x, y - anchor y). Pictures of the
// user interface have anchor (0, 0); scenery and figures carry the offset of
// their foot point, so callers place them by that point.
//
// Create checks the header (width and height 0..8192) and every line offset
// against the buffer; drawing checks every read, so broken data draws at most
// part of a line, never outside. The palette and the data are referenced, not
// copied: the caller keeps both alive.
//
// Modes: 0 (and 1) own transparency; 3 every pixel's alpha times the user data
// (0..255); 4 as 0 with pixels of colour 0xF81F left out; 5 colours from the
// user palette (the own palette when none is set).
class WSprite : public WObject {
public:
    WSprite() = default;
    ~WSprite() override;
    WSprite(const WSprite& other) = default;
    WSprite& operator=(const WSprite& other) = default;

    // Returns true when the data is a usable sprite. `size` is the number of bytes
    // available at `data`.
    bool Create(const uint16_t* palette565, const uint8_t* data, size_t size);
    void Release();
    static constexpr int kMaxSide = 8192;

    bool IsValid() const override { return data_ != nullptr; }
    int GetW() const override { return w_; }
    int GetH() const override { return h_; }
    int AnchorX() const { return ax_; }
    int AnchorY() const { return ay_; }
    // A second sprite over the same palette and data.
    bool Duplicate(WSprite& out) const;
    void DrawFunc(WCanvas& dst, int x, int y, int mode) const override;
    const WSprite* AsSprite() const override { return this; }

    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    // A signature of the sprite's bytes (never 0), made once and shared by its
    // duplicates and copies: frames stored apart that hold the same picture
    // sign alike. 0 for an invalid sprite.
    uint64_t DataSign() const;
    // The largest rectangle of the picture whose pixels are all opaque, in its
    // own columns and rows (x0..x1 - 1, y0..y1 - 1; empty when there is none,
    // and for a picture of more than kMaxCoverPixels pixels): drawn with its
    // own shares (modes 0, 1 and 5, or 3 at a full 255) it hides whatever lies
    // under that rectangle. Made once and shared by duplicates and copies.
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
    };
    static constexpr size_t kMaxCoverPixels = size_t(4) << 20;
    Rect OpaqueBox() const;
    const uint16_t* Palette() const { return palette_; }

    // Decodes the sprite into w*h RGB565 pixels and an alpha byte each (0..255,
    // 0 = transparent). For tests and tools. Returns false for an invalid sprite.
    bool Decode(std::vector<uint16_t>& pixels, std::vector<uint8_t>& alpha) const;
    // Paints the sprite into a bitmap the ordinary way (last paint on top), placed
    // by its anchor at (x, y); WBitmap::Paint calls it.
    void PaintInto(WBitmap& dst, int x, int y) const;
    // Start of line y inside the data, or nullptr.
    const uint8_t* LineStart(int y) const;

    // Decoded lines are kept for at most this many palettes (by their colours)
    // and keys per sprite, and for all sprites together in at most the line
    // budget; past either the sprite is decoded at each draw. They are freed
    // with the last of a sprite's duplicates and copies.
    static constexpr int kMaxLineSets = 8;
    static constexpr size_t kLineBudget = size_t(128) << 20;
    // Bytes the decoded lines of all sprites hold now.
    static size_t LineBytes();
    // Changes the line budget (tests); returns the one before.
    static size_t SetLineBudget(size_t bytes);

private:
    // The lines decoded once into colours and alphas for drawing over and over,
    // one set per palette (own or user) and key drawn with: made on the first
    // draw with that palette's colours, shared by duplicates and copies. Null
    // when no set is kept for it (the sprite is then decoded at each draw).
    const WSpriteLines* Lines(const uint16_t* pal, bool keyed) const;
    const WSpriteLines* MakeLines(WSpriteLineStore& store, const uint16_t* pal, bool keyed) const;
    // Another palette's colours over the rows and shares of `shape` (a set without the key).
    const WSpriteLines* MakeColours(WSpriteLineStore& store, std::unique_ptr<WSpriteLines> made,
                                    const WSpriteLines& shape) const;
    static const WSpriteLines* Publish(WSpriteLineStore& store, std::unique_ptr<WSpriteLines> made, size_t bytes);
    void DrawLines(WCanvas& dst, const WSpriteLines& lines, int64_t left, int64_t top, int y0, int y1,
                   unsigned alpha) const;

    const uint16_t* palette_ = nullptr;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    int ax_ = 0, ay_ = 0, w_ = 0, h_ = 0;
    // Made by Create; its sets are read by any drawing thread and made under
    // one engine-wide lock.
    std::shared_ptr<WSpriteLineStore> store_;
};

// The share of the decoded-picture budget one picture holds: the pictures
// decoded from files and alive at once hold at most a budget (kBudget unless
// changed), so that a
// data set of inflated pictures cannot take the memory. Copies hold no share.
class PictureShare {
public:
    static constexpr size_t kBudget = size_t(512) << 20;
    PictureShare() = default;
    PictureShare(const PictureShare&) {}
    PictureShare& operator=(const PictureShare& other) {
        if (this != &other) Set(0);
        return *this;
    }
    ~PictureShare() { Set(0); }
    // Holds `bytes` instead of what was held; false (holding nothing) when the
    // budget has no room for them.
    bool Set(size_t bytes);
    // Bytes held by all pictures now.
    static size_t Held();
    // Changes the budget (tests); returns the one before.
    static size_t SetBudget(size_t bytes);
    // Exchanges what two holders hold (a picture handed from one bitmap to another).
    void Swap(PictureShare& other) { std::swap(bytes_, other.bytes_); }

private:
    size_t bytes_ = 0;
};

// A bitmap's signature of its pixels (and alphas): forgotten by every change
// and signed again, once, when next asked, so that a deferring canvas signs a
// draw of the bitmap by it instead of reading the pixels every frame.
class PixelsSign {
public:
    PixelsSign() = default;
    PixelsSign(const PixelsSign&) {}
    PixelsSign& operator=(const PixelsSign&) {
        Changed();
        return *this;
    }
    void Changed() { sign_.store(0, std::memory_order_relaxed); }
    // The signature (never 0), made by `sign` if the pixels changed since.
    template <class Sign>
    uint64_t Get(Sign&& sign) const {
        uint64_t s = sign_.load(std::memory_order_relaxed);
        if (s == 0) {
            s = sign() | 1;
            sign_.store(s, std::memory_order_relaxed);
        }
        return s;
    }

private:
    mutable std::atomic<uint64_t> sign_{0};  // 0: not signed since the last change
};

// How a picture was loaded from a data member.
enum class PictureLoad {
    Ok,
    NotFound,    // no such member (or none that could be read)
    Unreadable,  // no picture of a known format, or damaged
    TooLarge,    // larger than a picture may be (the file, or the picture its header states)
    OverBudget,  // the pictures' memory budget has no room for it (PictureShare)
    Damaged,     // the member is there but its bytes cannot be read back (a damaged pack)
    CutShort,    // fewer bytes than the pixels its header states take
};

// WBitmap: a plain RGB565 picture. Drawn onto a canvas it is opaque (mode 0),
// blended by its user data (mode 3) or colour-keyed on 0xF81F (mode 4).
// As a scratch surface it also paints the ordinary way (last paint on top).
class WBitmap : public WObject {
public:
    WBitmap() = default;
    WBitmap(int w, int h) { Create(w, h); }
    ~WBitmap() override = default;

    bool Create(int w, int h);
    void Release();
    void Destroy() { Release(); }
    static constexpr int kMaxSide = 16384;
    bool IsValid() const override { return w_ > 0 && h_ > 0; }
    int GetW() const override { return w_; }
    int GetH() const override { return h_; }
    void Clear(uint16_t pixel);
    void DrawFunc(WCanvas& dst, int x, int y, int mode) const override;

    // Decodes a BMP, JPG, TGA or PNG file held in memory (SDL2_image) into RGB565.
    // Returns false, leaving the bitmap empty, when the bytes are not a picture.
    bool Load(const void* bytes, size_t size);
    // Reads the data member `path` (WFile) and decodes it as Load does. Its
    // header is read first: a member that is no picture, or whose picture is
    // larger than a picture may be or has no room in the pictures' budget, is
    // refused before the rest of it is read or inflated. Anything but Ok leaves
    // the bitmap empty.
    PictureLoad LoadMember(const char* path);
    // The size the header of the picture member `path` states, read without
    // the rest of the member; false when it is not there or holds no picture's
    // header of a size in range.
    static bool MemberPictureSize(const char* path, uint64_t& w, uint64_t& h);
    // Takes the picture of `from` (its pixels and its share of the budget);
    // `from` is left empty.
    void TakePicture(WBitmap& from);

    // Ordinary painting onto this bitmap (last paint on top), at the drawing origin
    // plus (x, y): a sprite (placed by its anchor, its alpha blended over), another
    // bitmap (an alpha bitmap blended by its alpha) or a rectangle. Clipped. The
    // alpha channel of an alpha bitmap painted into stays as it is.
    void SetOrigin(int x, int y) {
        org_x_ = x;
        org_y_ = y;
    }
    int OriginX() const { return org_x_; }
    int OriginY() const { return org_y_; }
    void Paint(const WSprite& s, int x, int y);
    void Paint(const WBitmap& b, int x, int y);
    void FillRect(int x, int y, int w, int h, uint16_t pixel);

    // Writing access counts as a change of the pixels (see PixelsSign): write
    // through the pointer before the bitmap is next drawn, never keep it past
    // a draw.
    uint16_t* Pixels() {
        sign_.Changed();
        return pix_.data();
    }
    const uint16_t* Pixels() const { return pix_.data(); }
    uint16_t* Row(int y) {
        sign_.Changed();
        return pix_.data() + size_t(y) * size_t(w_);
    }
    const uint16_t* Row(int y) const { return pix_.data() + size_t(y) * size_t(w_); }
    // The signature of the pixels (an alpha bitmap's alphas too) as they are.
    uint64_t PixelsSignature() const {
        return sign_.Get([this] { return Sign(); });
    }

protected:
    int w_ = 0, h_ = 0;
    int org_x_ = 0, org_y_ = 0;
    UnfilledVector<uint16_t> pix_;  // written whole whenever it grows
    PictureShare share_;            // of a picture decoded from a file
    PixelsSign sign_;               // told by everything that writes pix_ (or an alpha bitmap's alphas)
    virtual uint64_t Sign() const;
    // Create without the colour: w x h pixels the caller writes every one of
    // before the bitmap is read or drawn.
    bool CreateUnset(int w, int h);
};

// WAlphaBitmap: RGB565 pixels with an 8-bit alpha each. Drawn with mode 0 it
// blends by its per-pixel alpha times the whole-bitmap alpha (user data).
class WAlphaBitmap : public WBitmap {
public:
    WAlphaBitmap() = default;
    // w x h pixels of colour 0, every alpha 255.
    bool Create(int w, int h);
    void Release();
    void Destroy() { Release(); }
    // Crops the rectangle [x0, x1) x [y0, y1) of another alpha bitmap (clamped).
    bool Create(const WAlphaBitmap& src, int x0, int y0, int x1, int y1);
    // Decodes a TGA held in memory into colour and alpha.
    bool LoadTGA(const void* bytes, size_t size);
    // Reads the data member `path` and decodes it as LoadTGA does, its header
    // checked first as WBitmap::LoadMember checks it.
    PictureLoad LoadTGAMember(const char* path);
    // Takes the picture of `from` with its alphas (as WBitmap::TakePicture).
    void TakePicture(WAlphaBitmap& from);
    // (a change of the pixels, as Row is)
    uint8_t* ChannelLine(int y) {
        sign_.Changed();
        return alpha_.data() + size_t(y) * size_t(w_);
    }
    const uint8_t* ChannelLine(int y) const { return alpha_.data() + size_t(y) * size_t(w_); }
    // Fills the colour keeping the alpha.
    void ClearColor(uint16_t pixel);
    // Alpha 0..255 of pixel (x, y); 255 when the bitmap has no channel there.
    uint8_t AlphaAt(int x, int y) const;
    bool HasChannel() const { return alpha_.size() == pix_.size() && !pix_.empty(); }
    // Modes 0 and 3: per-pixel alpha times the user data; 4 also leaves out 0xF81F.
    void DrawFunc(WCanvas& dst, int x, int y, int mode) const override;

protected:
    UnfilledVector<uint8_t> alpha_;  // written whole whenever it grows
    uint64_t Sign() const override;
};

// WLine: a horizontal or vertical line of one colour.
class WLine : public WObject {
public:
    WLine() = default;
    // len > 0; vertical when `vertical` is true.
    bool Create(int len, uint16_t pixel, bool vertical = false);
    bool IsValid() const override { return len_ > 0; }
    int GetW() const override { return vertical_ ? 1 : len_; }
    int GetH() const override { return vertical_ ? len_ : 1; }
    void DrawFunc(WCanvas& dst, int x, int y, int mode) const override;

private:
    int len_ = 0;
    uint16_t pixel_ = 0;
    bool vertical_ = false;
};

// WLozenge: a 64 x 32 diamond, cut from a tile sheet or filled with one colour.
// A copyable value that holds its own pixels (copying allocates nothing). Drawn
// with its bounding box's top-left corner at the draw position; mode 0 opaque,
// mode 3 blended by the user data.
class WLozenge : public WObject {
public:
    static constexpr int kW = 64, kH = 32;
    WLozenge() = default;
    // Cuts the diamond whose bounding box starts at (x, y) of the sheet. `unused`
    // keeps the caller's argument list (the tile size, 16).
    // Pixels outside the sheet are black. false when the sheet is empty.
    bool Create(const WBitmap& sheet, int x, int y, int unused = 16);
    bool CreateSolid(uint16_t pixel);
    void Release() { valid_ = false; }
    uint16_t PixelAt(int x, int y) const { return pix_[size_t(y) * kW + size_t(x)]; }
    bool IsValid() const override { return valid_; }
    int GetW() const override { return kW; }
    int GetH() const override { return kH; }
    void DrawFunc(WCanvas& dst, int x, int y, int mode) const override;
    // Half-width of diamond row r (0..31): the row covers [32 - hw, 32 + hw).
    static int RowHalfWidth(int r);

private:
    bool valid_ = false;
    std::array<uint16_t, kW * kH> pix_{};  // only the diamond is used
};

// WString: a text kept for drawing later (the centre banner lines).
class WString {
public:
    void Format(const char* text) { text_ = text ? text : ""; }
    void Empty() { text_.clear(); }
    bool IsEmpty() const { return text_.empty(); }
    const std::string& Text() const { return text_; }
    const char* c_str() const { return text_.c_str(); }

private:
    std::string text_;
};

// The engine's thread lock over a lock word: a spin lock on the word itself
// (0 = free), yielding while another thread holds it. Not recursive.
void WThreadLock(long* lockWord);
void WThreadUnlock(long* lockWord);
