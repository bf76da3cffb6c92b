// SPDX-License-Identifier: MIT
#pragma once

namespace tessary::window {

// Gives every combo box of the program an accessibility that names it by its
// accessible name, or else by the label it is the buddy of, and tells its
// current text as its value: a screen reader then says what the box is for
// and what it holds, where the default names a box by its value alone.
// Installed once; later calls do nothing.
void InstallComboBoxAccessibility();

} // namespace tessary::window
