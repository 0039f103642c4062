// Hot-key slots of the skill window.
#pragma once

// Binds key slot 1..40 to a skill ("%d" id) or an item (its name).
void SetKeyBinding(int key, const char* text);
