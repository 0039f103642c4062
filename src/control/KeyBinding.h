// Key bindings: the one routine that applies a binding given by the server
// (record 75) or by a window. Key numbers 1..40 are the skill window's key
// slots, 41..60 the shortcut bar's slots 0..19 and 100 the automatic key slot.
// The text is a skill or action id ("%d"), an item name, or empty.
#pragma once

// Applies one binding; makes the skill window first when it does not exist.
// Sends nothing except "key %d 0" for the other key slots of the page shown
// that held the same item name.
void SetKeyBinding(int key, const char* text);
