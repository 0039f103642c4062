// A line of the display-text table with the program's own text where the table
// has none: the built-in default of each text the player sees.
#pragma once
#include "core/TextTable.h"

// Line n, or `fallback` when the table has no text there.
inline const char* GetTextLineOr(int n, const char* fallback) {
    const char* s = GetTextLine(n);
    return *s ? s : fallback;
}
