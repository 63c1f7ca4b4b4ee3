// The diagnostics window, opened modally from the main window's logo.
#pragma once

#include <QDialog>

namespace qirvel {

struct AppContext;

class Form4 : public QDialog {
    Q_OBJECT
public:
    Form4(AppContext& context, QWidget* parent);

private:
    AppContext& context_;
};

}  // namespace qirvel
