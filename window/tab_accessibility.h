// SPDX-License-Identifier: MIT
#pragma once

namespace tessary::window {

// Gives every tab bar of the program an accessibility of its own: a page tab
// list whose tabs are page tabs named by their captions, the current tab
// with the "selected" state and the others without it, each pressable. A
// screen reader can then tell which page or list is shown; a change of the
// current tab is announced as a change of state of both tabs. Installed once;
// later calls do nothing. Tab bars queried before the first call keep the
// accessibility they had.
void InstallTabBarAccessibility();

} // namespace tessary::window
