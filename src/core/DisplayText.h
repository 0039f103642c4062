// The texts a player sees that the client has built in: each is looked up in
// the keyed section of the display-text table (TextTable.h) by its built-in
// wording (the default, in Chinese), so that the data set words it in its own
// language. A data set without the line reads the built-in text.
//
// The keyed section follows the numbered lines after one empty line: each line
// "<built-in text><TAB><the data's text>". In both halves "\n", "\t", "\e"
// (ESC, the colour escapes) and "\\" stand for their characters. A text with
// printf conversions is taken only when its conversions are the built-in
// text's, in the same order; otherwise the built-in text stays.
#pragma once

// The data's text for a built-in text, or `builtin` itself when the table has
// none. No allocation: a search of the sorted section.
[[gnu::format_arg(1)]] const char* DisplayText(const char* builtin);
// How many keyed texts are loaded.
int KeyedTextCount();
// Whether two format texts take the same printf conversions in the same order.
bool SameConversions(const char* a, const char* b);
