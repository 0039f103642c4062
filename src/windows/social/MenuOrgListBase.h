// MenuOrgListBase: the frame of the two read-only organisation list windows:
// a close button, a scroll bar of pages of 8 rows, the background; the rows
// and their columns belong to the subclass.
#pragma once
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"
#include "windows/social/MenuOrgShared.h"

class MenuButton;
class ScrollBar;
class WCanvas;

class MenuOrgListBase : public GameWindow {
public:
    static constexpr int kPageRows = 8;

    ~MenuOrgListBase() override;

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;

    // A list-start record: shows the window when hidden and empties the rows.
    void StartList();
    virtual int RowCount() const = 0;

    std::unique_ptr<MenuButton> close;
    std::unique_ptr<ScrollBar> bar;
    TcbImage back;
    int first_row = 0;

protected:
    MenuOrgListBase(int x, int y, int w, int h, const char* background);
    // After a row was added: the scroll bar follows the row count.
    void RowAdded();
    virtual void ClearRows() = 0;
    virtual void DrawHeadings(WCanvas* canvas) = 0;
    virtual void DrawRow(WCanvas* canvas, int index, int y) = 0;

private:
    orgwin::ButtonList buttons_;
};
