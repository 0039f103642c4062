// LabelIndex: one frame's placed labels found without a walk over all of them,
// by the columns of the view they span and by owner, so that placing and
// looking up a crowd's names costs about the same per actor however many
// there are. It holds positions into the frame's list of boxes, which stays
// the list the painters read, and beside them, by column, copies of the
// boxes' corners for placing.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct LabelBox;

class LabelIndex {
public:
    // Forgets every box; keeps the room for the next frame.
    void Clear();
    // Indexes boxes[index], the last one added to the list.
    void Add(const std::vector<LabelBox>& boxes, int index);
    // Indexes the list anew (after a box was taken out, or the list was
    // changed behind the index's back).
    void Rebuild(const std::vector<LabelBox>& boxes);
    // How many boxes of the list are indexed.
    size_t Count() const { return count_; }
    // Where the owner's box is in the list, or -1.
    int Find(const std::vector<LabelBox>& boxes, const void* owner) const;
    // How far `box` must go up, from where it is, to meet none of the listed
    // boxes: the least lift that leaves it clear of them all.
    int LiftClear(const LabelBox& box);

private:
    // Columns of 64 pixels from x = -512 to 1536; a box past either end is
    // filed in the end column, which stays right, only slower.
    static constexpr int kColumnWidth = 64;
    static constexpr int kColumns = 32;
    static constexpr int kFirstX = -512;
    static int Column(int x);
    void AddOwner(const std::vector<LabelBox>& boxes, int index);
    void PutOwner(const std::vector<LabelBox>& boxes, int index);

    // Each column's boxes as the placing reads them, side by side, with the
    // first column a box lies in (where a box of several columns counts).
    struct Entry {
        int left, top, right, bottom, first;
    };
    std::array<std::vector<Entry>, kColumns> columns_;
    // Open addressing by owner: list position + 1, 0 for an empty slot.
    std::vector<int> owners_;
    // The bands a box must not end in, reused from one placement to the next.
    struct Band {
        int lo, hi;
    };
    std::vector<Band> bands_;
    size_t count_ = 0;
};
