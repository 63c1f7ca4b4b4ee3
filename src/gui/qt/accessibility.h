// SPDX-License-Identifier: GPL-3.0-or-later
// What a keyboard user and a screen reader need of our windows beyond their controls' texts:
// the order Tab goes in, and a window that says it is one.
#pragma once

#include <initializer_list>

class QWidget;

namespace qirvel {

// Makes Tab go through the window's controls of these designer names in the order given: as
// they stand on the screen, not in the order they happen to be created.
void setFocusOrder(QWidget* window, std::initializer_list<const char*> names);

// A plain widget that is a top-level window is otherwise presented to screen readers as a pane
// of no particular kind; dialogs already are dialogs.
void presentAsWindow(QWidget* window);

}  // namespace qirvel
