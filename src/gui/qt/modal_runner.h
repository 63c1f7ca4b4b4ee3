// SPDX-License-Identifier: GPL-3.0-or-later
// How a window runs a modal dialog; tests put their own in, so that no dialog blocks them.
#pragma once

#include <QDialog>

#include <functional>

namespace qirvel {

using ModalRunner = std::function<void(QDialog&)>;

inline void execModal(QDialog& dialog) { dialog.exec(); }

}  // namespace qirvel
