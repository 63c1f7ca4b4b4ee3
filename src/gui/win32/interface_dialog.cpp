// SPDX-License-Identifier: GPL-3.0-or-later
// The interface dialog: is the computer on the modem's USB or Ethernet port?
#include "gui/win32/interface_dialog.h"

#include "forms/interface_dialog_form.h"
#include "gui/win32/win32_toolkit.h"

namespace qirvel {

namespace form = forms::interface_dialog;

InterfaceDialog::InterfaceDialog(ModemPort current, HWND owner) : FormWindow(form::form, owner, WindowFrame::Dialog) {
    setChecked(current == ModemPort::Ethernet ? form::ethernetOption : form::usbOption, true);
}

ModemPort InterfaceDialog::choice() const { return checked(form::ethernetOption) ? ModemPort::Ethernet : ModemPort::Usb; }

void InterfaceDialog::command(const forms::Control& control, int notification) {
    if (&control == &form::proceedButton && notification == BN_CLICKED) close();
}

ModemPort Win32InterfaceChooser::chooseInterface(ModemPort current) {
    InterfaceDialog dialog(current, BoxOwner::current());
    dialog.runModal();
    return dialog.choice();
}

}  // namespace qirvel
