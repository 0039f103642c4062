// PrizeRingWindow: the ring of eight prize cells that the box-opening window
// (MenuArk) and the lottery window (MenuErnie) share. The server fills the
// cells, starts the spin and names the prize; a highlight runs round the ring,
// faster for four seconds and slower after, and stops on the prize once the
// result is known. Bag-slot records that arrive between the result and the stop
// are held back and applied at the stop, so the prize does not show in the bag
// before the ring lands on it.
//
// A result names only a prize's tag, never its round. The server answers each
// spin once and in order, so the first result after a spin the ring gave up
// on is that spin's, late: it is dropped, lest the next round's ring land on
// the old prize's cell.
//
// Also here: the item pictures a window owns itself (the mall's goods, the
// prize cells, the dice and loot windows' item), loaded from the item pack.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcaAnimation.h"

class MenuButton;
class MenuWindow;
class TcbImage;
class WCanvas;

// Loads "item/bag/%04d.tcb" of the icon number from the pack "item.dat" into
// `image` (numbers of five digits keep them), or "item/bag/01.tcb" when that
// picture is missing or empty.
void LoadOwnItemIcon(TcbImage& image, int icon);

// Gives the window the size of its background picture (when it loaded) and
// centres it on the 800 x 600 screen (also its home when it has none yet).
void SizeAndCentre(MenuWindow& window, const TcbImage& back);

class PrizeRingWindow : public GameWindow {
public:
    static constexpr int kCells = 8;
    static constexpr int kNameSize = 20;  // 19 bytes of the record and the terminator
    static constexpr int kDescSize = 500;
    static constexpr int kCellSize = 32;
    static constexpr int kHeldRecords = 10;
    static constexpr size_t kHeldRecordSize = 500;
    static constexpr int kNoWinner = 9;  // the result named no cell
    static constexpr int kFirstInterval = 280;
    static constexpr uint32_t kFastPhaseMs = 4000;
    // How long a spin waits for the server's result before the ring gives up:
    // a notice says so and the window closes.
    static constexpr uint32_t kResultLimitMs = 15000;
    static constexpr const char* kNoResultText = "The server named no prize in time: the ring has stopped and closed.";
    struct Point {
        int x, y;
    };
    // Top-left corners of cells 1..8, clockwise from the top left.
    static constexpr Point kRingPos[kCells] = {{20, 21},   {62, 21},  {104, 21}, {104, 63},
                                               {104, 105}, {62, 105}, {20, 105}, {20, 63}};

    struct Cell {
        std::unique_ptr<TcbImage> icon;
        uint8_t tag = 0;  // the server's mark of the prize; 0 = free
        int32_t item_id = 0;
        int16_t icon_number = 0;
        int16_t value = 0;          // kept, not read
        uint8_t bytes[4] = {};      // the second is the quality
        char name[kNameSize] = {};  // display form
        char desc[kDescSize] = {};  // empty, "X<seconds>" while asked, or the text
        uint8_t Quality() const { return bytes[1]; }
        bool ShowsIcon() const;
    };

    // `askFormat` is the description request, with "%x" for the item id and
    // "%c%c" for CR LF.
    PrizeRingWindow(int x, int y, int w, int h, const char* askFormat);
    ~PrizeRingWindow() override;

    // The record operations; `p` starts at the subtype byte.
    // A prize into a free cell: the search starts at a random cell and goes
    // round the ring; with all eight taken the start cell is replaced.
    void AddPrize(RecordView p);
    // The description of the first cell that holds the item id.
    void SetPrizeDesc(RecordView p);
    void StartSpin();
    // A result; the late one of a given-up spin is dropped.
    void SetResult(uint8_t tag);
    // A new play: nothing held, no late result to wait for.
    int Open(int arg) override;

    // A whole bag-slot record (from its byte 0) kept until the spin stops.
    void DeferItemMessage(RecordView record);
    // Hands every kept record to the bag in arrival order and stops holding.
    void ReplayDeferred();
    bool HasItemDesc(int cell) const;         // cells 1..8
    const char* GetItemDesc(int cell) const;  // null outside 1..8
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    // One frame of the spin at the clock value `now`; a spin still without its
    // result kResultLimitMs after its start gives up (GiveUpSpin).
    void StepSpin(uint32_t now);
    // The spin stops unfinished: the notice kNoResultText shows and the
    // window closes.
    void GiveUpSpin();
    // The stop: the highlight rests on the prize (if any), play is disabled and
    // the held records go to the bag.
    void EndSpin();
    // The ring holds a prize in any of its cells (prizes land in random cells,
    // so a ring of fewer than eight may leave the first one free).
    bool HoldsPrize() const;

    uint8_t spinning = 0;
    uint8_t result = 0;
    uint8_t spin_finished = 0;  // the highlight has stopped on the prize
    uint8_t hold = 0;           // bag-slot records wait for the stop
    // A spin was given up without any result: the next result is its, late.
    // (A spin that dropped such a result and then gives up owes none: when
    // a given-up spin's result never comes, only the next round is lost.)
    uint8_t result_owed = 0;
    uint8_t late_result_heard = 0;  // this spin dropped a late result
    int current = 0;                // 0..7
    int winning = 0;                // 1..8, or kNoWinner
    int interval = kFirstInterval;
    uint32_t last_change = 0;
    uint32_t spin_start = 0;
    int highlight_counter = 0;
    Cell cells[kCells];
    std::vector<std::vector<uint8_t>> held;
    std::function<int()> random;  // rand() unless a test sets it
    std::unique_ptr<MenuButton> play_button;
    // At the window's top right; it closes the window as the right button does.
    std::unique_ptr<MenuButton> close_button;
    TcaAnimation sel;

protected:
    // Frees every cell (tag 0, icon released, description emptied).
    void ClearCells();
    // Empties the held records; records still held go to the bag first.
    void DropHeld();
    // The play button, the spin's highlight and the cells at the window origin
    // (ox, oy); the caller draws its background after.
    void DrawRing(WCanvas* canvas, int ox, int oy);
    // The ring's mouse move (the pointer relative to the window).
    int RingMouseMove(int rx, int ry, WPARAM wParam, LPARAM lParam);
    // A left press: the play button, else the window is grabbed.
    int RingLButtonDown(int rx, int ry, WPARAM wParam, LPARAM lParam);
    void OnShownChanged() override;
    // Puts the close button at the top right of the window's present size.
    void PlaceCloseButton();

private:
    void Advance();
    const char* ask_format_;
};
