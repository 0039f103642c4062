// CellList: the Persons listed in one map cell (a walking cell of GameMap's
// cell_lists or a tile of its draw_lists). The list and the extra pointer do not
// own the Persons; the nodes belong to the map's node store (GameMap), which
// takes them back when a Person leaves the cell or the lists are cleared.
//
// Both are plain values that start as zero bytes, so the map's two layers of
// 350,700 lists each can be taken as zero pages that cost nothing until a
// Person is listed in them.
#pragma once

class Person;
struct CellNode;

// A link to a node of the list (null at its end).
struct CellLink {
    CellNode* node;
    CellNode* get() const { return node; }
    explicit operator bool() const { return node != nullptr; }
};

struct CellNode {
    Person* person;
    CellLink next;
};

struct CellList {
    CellLink first;
    // Outside the list: the ground item lying on a walking cell.
    Person* extra;
};
