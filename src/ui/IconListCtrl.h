// IconListCtrl: a ListCtrl with an animated icon in front of each row (the
// friend list). The owner loads the icons and sets each row's icon; the list's
// left margin leaves room for them.
#pragma once
#include <memory>
#include <vector>

#include "ui/ListCtrl.h"
#include "ui/TcaAnimation.h"

class IconListRow : public ListRow {
public:
    using ListRow::ListRow;
    int icon = -1;  // -1 = none
};

class IconListCtrl : public ListCtrl {
public:
    struct Icon {
        int counter = 0;
        int delay = 1;  // draws per frame
        std::unique_ptr<TcaAnimation> anim;
    };

    using ListCtrl::ListCtrl;
    ~IconListCtrl() override = default;

    // Loads an animation from the open data packs and appends it; one without
    // frames is not added. True when added.
    bool AddIcon(const char* path);
    int GetIconCount() const { return int(icons.size()); }
    // For a valid row and an icon below the icon count.
    void SetRowIcon(int row, int icon);
    // The row's icon, -1 for a bad row or none.
    int GetRowIcon(int row) const;
    void ClearRowIcon(int row);

    std::unique_ptr<ListRow> NewRow() override;
    int Draw(WCanvas* canvas) override;
    // The icons of the shown rows at the list's left edge, every icon's frame
    // counter advanced, then the list itself.
    int Render(WCanvas* canvas, int mode, int alpha) override;

    std::vector<Icon> icons;
    int icon_w = 0;  // the largest icon's size
    int icon_h = 0;

private:
    IconListRow* Row(int row) const;
};
