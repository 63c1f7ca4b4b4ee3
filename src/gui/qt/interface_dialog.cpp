// SPDX-License-Identifier: GPL-3.0-or-later
// The interface dialog: is the computer on the modem's USB or Ethernet port?
#include "gui/qt/interface_dialog.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "gui/qt/form_style.h"
#include "gui/qt/twips.h"

namespace qirvel {

namespace {

constexpr int kUsbElement = 0;
constexpr int kEthernetElement = 1;

// Both options share the control name; the element number tells them apart.
QRadioButton* makeOption(QWidget* parent, int element, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QStringLiteral("ifcfg"));
    option->setProperty("element", element);
    return option;
}

}  // namespace

InterfaceDialog::InterfaceDialog(ModemPort current, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      choice_(current),
      options_(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("Form5"));
    setupWindow(this, QStringLiteral("Выбор интерфейса"), 4110, 1980, Background::System);

    QLabel* question = makeLabel(this, "Label1", QStringLiteral("Как производится подключение компьютера к модему?"),
                                 120, 120, 3855, 495);
    question->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    QRadioButton* usb = makeOption(this, kUsbElement, QStringLiteral("USB"));
    usb->setLayoutDirection(Qt::RightToLeft);  // the caption stands left of the button
    placeTwips(usb, 1080, 840, 735, 255);
    QRadioButton* ethernet = makeOption(this, kEthernetElement, QStringLiteral("Ethernet"));
    placeTwips(ethernet, 2280, 840, 1335, 255);
    options_->addButton(usb, kUsbElement);
    options_->addButton(ethernet, kEthernetElement);

    auto* proceed = new QPushButton(QStringLiteral("Продолжить"), this);
    proceed->setObjectName(QStringLiteral("Command1"));
    proceed->setDefault(true);
    placeTwips(proceed, 1440, 1440, 1215, 375);

    options_->button(current == ModemPort::Ethernet ? kEthernetElement : kUsbElement)->setChecked(true);
    connect(options_, &QButtonGroup::idClicked, this,
            [this](int element) { choice_ = element == kEthernetElement ? ModemPort::Ethernet : ModemPort::Usb; });
    connect(proceed, &QPushButton::clicked, this, &QDialog::close);
    QWidget::setTabOrder(usb, ethernet);
    QWidget::setTabOrder(ethernet, proceed);
    fitToBoxes(this);
}

}  // namespace qirvel
