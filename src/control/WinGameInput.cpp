// Input of the game screen: mouse, keys and characters on the game's windows.
#include "scene/WinGame.h"

int WinGame::OnLButtonDown(WPARAM, LPARAM) { return 0; }
int WinGame::OnMouseMove(WPARAM, LPARAM) { return 0; }
int WinGame::OnRButtonDown(WPARAM, LPARAM) { return 0; }
int WinGame::OnKeyDown(int, LPARAM) { return 1; }
int WinGame::HandleLButtonUp(WPARAM, LPARAM) { return 0; }
int WinGame::HandleRButtonUp(WPARAM, LPARAM) { return 0; }
int WinGame::HandleSysKeyDown(int, LPARAM) { return 0; }
int WinGame::HandleSysChar(int, LPARAM) { return 0; }
int WinGame::HandleKeyUp(int, LPARAM) { return 0; }
int WinGame::HandleChar(int, LPARAM) { return 0; }
int WinGame::ScrollChat(int) { return 0; }
void WinGame::StepTowardScreenPoint(int, int) {}
void WinGame::ReceiveMail(uint8_t*) {}
