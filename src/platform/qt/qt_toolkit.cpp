// The toolkit operations over Qt.
#include "platform/qt/qt_toolkit.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include <cstdio>
#include <unistd.h>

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
    return title.empty() ? QApplication::applicationName() : QString::fromStdString(title);
}

}  // namespace

MsgAnswer QtToolkit::messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                MsgButtons buttons) {
    QMessageBox box(qtIcon(icon), windowTitle(title), QString::fromStdString(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName("qirvelMessageBox");
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int pressed = box.exec();
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    return pressed == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

std::string QtToolkit::inputBox(const std::string& prompt, const std::string& title,
                                const std::string& preset) {
    bool accepted = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), windowTitle(title),
                                               QString::fromStdString(prompt), QLineEdit::Normal,
                                               QString::fromStdString(preset), &accepted);
    return accepted ? text.toStdString() : std::string();
}

void QtToolkit::processEvents() { QApplication::processEvents(); }

void QtToolkit::endProgram() {
    std::fflush(nullptr);
    ::_exit(0);
}

}  // namespace qirvel
