#pragma once

// What the game's windows share: the 800 x 600 screen they are laid out on and
// the pack of buttons and frames each window opens beside its own.
inline constexpr int kScreenW = 800;
inline constexpr int kScreenH = 600;
inline constexpr char kSharePack[] = "menu/share.dat";
