// PersonPaint: what the actor painting shares between all actors: the pictures
// of the game screen (shadow, rings, labels, digit fonts, bubble frame, stall
// sign), the text fonts it borrows, the ages of the player's gain and level-up
// labels and the debug switches. The game object fills the pictures once its
// packs are open (WinGame::FillPersonPaint) and the start-up lends the fonts; a
// missing picture or font draws nothing, so actors also paint in tests with only
// the pieces a test provides.
//
// The canvas composes front to back: whatever is drawn first at a pixel stays
// on top. Every painter here therefore draws its topmost piece first.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "scene/LabelIndex.h"

class Person;
class TcaAnimation;
class TcbImage;
class TcpSpriteSet;
class WFont;

// A screen rectangle of one frame's labels: [left, right) x [top, bottom).
struct LabelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    const void* owner = nullptr;  // whose label it is
    int lift = 0;                 // how far it went up from its own place
    bool Meets(const LabelBox& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

struct PersonPaint {
    static constexpr int kNumberRows = 7;
    static constexpr int kNumberSizes = 4;
    static constexpr int kFramePieces = 9;

    // Pictures of the game screen.
    std::unique_ptr<TcbImage> shadow;
    std::unique_ptr<TcaAnimation> sparkle[2];  // ground-item sparkle (entry 1 is drawn first)
    std::unique_ptr<TcaAnimation> exp_add_anim, level_up_anim, dodge_anim;
    std::unique_ptr<TcaAnimation> sel_blue_anim, sel_red_anim;
    // Digit fonts by colour row and size: frames 0..9 the digits, 10 '+', 11 '-'.
    std::unique_ptr<TcaAnimation> number_fonts[kNumberRows][kNumberSizes];
    std::unique_ptr<TcbImage> critical_icon;
    // Speech bubble frame: 0 fill, 1..4 corners (top-left, top-right,
    // bottom-right, bottom-left), 5 top, 6 bottom, 7 left, 8 right.
    std::unique_ptr<TcbImage> text_frame[kFramePieces];
    std::unique_ptr<TcbImage> magic_icons[2];  // pet bar: 0 frame, 1 empty column
    // Stall sign: [style][left end, middle, right end].
    std::unique_ptr<TcbImage> stall[2][3];

    // Fonts of the application (not owned): speech text (13 and 14 pixels), the
    // name label font and the font keeping its outlines, the stall title font.
    WFont* text_font13 = nullptr;
    WFont* text_font14 = nullptr;
    WFont* name_font = nullptr;
    WFont* name_outline_font = nullptr;
    WFont* label_font = nullptr;

    // The role panel's size at the game area's top left (0 x 0: none): it
    // lies over the world, so a speech bubble that would reach under it
    // stands to its right.
    int hud_corner_w = 0, hud_corner_h = 0;

    uint8_t overhead_flag = 1;  // names shown over actors
    int32_t char_test_mode = 0;
    int32_t char_test_state = 0;
    int32_t drawn_actor_count = 0;  // actor draws this frame (WinGame::DrawMap resets it)
    // The names and titles placed over the actors this frame, nearest actor
    // first, and those of the frame before (WinGame::DrawMap starts a frame).
    std::vector<LabelBox> labels_placed, labels_before;
    LabelIndex labels_index, labels_before_index;  // of the two lists
    Person* actor_target = nullptr;
    int32_t actor_target_id = 0;
    int32_t exp_gain_age = 0, pet_gain_age = 0, level_up_age = 0;

    // Whether a click on the actor attacks it (red ring); default: not an NPC and
    // not an own or team figure.
    std::function<bool(const Person&)> is_selectable;
    // Life share 0..35 of an own pet shown on the HUD (the character window's pet
    // records); default 0.
    std::function<int(int32_t petId)> pet_life_share;
    // The sound option of the settings window.
    std::function<bool()> effect_sounds;

    PersonPaint();
    ~PersonPaint();
    PersonPaint(PersonPaint&&) noexcept;
    PersonPaint& operator=(PersonPaint&&) noexcept;

    bool IsSelectable(const Person& p) const;
    // Places a name label of this frame: it goes up above every label placed
    // before it that it would run into (those of nearer actors, drawn first),
    // so neighbours' names stand over each other instead of through each other.
    // An owner's label placed again takes the place of its earlier one. Returns
    // how many pixels it went up.
    int PlaceLabel(LabelBox box);
    // A new frame's labels: this frame's become the frame before's.
    void NewLabelFrame();
    // How far the owner's label went up in this frame or in the frame before
    // (0 when it had none).
    int LiftOf(const void* owner, bool before) const;
    // The owner's label as placed in this frame or in the frame before (null
    // when it had none).
    const LabelBox* PlacedOf(const void* owner, bool before) const;
};

extern PersonPaint g_personPaint;

// Change flag of the scene canvas: a piece that shows a new frame raises it; one
// that shows what it showed last time lowers it (unless the whole canvas is
// marked changed).
inline void RaiseChange(WCanvas& c) { c.change = 1; }
inline void LowerChange(WCanvas& c) {
    if (!c.all_change) c.change = 0;
}

// Draws a sprite at (x, y) with mode 0, with alpha (mode 3) or through a
// palette (mode 5). The shared sprite is copied, so its user data stays as is.
void DrawSprite(WCanvas& c, const WSprite* s, int x, int y);
void DrawSpriteAlpha(WCanvas& c, const WSprite* s, int x, int y, int alpha);
void DrawSpritePalette(WCanvas& c, const WSprite* s, int x, int y, const uint16_t* palette);
// Frame `k` of an animation (null when absent) and its frame count (0 for null).
const WSprite* AnimFrame(const TcaAnimation* a, int k);
int AnimFrames(const TcaAnimation* a);
// The animation of a 1-based perform slot when it has frames, else null.
const TcaAnimation* SlotAnimation(int slot);
const WSprite* Picture(const TcbImage* p);

// A label animation that swells, rises and fades: frame age / 7, centred on x,
// `divisor` slows the rise (level-up 2, dodge and experience 1).
void DrawRisingAnimation(WCanvas& c, int x, int y, int age, const TcaAnimation* anim, int divisor);
// A rising gain number with the experience label.
void DrawGainNumber(WCanvas& c, int x, int y, int age, int value);
// Alpha of the rising label at `age` for an animation of `frames` frames.
int RisingAlpha(int age, int frames);
// Alpha and digit size of a floating number at `age`.
int FloatAlpha(int age);
int FloatSize(int age);
// Alpha of a gain number at `age`.
int GainAlpha(int age);
// Digits, '+' and '-' of a digit font from pen x, each with alpha `a`.
void DrawFloatingDigits(WCanvas& c, const TcaAnimation* font, const char* text, int x, int y, int a);
// A colour escape of a speech text at byte i of n (s[i] is ESC): the number of
// bytes it takes; `colour` (0xRRGGBB) changes when the escape names a colour.
int SpeechEscape(const char* s, int i, int n, uint32_t* colour);
// "^vip*" and a letter at byte i of n: true (six bytes) and the letter's colour.
bool SpeechVipColour(const char* s, int i, int n, uint32_t* colour);
// Name colour of an actor (its own colour, by kind, own and team members).
// Over the actor's head team members are shown in kOverheadTeamColour; the
// map's labels (hover, all names) show them in kLabelTeamColour.
constexpr uint32_t kOverheadTeamColour = 0x4867C0;
constexpr uint32_t kLabelTeamColour = 0x0000FF;
uint32_t NameColour(const Person& p, uint32_t teamColour = kOverheadTeamColour);
// Name colour of a ground item by its kind (0..4; any other is yellow).
uint32_t GroundItemColour(uint8_t kind);

// The 35-pixel life bar of an actor over the anchor x: the empty pieces from
// the filled length (life_bar of 50) on, then the frame at (x - 19, y).
// Players and monsters have their own pictures (g_personScene.bar_pictures).
void DrawLifeBarPieces(WCanvas& c, int x, int y, int32_t lifeBar, bool players);
// Empty pieces of that bar: 35 at 0 or below, none at 50 or above.
int LifeBarEmptyPieces(int32_t lifeBar);
// Name (when `withName`) and title centred on nx over the name line ny
// (higher while riding); the widths are measured once and kept in the actor.
void DrawNameAndTitle(WCanvas& c, Person& p, int nx, int ny, uint16_t colour, bool withName);
// Places the room that name and title take among this frame's labels
// (PersonPaint::PlaceLabel): how far they must go up.
int PlaceNameAndTitle(Person& p, int nx, int ny, bool withName);
// Places a stall owner's sign among this frame's labels (placed before the
// owner's name, which then stands above it): how far it must go up.
int PlaceStallSign(Person& p);
// Places what stands over an actor among this frame's labels, in both the
// normal and the all-names view: the stall sign first, then name and title,
// which go up above the sign where they would meet it. Returns how far the
// name and title go up.
int PlaceActorLabels(Person& p, int nx, int ny, bool withName);
