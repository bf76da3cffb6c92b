// SPDX-License-Identifier: MIT
#pragma once

class QAction;

namespace tessary::window {

// Gives the menu item of action its tooltip as its accessible description,
// so that a screen reader also tells what a command would do or, when it is
// off, why. The menus that hold such an item get an accessibility of their
// own: a popup menu whose items are menu items named by their captions,
// with their shortcut, state and place, each pressable. Other menus keep
// the toolkit's.
void DescribeByToolTip(QAction *action);

} // namespace tessary::window
