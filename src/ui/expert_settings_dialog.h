// The expert settings dialog: the modem's address and admin credentials.
#pragma once

#include <QDialog>

class QLineEdit;

namespace qirvel {

struct AppContext;

class ExpertSettingsDialog : public QDialog {
    Q_OBJECT
public:
    ExpertSettingsDialog(AppContext& context, QWidget* parent);

private:
    void storeAndClose();

    AppContext& context_;
    QLineEdit* nnn1_;
    QLineEdit* nnn2_;
    QLineEdit* nnn3_;
};

}  // namespace qirvel
