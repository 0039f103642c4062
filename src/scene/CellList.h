// CellList: the Persons listed in one map cell (a walking cell of GameMap's
// cell_lists or a tile of its draw_lists). The list and the extra pointer do not
// own the Persons; the nodes belong to the list.
#pragma once
#include <memory>

class Person;

struct CellNode {
    Person* person = nullptr;
    std::unique_ptr<CellNode> next;
};

struct CellList {
    std::unique_ptr<CellNode> first;
    // Outside the list: the ground item lying on a walking cell.
    Person* extra = nullptr;

    // Frees every node (iteratively, so a long list cannot exhaust the stack)
    // and nulls the extra pointer.
    void Clear() {
        std::unique_ptr<CellNode> n = std::move(first);
        while (n) n = std::move(n->next);
        extra = nullptr;
    }
    ~CellList() { Clear(); }
    CellList() = default;
    CellList(const CellList&) = delete;
    CellList& operator=(const CellList&) = delete;
};
