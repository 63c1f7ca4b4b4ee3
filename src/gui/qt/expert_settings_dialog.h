// SPDX-License-Identifier: GPL-3.0-or-later
// The expert settings dialog: the modem's address and admin credentials.
#pragma once

#include <QDialog>

#include "modem/modem_choice.h"

class QLineEdit;

namespace qirvel {

// "Закрыть" accepts the dialog; its title bar's close button rejects it. The caller stores
// the fields only when accepted.
class ExpertSettingsDialog : public QDialog {
    Q_OBJECT
public:
    ExpertSettingsDialog(const ExpertSettings& shown, QWidget* parent);

    // The three fields as typed.
    ExpertSettings settings() const;

private:
    QLineEdit* adminUserEdit_;
    QLineEdit* adminPasswordEdit_;
    QLineEdit* hostEdit_;
};

}  // namespace qirvel
