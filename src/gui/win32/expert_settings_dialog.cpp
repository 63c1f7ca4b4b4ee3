// SPDX-License-Identifier: GPL-3.0-or-later
// The expert settings dialog: the modem's address and admin credentials.
#include "gui/win32/expert_settings_dialog.h"

#include "forms/expert_settings_form.h"

namespace qirvel {

namespace form = forms::expert_settings;

ExpertSettingsDialog::ExpertSettingsDialog(const ExpertSettings& shown, HWND owner)
    : FormWindow(form::form, owner, WindowFrame::Dialog) {
    setText(form::userBox, shown.adminUser);
    setText(form::passwordBox, shown.adminPassword);
    setText(form::hostBox, shown.host);
}

ExpertSettings ExpertSettingsDialog::settings() const {
    return {text(form::userBox), text(form::passwordBox), text(form::hostBox)};
}

void ExpertSettingsDialog::command(const forms::Control& control, int notification) {
    if (&control == &form::closeButton && notification == BN_CLICKED) enterPressed();
}

void ExpertSettingsDialog::enterPressed() {
    accepted_ = true;
    close();
}

}  // namespace qirvel
