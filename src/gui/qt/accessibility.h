// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader needs of our windows beyond their controls' texts: a window that says
// it is one. The Tab order comes from the window descriptions (form_controls.h).
#pragma once

class QWidget;

namespace qirvel {

// A plain widget that is a top-level window is otherwise presented to screen readers as a pane
// of no particular kind; dialogs already are dialogs.
void presentAsWindow(QWidget* window);

}  // namespace qirvel
