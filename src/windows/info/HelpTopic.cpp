#include "windows/info/HelpTopic.h"

void ShowHelpTopic(const char* file, const char* title) {
    (void)file;
    (void)title;
    // TODO(help): make MenuHelp in its slot, open the topic and show it.
}
