// The sample's menu bar: ファイル(F), 画面(S) and 設定(C), with the command ids its
// items send.
#pragma once

#include <framework/system.h>

namespace kivo::sample {

// The commands of the menu bar's items; only these four do anything.
inline constexpr int kCommandExit = 1004;
inline constexpr int kCommandFullScreen = 1011;
inline constexpr int kCommandAbout = 1021;
inline constexpr int kCommandFrameRate = 1023;

// Builds the whole menu bar from its item tables with the application's BuildMenu.
HMENU BuildMenuBar(CSystem& application);

} // namespace kivo::sample
