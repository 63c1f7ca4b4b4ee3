// SPDX-License-Identifier: GPL-3.0-or-later
// The interface dialog: is the computer on the modem's USB or Ethernet port?
#pragma once

#include "base/views.h"
#include "gui/win32/form_window.h"

namespace qirvel {

// Starts on the current choice. There is no cancel: the option picked last stands, however
// the dialog is closed.
class InterfaceDialog : public FormWindow {
public:
    InterfaceDialog(ModemPort current, HWND owner);
    ModemPort choice() const;

protected:
    void command(const forms::Control& control, int notification) override;
    void enterPressed() override { close(); }
    void escapePressed() override { close(); }
};

// Asks over the window that owns the boxes of the operation running (see BoxOwner).
class Win32InterfaceChooser : public InterfaceChooser {
public:
    ModemPort chooseInterface(ModemPort current) override;
};

}  // namespace qirvel
