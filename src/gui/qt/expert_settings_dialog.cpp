// SPDX-License-Identifier: GPL-3.0-or-later
// The expert settings dialog: the modem's address and admin credentials.
#include "gui/qt/expert_settings_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "forms/expert_settings_form.h"
#include "gui/qt/form_controls.h"

namespace qirvel {

ExpertSettingsDialog::ExpertSettingsDialog(const ExpertSettings& shown, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    namespace form = forms::expert_settings;
    setupWindow(this, form::form);

    QGroupBox* frame = makeFrame(this, form::frame);
    makeLabel(frame, form::userLabel);
    makeLabel(frame, form::passwordLabel);
    makeLabel(frame, form::hostLabel);
    adminUserEdit_ = makeTextBox(frame, form::userBox);
    adminUserEdit_->setText(QString::fromStdString(shown.adminUser));
    adminPasswordEdit_ = makeTextBox(frame, form::passwordBox);
    adminPasswordEdit_->setText(QString::fromStdString(shown.adminPassword));
    hostEdit_ = makeTextBox(frame, form::hostBox);
    hostEdit_->setText(QString::fromStdString(shown.host));

    QPushButton* closeButton = makePushButton(this, form::closeButton);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    // Without a buddy a screen reader names every field after the frame.
    linkControls(this, form::form);
}

ExpertSettings ExpertSettingsDialog::settings() const {
    return {adminUserEdit_->text().toStdString(), adminPasswordEdit_->text().toStdString(),
            hostEdit_->text().toStdString()};
}

}  // namespace qirvel
