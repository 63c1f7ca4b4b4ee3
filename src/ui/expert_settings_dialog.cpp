// The expert settings dialog: the modem's address and admin credentials.
#include "ui/expert_settings_dialog.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "base/app_context.h"
#include "platform/qt/widget_text.h"
#include "ui/form_style.h"
#include "ui/secret_box.h"
#include "ui/twips.h"

namespace qirvel {

namespace {

QLineEdit* makeField(QWidget* frame, const char* name, const std::string& value, int top) {
    auto* field = new QLineEdit(QString::fromStdString(value), frame);
    field->setObjectName(name);
    makeSingleLineBox(field);
    placeTwips(field, 1800, top, 1815, 285);
    return field;
}

}  // namespace

ExpertSettingsDialog::ExpertSettingsDialog(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      context_(context) {
    setObjectName(QStringLiteral("Form6"));
    setupWindow(this, QStringLiteral("Экспертные настройки"), 4695, 2430, Background::Grey);

    QGroupBox* frame = makeFrame(this, "Frame1", QStringLiteral("Экспертные Настройки"), false, 120, 120, 4455, 1575);
    makeLabel(frame, "Label1", QStringLiteral("Админ. Логин"), 360, 405);
    makeLabel(frame, "Label2", QStringLiteral("Админ. Пароль"), 360, 765);
    makeLabel(frame, "Label3", QStringLiteral("Хост"), 360, 1125);
    const AppState& state = context_.state;
    nnn1_ = makeField(frame, "nnn1", state.uname, 360);
    nnn2_ = makeField(frame, "nnn2", state.upasswd, 720);
    makeSecretBox(nnn2_);
    nnn3_ = makeField(frame, "nnn3", state.deviceip, 1080);

    auto* closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("Command7"));
    placeTwips(closeButton, 3360, 1800, 1215, 495);
    connect(closeButton, &QPushButton::clicked, this, &ExpertSettingsDialog::storeAndClose);
}

// Taken as typed: an expert may need an empty password or an address with a port.
void ExpertSettingsDialog::storeAndClose() {
    AppState& state = context_.state;
    state.uname = nnn1_->text().toStdString();
    state.upasswd = nnn2_->text().toStdString();
    state.deviceip = nnn3_->text().toStdString();
    accept();
}

}  // namespace qirvel
