#include "ui/UiComboBox.h"

#include <algorithm>

#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "ui/TextDraw.h"

int g_comboFrameTick = 0;

UiComboBox::UiComboBox(MenuWindow* owner, int x, int y, int w, int h, const char* dropButtonImage,
                       const char* fieldImage, const char* listBackground, const char* scrollBarImage,
                       UiElement* parentElement, uint32_t styleBits)
    : UiPanel(owner, x, y, w, h, styleBits, parentElement) {
    list = std::make_unique<ListCtrl>(owner, 0, geom.h, geom.w, geom.h, this);
    list->LoadBackground(listBackground);
    list->notify.Set(BindMember(this, &UiComboBox::OnListEvent));
    drop_button = std::make_unique<UiImageButton>(owner, 0, 0, 1, 1, dropButtonImage, this);
    drop_button->NotifySlot::Set(BindMember(this, &UiComboBox::OnDropButton));
    field_image = std::make_unique<TcaAnimation>();
    if (!fieldImage || field_image->Load(fieldImage, 0, 0) != 0 || !FieldHasFrames()) field_image.reset();
    const int fieldH = FieldHasFrames() ? field_image->h : geom.h;
    scroll_bar = std::make_unique<ScrollBar>(owner, geom.w - 7, fieldH, 8, list->geom.h, scrollBarImage,
                                             ScrollBar::kStyleVertical, this);
    scroll_bar->NotifySlot::Set(BindMember(this, &UiComboBox::OnScrollBar));
    children = {drop_button.get(), scroll_bar.get(), list.get()};
    Layout();
    scroll_bar->SetLineCount(0);
    scroll_bar->page = std::max(list->visible_rows, 1);
    ShowList(false);
}

UiComboBox::~UiComboBox() = default;

void UiComboBox::Layout() {
    if (FieldHasFrames()) {
        SetWidth(field_image->w);
        geom.h = field_image->h;
    } else {
        SetWidth(geom.w);
    }
    list->geom.x = 0;
    list->geom.y = geom.h;
    list->SetLeftMargin(kListMargin);
    list->SetTopMargin(kListMargin);
    list->ResizeSelectionBar(kBarWidth, 0);
    drop_button->geom.y = (geom.h - drop_button->geom.h) / 2;
    // The bar's arrows (a press just beyond either end of its track) lie on
    // the list's right edge, clear of the drop button on the field above it.
    const int arrow = scroll_bar->geom.w + 1;
    scroll_bar->geom.x = geom.w - 7;
    scroll_bar->geom.y = geom.h + arrow;
    scroll_bar->geom.h = std::max(list->geom.h - 2 * arrow, 2);
}

void UiComboBox::SetText(const char* value) { CopyStringN(text, value, kTextSize, kTextSize - 1); }

void UiComboBox::AddItem(const char* value) {
    list->AddRow(value);
    FitScrollBar();
}

bool UiComboBox::DeleteItem(int row) {
    if (!list->DeleteRow(row)) return false;
    FitScrollBar();
    return true;
}

void UiComboBox::FitScrollBar() {
    // A line of the bar for each first row the list can show: its last line
    // shows the last page, so every turn of the thumb moves the rows.
    scroll_bar->SetLineCount(list->GetRowCount() - list->visible_rows + 1);
}

void UiComboBox::SetTextColor(uint32_t colour) {
    text_color = colour;
    list->text_color = colour;
}

void UiComboBox::SetWidth(int w) {
    geom.dirty = 1;
    geom.w = w;
    list->SetWidth(w);
    drop_button->geom.x = w - drop_button->geom.w;
}

void UiComboBox::SetFieldImage(const char* path) {
    auto anim = std::make_unique<TcaAnimation>();
    if (!path || anim->Load(path, 0, 0) != 0 || !anim->frames || anim->count <= 0) return;
    field_image = std::move(anim);
    SetWidth(field_image->w);
}

void UiComboBox::SetListBackground(const char* path) { list->LoadBackground(path); }

void UiComboBox::SetActive(bool on) {
    active = on ? 1 : 0;
    ShowList(on);
}

void UiComboBox::ShowList(bool on) {
    list->SetShown(on);
    scroll_bar->visible = on ? 1 : 0;
}

void UiComboBox::OnDropButton(int, int) { ShowList(!list->IsShown()); }

void UiComboBox::OnListEvent(int event, int row) {
    if (event != ListCtrl::kEventClick && event != ListCtrl::kEventRightClick) return;
    if (row != -1) {
        SetText(list->GetCell(row, 0));
        if (GetOwner()) CallbackSlot::Call(0, row);
    }
    ShowList(false);
}

void UiComboBox::OnScrollBar(int line, int) { list->ScrollTo(line); }

int UiComboBox::OnMouseMove(WPARAM wParam, LPARAM lParam) { return active ? UiPanel::OnMouseMove(wParam, lParam) : 0; }
int UiComboBox::OnLButtonUp(WPARAM wParam, LPARAM lParam) { return active ? UiPanel::OnLButtonUp(wParam, lParam) : 0; }
int UiComboBox::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    return active ? UiPanel::OnLButtonDown(wParam, lParam) : 0;
}

int UiComboBox::Render(WCanvas* canvas, int mode, int a) {
    if (!active || !canvas) return 1;
    const int sx = GetScreenX(), sy = GetScreenY();
    if (WFont* font = ListCtrl::SharedFont()) {
        AdvanceGlyphStamp(*font);
        canvas->SetPos(sx + kCaptionX, sy + kCaptionY);
        font->Draw(*canvas, text, text_color, 1);
    }
    drop_button->Render(canvas, mode, a);
    scroll_bar->Draw(canvas);
    list->Render(canvas, mode, a);
    if (FieldHasFrames()) {
        const int div = std::max(frame_div, 1);
        if (const FrameSprite* f = field_image->Frame(g_comboFrameTick / div)) {
            canvas->SetPos(sx, sy);
            canvas->Draw(*f, mode);
        }
        if (++g_comboFrameTick >= field_image->count * div) g_comboFrameTick = 0;
    }
    return 1;
}
