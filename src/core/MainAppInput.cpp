// The main window's input messages: keys, characters, mouse buttons and wheel,
// routed to the front-end screens, the game screen and the focused edit control.
#include "core/MainApp.h"

int MainApp::OnSysKeyUp(WPARAM, LPARAM) { return 0; }
int MainApp::OnSysKeyDown(WPARAM, LPARAM) { return 0; }
int MainApp::OnSysChar(WPARAM, LPARAM) { return 0; }
int MainApp::OnKeyUp(WPARAM, LPARAM) { return 0; }
int MainApp::OnKeyDown(WPARAM, LPARAM) {
    suppress_char = 0;
    return 0;
}
int MainApp::OnChar(WPARAM, LPARAM) { return 0; }
int MainApp::OnMouseMove(WPARAM, LPARAM) { return 0; }
int MainApp::OnLButtonUp(WPARAM, LPARAM) {
    left_down = 0;
    return 0;
}
int MainApp::OnRButtonUp(WPARAM, LPARAM) { return 0; }
int MainApp::OnLButtonDown(WPARAM, LPARAM) {
    left_down = 1;
    return 0;
}
int MainApp::OnRButtonDown(WPARAM, LPARAM) {
    left_down = 1;
    return 0;
}
int MainApp::OnMouseWheel(WPARAM, LPARAM) { return 0; }
int MainApp::OnMButtonUp(WPARAM, LPARAM) { return 0; }
