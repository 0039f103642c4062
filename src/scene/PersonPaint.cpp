#include "scene/PersonPaint.h"

#include <algorithm>
#include <cstdio>

#include "scene/Person.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/TcpSpriteSet.h"

PersonPaint g_personPaint;

PersonPaint::PersonPaint() = default;
PersonPaint::~PersonPaint() = default;
PersonPaint::PersonPaint(PersonPaint&&) noexcept = default;
PersonPaint& PersonPaint::operator=(PersonPaint&&) noexcept = default;

int PersonPaint::PlaceLabel(LabelBox box) {
    // Goes up just far enough to clear every label placed before it: the
    // least lift that meets none of them.
    if (labels_index.Count() != labels_placed.size()) labels_index.Rebuild(labels_placed);
    if (labels_index.Find(labels_placed, box.owner) >= 0) {
        std::erase_if(labels_placed, [&](const LabelBox& o) { return o.owner == box.owner; });
        labels_index.Rebuild(labels_placed);
    }
    box.lift = labels_index.LiftClear(box);
    box.top -= box.lift;
    box.bottom -= box.lift;
    labels_placed.push_back(box);
    labels_index.Add(labels_placed, int(labels_placed.size()) - 1);
    return box.lift;
}

void PersonPaint::NewLabelFrame() {
    labels_before.swap(labels_placed);
    std::swap(labels_before_index, labels_index);
    labels_placed.clear();
    labels_index.Clear();
}

const LabelBox* PersonPaint::PlacedOf(const void* owner, bool before) const {
    const std::vector<LabelBox>& boxes = before ? labels_before : labels_placed;
    const LabelIndex& index = before ? labels_before_index : labels_index;
    if (index.Count() == boxes.size()) {
        const int k = index.Find(boxes, owner);
        return k < 0 ? nullptr : &boxes[size_t(k)];
    }
    // The list was changed without the index (tests fill it by hand).
    for (const LabelBox& b : boxes)
        if (b.owner == owner) return &b;
    return nullptr;
}

int PersonPaint::LiftOf(const void* owner, bool before) const {
    const LabelBox* b = PlacedOf(owner, before);
    return b ? b->lift : 0;
}

bool PersonPaint::IsSelectable(const Person& p) const {
    if (is_selectable) return is_selectable(p);
    return p.cType != 128 && p.is_player != 2;
}

void DrawSprite(WCanvas& c, const WSprite* s, int x, int y) {
    if (!s || !s->IsValid()) return;
    c.SetPos(x, y);
    c.Draw(*s, 0);
}

void DrawSpriteAlpha(WCanvas& c, const WSprite* s, int x, int y, int alpha) {
    if (!s || !s->IsValid()) return;
    WSprite copy(*s);
    copy.SetUserData(std::clamp(alpha, 0, 255));
    c.SetPos(x, y);
    c.Draw(copy, 3);
}

void DrawSpritePalette(WCanvas& c, const WSprite* s, int x, int y, const uint16_t* palette) {
    if (!s || !s->IsValid()) return;
    WSprite copy(*s);
    copy.SetUserData(palette);
    c.SetPos(x, y);
    c.Draw(copy, 5);
}

const WSprite* AnimFrame(const TcaAnimation* a, int k) { return a ? a->Frame(k) : nullptr; }

int AnimFrames(const TcaAnimation* a) { return a && a->frames ? std::max<int>(a->count, 0) : 0; }

const WSprite* Picture(const TcbImage* p) { return p && p->HasPicture() ? &p->sprite : nullptr; }

int RisingAlpha(int age, int frames) {
    const int half = frames / 2;
    int a = 255;
    if (age < 7 * half)
        a = age + 100;
    else if (age >= 7 * (half + frames) - 7)
        a = 255 - 2 * age;
    return std::clamp(a, 0, 255);
}

void DrawRisingAnimation(WCanvas& c, int x, int y, int age, const TcaAnimation* anim, int divisor) {
    const int n = AnimFrames(anim);
    if (n == 0) return;
    const WSprite* f = AnimFrame(anim, std::clamp(age / 7, 0, n - 1));
    if (!f) return;
    DrawSpriteAlpha(c, f, x - f->GetW() / 2, y - age / std::max(divisor, 1), RisingAlpha(age, n));
}

int GainAlpha(int age) {
    int a = 255;
    if (age < 14)
        a = age + 100;
    else if (age >= 28)
        a = 255 - 2 * age;
    return std::clamp(a, 0, 255);
}

int FloatAlpha(int age) {
    int a = 255;
    if (age < 14)
        a = 311 - 4 * age;
    else if (age > 28)
        a = 367 - 4 * age;
    return std::clamp(a, 0, 255);
}

int FloatSize(int age) {
    static constexpr int kSizes[7] = {0, 1, 2, 3, 2, 1, 0};
    const int q = age / 7;
    return q >= 0 && q < 7 ? kSizes[q] : 0;
}

void DrawFloatingDigits(WCanvas& c, const TcaAnimation* font, const char* text, int x, int y, int a) {
    const WSprite* zero = AnimFrame(font, 0);
    const int w = zero ? zero->GetW() : 0;
    for (const char* p = text; *p; ++p, x += w) {
        const int k = *p == '+' ? 10 : *p == '-' ? 11 : *p - '0';
        DrawSpriteAlpha(c, AnimFrame(font, k), x, y, a);
    }
}

void DrawGainNumber(WCanvas& c, int x, int y, int age, int value) {
    const PersonPaint& pp = g_personPaint;
    const TcaAnimation* font = pp.number_fonts[5][std::clamp(age / 7, 0, 3)].get();
    char text[16];
    std::snprintf(text, sizeof text, value >= 0 ? "+%d" : "%d", value);
    DrawFloatingDigits(c, font, text, x, y - age, GainAlpha(age));
    DrawRisingAnimation(c, x - 30, y, age, pp.exp_add_anim.get(), 1);
}
