// Checks that run by themselves over every frame a test draws (the tours, the
// window table), not only where a test looks:
//
//   language     while the data's language is English, no glyph of the CJK
//                ranges is drawn; a failure names the text and the window;
//   readability  each text run a window draws lies inside the window's
//                rectangle and inside the list or field that holds it (where
//                the toolkit names one), and reads against what lies under it at a contrast
//                of at least 3:1 (the WCAG ratio of relative luminances); a
//                disabled control's caption is not judged, nor a text covered by
//                what is in front of it; a text's own shadow or outline is no
//                text of its own but part of the ground it is read on, and a
//                text rimmed whole by its outline is read on that outline;
//                the head-up display's texts (names over figures, labels)
//                are judged for contrast too; a button's caption is read on
//                the ground under the upper and the lower half of its letters
//                as well, and on the button's own picture in each state it is not drawn in now
//                (at rest, under the pointer, pressed), in that state's colour;
//   ground       after a map change the ground layer of the view equals the
//                ground a fresh login would draw for the same view;
//   view         the 800 x 600 area presented lies on the canvas it is shown
//                from (past the canvas's edge the player would see black);
//   placeholder  no text a window shows is the data's placeholder: a text
//                drawn whole as "-", or a message box whose text is "-" or
//                empty (a line the data left unwritten), like a missing picture;
//                nor a text whose slot for a name or number is left unfilled
//                ("xxx" as a word, "%s", "%d");
//   front order  a window in front of another covers none of its buttons,
//                unless it is the front window (the one the player opened or
//                pressed last) or the one beneath came by itself (a notice,
//                the pet bar when a pet comes out: those go behind); a
//                window drawn outside the stack in front of the windows (a
//                hint) covers none either. Windows are in front by the
//                stack's order and by the order they draw their texts in.
//
// The texts are seen through the engine's glyph observer: one FrameChecks
// object watches at a time, from its construction to its end. A frame is
// bracketed by BeginFrame and EndFrame; each failure is reported once per
// test (the same text in the same window fails once, not every frame).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/Sanitizers.h"

class ImageButton;
class MenuWindow;
class WCanvas;
class WinGame;
struct WGlyph;

namespace frame_checks {

// The WCAG contrast ratio of two colours (0xRRGGBB), 1..21.
double ContrastRatio(uint32_t a, uint32_t b);
// Whether a character belongs to the CJK scripts (ideographs, kana, hangul,
// their punctuation and the full-width forms).
bool IsCjk(uint32_t code);

class FrameChecks {
public:
    static constexpr double kMinContrast = 3.0;

    explicit FrameChecks(bool english = true, bool readability = true);
    ~FrameChecks();
    FrameChecks(const FrameChecks&) = delete;
    FrameChecks& operator=(const FrameChecks&) = delete;

    void BeginFrame();
    // Judges the glyphs drawn since BeginFrame on the composed `frame` (the
    // canvas the screen was drawn on, read after its frame ended). Glyphs drawn
    // on other canvases count for the language only.
    void EndFrame(const WCanvas& frame);

    // The view check, for a frame that is presented (the game loop's own
    // canvas): the area shown at the canvas's origin lies on it. It also runs
    // CheckChangedOnly and CheckShown.
    void CheckPresented(const WCanvas& frame);
    // What the window shows after the present (read back from the back end's
    // window, which keeps what it was shown: a frame handed over in parts
    // changes those parts alone) equals the canvas at the view's origin, black
    // past its edge; the canvas itself is compared with a whole recompose
    // (CheckChangedOnly), so the two together hold the window to it. Judged
    // when the last frame presented came from `frame`.
    void CheckShown(const WCanvas& frame);
    // While a FrameChecks watches, every kWholeCheckEvery-th frame of each
    // canvas that composes only what changed is composed whole beside it, in
    // a copy of the process (WCanvas::WholeCheck): the pixels must agree.
    // Reports the first frame that differed, the first kept part whose
    // drawing for the compare moved by itself, and a copy that handed no
    // frame over.
    static constexpr int kWholeCheckEvery = 1;
    // The kept parts' drawings are compared in a copy of the process at
    // every kWholeCheckCopyEvery-th frame that follows a frame that kept a
    // part, and at every frame while a keep is planted (see
    // WCanvas::WholeCheck). A copy costs about three frames' processor time
    // (the fork, the pages it writes, a frame drawn whole); under the address
    // sanitizer, whose shadow memory the fork and every page written after it
    // carry, up to a second. That run checks the memory of the frames the
    // release run compares pixel for pixel: there the copies are made only
    // while a keep is planted (0). The tests of the changed-only drawing ask
    // for more where a stale part would stand a shorter time.
    static constexpr int kWholeCheckCopyEvery = sanitizers::kAddress ? 0 : 30;
    void CheckChangedOnly(const WCanvas& frame);

    // The room kept for the glyphs of a frame: the last frame's, while the
    // frames stay as busy.
    size_t GlyphRoom() const { return glyphs_.capacity(); }
    // The failures so far, each once (they are also reported to the test).
    const std::vector<std::string>& Failures() const { return failures_; }
    // Whether the checks report to the running test (off: only collected).
    bool report = true;

    struct Glyph;
    // Called by EndFrame with the glyphs the frame drew, in the order drawn,
    // before the frame is judged: a test's own check of what it shows.
    std::function<void(const std::vector<Glyph>&)> on_glyphs;

    struct Glyph {
        const WCanvas* canvas;
        std::string window;   // the class of the window that drew it ("" outside windows)
        int wx, wy, ww, wh;   // that window's rectangle when it drew
        std::string holder;   // the kind of control that holds it ("" for none)
        int hx, hy, hw, hh;   // that control's rectangle when it drew
        ImageButton* button;  // the button whose caption it is (null for none)
        int x, y, w, h;       // the glyph's cell on the canvas
        uint32_t code;
        uint16_t pixel;
        bool inactive;                  // a disabled control's caption: faded on purpose
        std::vector<uint8_t> coverage;  // w x h, 0..16
        int rim = -1;                   // the colour of its outline drawn right after it, -1 for none
        // The outline's pieces drawn after it (its outline glyph, or its
        // letter in each copy of the text), each a cell and its coverage.
        struct Piece {
            int x, y, w, h;
            std::vector<uint8_t> coverage;
        };
        std::vector<Piece> rims;
        const MenuWindow* owner = nullptr;  // the window that drew it (null outside windows)
    };

private:
    friend void Observe(WCanvas&, const WGlyph&, int, int, uint16_t);
    friend void ObserveWindowDrawn(MenuWindow&);
    // The placeholder check: the glyphs [from, to) drawn as one text, and a
    // window once drawn.
    void CheckPlaceholderRun(size_t from, size_t to);
    void CheckPlaceholderWindow(MenuWindow& window);
    void Fail(const std::string& key, const std::string& text);
    // Judges the glyphs [from, to); `copy` is the colour of the first copy of
    // the whole text drawn right after them (a shadow or an outline), -1 for
    // none.
    void JudgeRun(const WCanvas& frame, size_t from, size_t to, int copy);
    // Judges a button's caption [from, to) on the button's own picture in
    // each state it is not drawn in now (hover, pressed, at rest), each with
    // the caption's colour for that state; `text` and `who` name it.
    void JudgeCaptionStates(size_t from, size_t to, const std::string& text, const std::string& who);
    // Whether the glyph is read on its outline of colour `rim` (kRead): each
    // of the eight pixels beside its full ink lies under the outline's full
    // coverage (else kOpen: a gap lets the ground through), and the outline
    // shows on the frame where nothing drawn in front of it covers it (at
    // least one of those pixels shows `rim`; the others are hidden, not
    // ground). kHidden: what is drawn in front covers the whole outline, so
    // the letter is read on that, not on the ground, and is not judged.
    // When kOpen, `why` says where.
    enum class Rim { kRead, kOpen, kHidden };
    static Rim Rimmed(const WCanvas& frame, const Glyph& g, uint16_t rim, std::string* why);
    // The front-order check over the button captions drawn on `frame`.
    void JudgeFrontOrder(const WCanvas& frame);
    // Whether `shadow` is the shadow or outline of `text`: the same text drawn
    // right after it, up to three pixels away.
    bool ShadowOf(std::pair<size_t, size_t> text, std::pair<size_t, size_t> shadow) const;

    bool english_, readability_;
    const WCanvas* judging_ = nullptr;  // the frame EndFrame judges
    std::vector<Glyph> glyphs_;
    size_t last_glyphs_ = 0;  // the glyphs the last frame judged drew
    // The luminances of the ground JudgeRun reads a text on (the whole text's,
    // under its upper and lower halves, and the same for each letter): their
    // room is kept from text to text.
    std::vector<double> ground_[6];
    std::set<std::string> seen_;
    std::vector<std::string> failures_;
    std::map<const WCanvas*, uint64_t> whole_differing_;  // the whole check's count reported, per canvas
    std::map<const WCanvas*, uint64_t> whole_moved_;      // kept parts that moved, reported, per canvas
    std::map<const WCanvas*, uint64_t> whole_lost_;       // compared frames whose copy was lost, reported
    std::vector<uint16_t> shown_;                         // the window read back
};

// The ground layer the game draws for its current view against the ground a
// fresh login renders for the same view (its own render of the map, never the
// game's pre-rendered canvases): empty when they agree, else what differs.
std::string GroundAgainstFresh(WinGame& game);

}  // namespace frame_checks
