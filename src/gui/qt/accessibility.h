// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader needs of our windows beyond their controls' texts: a window that says
// it is one, and buttons that say when they are unavailable. The Tab order comes from the
// window descriptions (form_controls.h).
#pragma once

class QWidget;

namespace qirvel {

// A plain widget that is a top-level window is otherwise presented to screen readers as a pane
// of no particular kind; dialogs already are dialogs.
void presentAsWindow(QWidget* window);

// Lets the picture buttons tell a screen reader that they are unavailable while they hold the
// focus for a running operation. Once a run, before the first one is asked about.
void presentToScreenReaders();

}  // namespace qirvel
