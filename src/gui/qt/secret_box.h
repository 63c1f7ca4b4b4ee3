// SPDX-License-Identifier: GPL-3.0-or-later
// Password boxes: masked, with an eye toggle inside that reveals the text while it is on.
#pragma once

class QAbstractButton;
class QLineEdit;

namespace qirvel {

// The toggle is a checkable button named after the box plus "Reveal", standing at the box's
// right end. It takes the focus by Tab like any control, so the window's focus order has to
// name it; it is returned for that.
QAbstractButton* makeSecretBox(QLineEdit* box);

}  // namespace qirvel
