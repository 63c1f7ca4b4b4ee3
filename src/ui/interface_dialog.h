// The interface dialog: is the computer on the modem's USB or Ethernet port?
#pragma once

#include <QDialog>

class QButtonGroup;

namespace qirvel {

struct AppContext;

class InterfaceDialog : public QDialog {
    Q_OBJECT
public:
    InterfaceDialog(AppContext& context, QWidget* parent);

private:
    void onOptionClicked(int element);

    AppContext& context_;
    QButtonGroup* ifcfg_;
};

}  // namespace qirvel
