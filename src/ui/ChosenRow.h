// ChosenRow: a list's chosen row index follows its entry when the list inserts
// or removes an entry before it, so an action on the chosen row never lands on
// the entry that moved into its place.
#pragma once

// The chosen row after an entry was inserted at `at` into a list holding at most
// `capacity` entries (a full list drops its last): -1 when the chosen entry fell off.
constexpr int ChosenAfterInsert(int chosen, int at, int capacity) {
    if (chosen < 0 || at < 0 || at > chosen) return chosen;
    return chosen + 1 < capacity ? chosen + 1 : -1;
}

// The chosen row after the entry at `at` was removed and the later ones moved up:
// -1 when the chosen entry itself left.
constexpr int ChosenAfterRemove(int chosen, int at) {
    if (chosen < 0 || at < 0 || at > chosen) return chosen;
    return at == chosen ? -1 : chosen - 1;
}

// Sets the chosen row to `row` (one of the above); true when a chosen entry is
// now gone, so the menus and buttons acting on it close with it.
constexpr bool MoveChosen(int& chosen, int row) {
    const bool had = chosen >= 0;
    chosen = row;
    return had && row < 0;
}
