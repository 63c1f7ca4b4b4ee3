// The interface dialog: is the computer on the modem's USB or Ethernet port?
#include "ui/interface_dialog.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "base/app_context.h"
#include "ui/form_style.h"
#include "ui/twips.h"

namespace qirvel {

namespace {

// Both options share the control name; the element number tells them apart.
QRadioButton* makeOption(QWidget* parent, int element, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QStringLiteral("ifcfg"));
    option->setProperty("element", element);
    return option;
}

}  // namespace

InterfaceDialog::InterfaceDialog(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      context_(context),
      ifcfg_(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("Form5"));
    setupWindow(this, QStringLiteral("Выбор интерфейса"), 4110, 1980, Background::System);

    QLabel* question = makeLabel(this, "Label1", QStringLiteral("Как производится подключение компьютера к модему?"),
                                 120, 120, 3855, 495);
    question->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    QRadioButton* usb = makeOption(this, 0, QStringLiteral("USB"));
    usb->setLayoutDirection(Qt::RightToLeft);  // the caption stands left of the button
    placeTwips(usb, 1080, 840, 735, 255);
    QRadioButton* ethernet = makeOption(this, 1, QStringLiteral("Ethernet"));
    placeTwips(ethernet, 2280, 840, 1335, 255);
    ifcfg_->addButton(usb, 0);
    ifcfg_->addButton(ethernet, 1);

    auto* proceed = new QPushButton(QStringLiteral("Продолжить"), this);
    proceed->setObjectName(QStringLiteral("Command1"));
    proceed->setDefault(true);
    placeTwips(proceed, 1440, 1440, 1215, 375);

    if (QAbstractButton* current = ifcfg_->button(context_.state.ifcfg)) current->setChecked(true);
    connect(ifcfg_, &QButtonGroup::idClicked, this, &InterfaceDialog::onOptionClicked);
    connect(proceed, &QPushButton::clicked, this, &QDialog::close);
    fitToBoxes(this);
}

// There is no cancel: a click is the choice.
void InterfaceDialog::onOptionClicked(int element) { context_.state.ifcfg = static_cast<int16_t>(element); }

}  // namespace qirvel
