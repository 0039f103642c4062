// ShowHelpTopic: what every window's help button does - make the help window
// on first need, open the topic file under its title and show the window.
#pragma once

// `file` is the topic file as the windows name it ("help\\0018.dat"); `title`
// is the page title shown above it (UTF-8).
void ShowHelpTopic(const char* file, const char* title);
