// The diagnostics window, opened modally from the main window's logo.
#include "ui/form4.h"

#include "app/app_context.h"
#include "ui/form_style.h"

namespace qirvel {

Form4::Form4(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      context_(context) {
    setObjectName(QStringLiteral("Form4"));
    setupWindow(this, QStringLiteral("Диагностика проблем"), 6000, 5280, Background::Grey);
    centreOnScreen(this);
}

}  // namespace qirvel
