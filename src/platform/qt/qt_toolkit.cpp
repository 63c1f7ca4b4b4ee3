// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit operations over Qt.
#include "platform/qt/qt_toolkit.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

#include <unistd.h>
#include <cstdio>
#include <vector>

#include "platform/qt/widget_text.h"

namespace qirvel {

namespace {

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Error: return QMessageBox::Critical;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QString windowTitle(const std::string& title) {
    return title.empty() ? QApplication::applicationName() : widgetText(title);
}

std::vector<QPointer<QWidget>>& owners() {
    static std::vector<QPointer<QWidget>> stack;
    return stack;
}

}  // namespace

BoxOwner::BoxOwner(QWidget* window) { owners().emplace_back(window); }

BoxOwner::~BoxOwner() { owners().pop_back(); }

QWidget* BoxOwner::current() {
    const auto& stack = owners();
    for (auto owner = stack.rbegin(); owner != stack.rend(); ++owner)
        if (*owner) return owner->data();
    return nullptr;
}

// The text may carry what a modem page said (a model name): it is shown as plain text.
MsgAnswer QtToolkit::messageBox(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) {
    QMessageBox box(qtIcon(icon), windowTitle(title), widgetText(text), QMessageBox::NoButton, BoxOwner::current());
    box.setObjectName("qirvelMessageBox");
    box.setTextFormat(Qt::PlainText);
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
    }
    const int pressed = box.exec();
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    return pressed == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

std::string QtToolkit::inputBox(const std::string& prompt, const std::string& title, const std::string& preset) {
    QInputDialog dialog(BoxOwner::current());
    dialog.setObjectName("qirvelInputBox");
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(windowTitle(title));
    dialog.setLabelText(widgetText(prompt));
    dialog.setTextValue(widgetText(preset));
    dialog.setOkButtonText(QStringLiteral("ОК"));
    dialog.setCancelButtonText(QStringLiteral("Отмена"));
    for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    if (auto* answer = dialog.findChild<QLineEdit*>()) makeSingleLineBox(answer);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue().toStdString() : std::string();
}

// Paths are UTF-8 both ways, as the rest of the program opens them.
std::string QtToolkit::saveFileDialog(const std::string& title, const std::string& suggestedPath,
                                      const std::string& filter) {
    return QFileDialog::getSaveFileName(BoxOwner::current(), windowTitle(title), QString::fromStdString(suggestedPath),
                                        QString::fromStdString(filter))
        .toStdString();
}

void QtToolkit::processEvents() { QApplication::processEvents(); }

void QtToolkit::endProgram() {
    std::fflush(nullptr);
    ::_exit(0);
}

// Every text of the program is Russian, so Qt's are too, whatever the system's language.
bool installToolkitTranslation(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace qirvel
