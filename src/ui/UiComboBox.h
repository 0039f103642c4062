// UiComboBox: a drop-down list: a caption drawn on a field picture, a drop
// button that opens and closes a ListCtrl below the field, and a vertical
// scroll bar beside the list. Choosing a row copies its first cell into the
// caption, reports the row to the owner (the CallbackSlot part, with (0, row))
// and closes the list. The world map's place list uses it.
#pragma once
#include <cstdint>
#include <memory>

#include "ui/ControlHolders.h"
#include "ui/ListCtrl.h"
#include "ui/ScrollBar.h"
#include "ui/TcaAnimation.h"
#include "ui/UiImageButton.h"
#include "ui/UiPanel.h"

// Draw counter of the field animations, shared by all combo boxes.
extern int g_comboFrameTick;

class UiComboBox : public UiPanel, public CallbackSlot {
public:
    static constexpr int kTextSize = 20;  // 19 bytes and the terminator
    static constexpr int kListMargin = 10;
    static constexpr int kBarWidth = 112;  // selection and hover bars
    static constexpr int kCaptionX = 12;
    static constexpr int kCaptionY = 10;

    // The box takes its size from the field picture (w and h are used when it
    // does not load).
    UiComboBox(MenuWindow* owner, int x, int y, int w, int h, const char* dropButtonImage, const char* fieldImage,
               const char* listBackground, const char* scrollBarImage, UiElement* parent = nullptr, uint32_t style = 0);
    ~UiComboBox() override;

    // Keeps at most 19 bytes (never half a character).
    void SetText(const char* value);
    const char* GetText() const { return text; }
    // A row; the scroll bar's range follows (FitScrollBar).
    void AddItem(const char* value);
    // Deletes the row; false for a bad row.
    bool DeleteItem(int row);
    void SetTextColor(uint32_t colour);
    void SetWidth(int w);
    // A picture without frames is dropped and the old one kept.
    void SetFieldImage(const char* path);
    void SetListBackground(const char* path);
    void SetActive(bool on);
    void ShowList(bool on);
    bool IsListShown() const { return list->IsShown(); }

    // Not active: 0; otherwise as the panel.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // The caption, the button, the bar, the list, then the field below them.
    int Render(WCanvas* canvas, int mode, int alpha) override;
    int Sync(bool) override { return 0; }

    std::unique_ptr<ListCtrl> list;
    std::unique_ptr<UiImageButton> drop_button;
    std::unique_ptr<ScrollBar> scroll_bar;
    std::unique_ptr<TcaAnimation> field_image;
    uint8_t active = 1;
    int frame_div = 4;
    uint32_t text_color = 0xFFFFFF;
    char text[kTextSize] = {};

private:
    void OnDropButton(int, int);
    void OnListEvent(int event, int row);
    void OnScrollBar(int line, int);
    // The bar's lines: the rows less the rows the list shows, plus one.
    void FitScrollBar();
    void Layout();
    bool FieldHasFrames() const { return field_image && field_image->frames && field_image->count > 0; }
};
