// The right button on the game screen and the popup command menus it opens
// (WinGame::RightButtonDown, the menu builders and WinGame::OnPopupCommand in
// PopupMenus.cpp). Every menu item carries one of the command numbers below;
// choosing it runs WinGame::OnPopupCommand with that number.
#pragma once

namespace popup_cmd {

// The attack-mode menu of the main bar: "set !attack 0" .. "set !attack 3".
constexpr int kAttackModeFirst = 59;
constexpr int kAttackModeLast = 62;

// The skill whose automatic slot walks instead of aiming at the locked target.
constexpr int kAutoWalkSkill = 2216;

}  // namespace popup_cmd
