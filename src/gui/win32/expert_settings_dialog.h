// SPDX-License-Identifier: GPL-3.0-or-later
// The expert settings dialog: the modem's address and admin credentials.
#pragma once

#include "gui/win32/form_window.h"
#include "modem/modem_choice.h"

namespace qirvel {

// Close keeps what was typed; the close box and Escape keep nothing.
class ExpertSettingsDialog : public FormWindow {
public:
    ExpertSettingsDialog(const ExpertSettings& shown, HWND owner);

    ExpertSettings settings() const;
    bool accepted() const { return accepted_; }

protected:
    void command(const forms::Control& control, int notification) override;
    void enterPressed() override;
    void escapePressed() override { close(); }

private:
    bool accepted_ = false;
};

}  // namespace qirvel
