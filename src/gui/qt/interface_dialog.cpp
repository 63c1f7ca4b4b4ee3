// SPDX-License-Identifier: GPL-3.0-or-later
// The interface dialog: is the computer on the modem's USB or Ethernet port?
#include "gui/qt/interface_dialog.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "forms/interface_dialog_form.h"
#include "gui/qt/form_controls.h"
#include "gui/qt/form_style.h"

namespace qirvel {

namespace {

namespace form = forms::interface_dialog;

}  // namespace

InterfaceDialog::InterfaceDialog(ModemPort current, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      choice_(current),
      options_(new QButtonGroup(this)) {
    setupWindow(this, form::form);
    makeLabel(this, form::question);
    QRadioButton* usb = makeOptionButton(this, form::usbOption);
    QRadioButton* ethernet = makeOptionButton(this, form::ethernetOption);
    options_->addButton(usb, form::usbOption.element);
    options_->addButton(ethernet, form::ethernetOption.element);
    QPushButton* proceed = makePushButton(this, form::proceedButton);

    const forms::Control& chosen = current == ModemPort::Ethernet ? form::ethernetOption : form::usbOption;
    options_->button(chosen.element)->setChecked(true);
    connect(options_, &QButtonGroup::idClicked, this, [this](int element) {
        choice_ = element == form::ethernetOption.element ? ModemPort::Ethernet : ModemPort::Usb;
    });
    connect(proceed, &QPushButton::clicked, this, &QDialog::close);
    setFocusOrder(this, form::form);
    fitToBoxes(this);
}

}  // namespace qirvel
