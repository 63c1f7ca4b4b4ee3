// SPDX-License-Identifier: GPL-3.0-or-later
// The interface dialog: is the computer on the modem's USB or Ethernet port?
#pragma once

#include <QDialog>

#include "base/app_state.h"

class QButtonGroup;

namespace qirvel {

// Starts on the current choice. There is no cancel: the option picked last stands, however
// the dialog is closed.
class InterfaceDialog : public QDialog {
    Q_OBJECT
public:
    InterfaceDialog(ModemPort current, QWidget* parent);

    ModemPort choice() const { return choice_; }

private:
    ModemPort choice_;
    QButtonGroup* options_;
};

}  // namespace qirvel
