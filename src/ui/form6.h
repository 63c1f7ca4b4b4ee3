// The expert settings dialog: the modem's address and admin credentials.
#pragma once

#include <QDialog>

class QLineEdit;

namespace qirvel {

struct AppContext;

class Form6 : public QDialog {
    Q_OBJECT
public:
    Form6(AppContext& context, QWidget* parent);

private:
    void storeAndClose();

    AppContext& context_;
    QLineEdit* nnn1_;
    QLineEdit* nnn2_;
    QLineEdit* nnn3_;
};

}  // namespace qirvel
