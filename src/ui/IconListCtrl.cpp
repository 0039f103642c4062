#include "ui/IconListCtrl.h"

#include <algorithm>

#include "engine/WCanvas.h"

bool IconListCtrl::AddIcon(const char* path) {
    if (!path) return false;
    auto anim = std::make_unique<TcaAnimation>();
    if (anim->Load(path, 0, 0) != 0 || !anim->frames || anim->count <= 0) return false;
    icon_w = std::max<int>(icon_w, anim->w);
    icon_h = std::max<int>(icon_h, anim->h);
    Icon icon;
    icon.anim = std::move(anim);
    icons.push_back(std::move(icon));
    return true;
}

std::unique_ptr<ListRow> IconListCtrl::NewRow() { return std::make_unique<IconListRow>(text_color); }

IconListRow* IconListCtrl::Row(int row) const {
    if (!ValidRow(row)) return nullptr;
    return dynamic_cast<IconListRow*>(rows[size_t(row)].get());
}

void IconListCtrl::SetRowIcon(int row, int icon) {
    IconListRow* r = Row(row);
    if (r && icon >= 0 && icon < GetIconCount()) r->icon = icon;
}

int IconListCtrl::GetRowIcon(int row) const {
    const IconListRow* r = Row(row);
    return r ? r->icon : -1;
}

void IconListCtrl::ClearRowIcon(int row) {
    if (IconListRow* r = Row(row)) r->icon = -1;
}

int IconListCtrl::Draw(WCanvas* canvas) { return Render(canvas, 0, 255); }

int IconListCtrl::Render(WCanvas* canvas, int, int) {
    if (!shown) return 0;
    if (canvas) {
        const int sx = GetScreenX(), sy = GetScreenY();
        for (int i = 0; i < visible_rows && first_row + i < row_count; ++i) {
            const int id = GetRowIcon(first_row + i);
            if (id < 0 || id >= GetIconCount()) continue;
            const Icon& icon = icons[size_t(id)];
            const FrameSprite* frame = icon.anim->Frame(icon.counter / std::max(icon.delay, 1));
            if (!frame) continue;
            canvas->SetPos(sx, sy + i * row_height);
            canvas->Draw(*frame, 0);
        }
    }
    for (Icon& icon : icons)
        if (++icon.counter >= icon.anim->count * std::max(icon.delay, 1)) icon.counter = 0;
    return ListCtrl::Render(canvas, 0, 255);
}
