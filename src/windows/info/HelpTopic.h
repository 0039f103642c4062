// ShowHelpTopic: what every window's help button does - make the help window
// on first need, open the topic file under its title and show the window.
#pragma once

// `file` is the topic file as the windows name it ("help\\0018.dat"); `title`
// is the page title shown above it (UTF-8).
void ShowHelpTopic(const char* file, const char* title);
// The main bar's help button and Alt+H: make the help window on first need and
// show or hide it on the page it last showed.
void ToggleHelpWindow();
// The NPC dialogue's help links: the topic of the hyperlink `name` (the
// not-found page when there is none), shown.
void ShowHelpHyperlink(const char* name);
