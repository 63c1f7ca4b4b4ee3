// SPDX-License-Identifier: GPL-3.0-or-later
// The expert settings dialog: the modem's address and admin credentials.
#include "gui/qt/expert_settings_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/qt/accessibility.h"
#include "gui/qt/form_style.h"
#include "gui/qt/secret_box.h"
#include "gui/qt/twips.h"

namespace qirvel {

namespace {

QLineEdit* makeField(QWidget* frame, const char* name, const std::string& value, int top) {
    QLineEdit* field = makeTextBox(frame, name, 1800, top, 1815, 285);
    field->setText(QString::fromStdString(value));
    return field;
}

}  // namespace

ExpertSettingsDialog::ExpertSettingsDialog(const ExpertSettings& shown, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form6"));
    setupWindow(this, QStringLiteral("Экспертные настройки"), 4695, 2430, Background::Grey);

    QGroupBox* frame = makeFrame(this, "Frame1", QStringLiteral("Экспертные Настройки"), false, 120, 120, 4455, 1575);
    QLabel* userLabel = makeLabel(frame, "Label1", QStringLiteral("Админ. Логин"), 360, 405);
    QLabel* passwordLabel = makeLabel(frame, "Label2", QStringLiteral("Админ. Пароль"), 360, 765);
    QLabel* hostLabel = makeLabel(frame, "Label3", QStringLiteral("Хост"), 360, 1125);
    adminUserEdit_ = makeField(frame, "nnn1", shown.adminUser, 360);
    adminPasswordEdit_ = makeField(frame, "nnn2", shown.adminPassword, 720);
    makeSecretBox(adminPasswordEdit_);
    hostEdit_ = makeField(frame, "nnn3", shown.host, 1080);
    // Without a buddy a screen reader names every field after the frame.
    userLabel->setBuddy(adminUserEdit_);
    passwordLabel->setBuddy(adminPasswordEdit_);
    hostLabel->setBuddy(hostEdit_);

    auto* closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("Command7"));
    placeTwips(closeButton, 3360, 1800, 1215, 495);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    setFocusOrder(this, {"nnn1", "nnn2", "nnn2Reveal", "nnn3", "Command7"});
}

ExpertSettings ExpertSettingsDialog::settings() const {
    return {adminUserEdit_->text().toStdString(), adminPasswordEdit_->text().toStdString(),
            hostEdit_->text().toStdString()};
}

}  // namespace qirvel
