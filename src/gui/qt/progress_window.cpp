// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window and the host that creates it afresh for each provisioning run.
#include "gui/qt/progress_window.h"

#include <QLabel>

#include "forms/progress_form.h"
#include "adapters/qt/widget_text.h"
#include "gui/qt/accessibility.h"
#include "gui/qt/form_controls.h"
#include "gui/qt/form_style.h"

namespace qirvel {

ProgressWindow::ProgressWindow(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
    namespace form = forms::progress;
    // Before the window's name is set: setting it makes the screen reader's view of the window,
    // which is made once.
    presentAsWindow(this);
    setupWindow(this, form::form);
    makeLine(this, form::outline);
    makePictureBox(this, form::clock);
    makeLabel(this, form::waitLabel);
    status_ = makeLabel(this, form::statusLabel);
    fitToBoxes(this);
    centreOnScreen(this);
}

// The port-forwarding status spans lines joined by CR LF, which a label would not break at.
void ProgressWindow::setStatus(const std::string& text) {
    status_->setText(widgetText(text));
    fitToBox(status_);
}

// Runs never nest: the operation guard lets one run at a time.
ProgressView& ProgressWindowHost::open(bool visible) {
    delete form_.data();
    form_ = new ProgressWindow(owner_);
    if (visible) form_->show();
    return *form_;
}

void ProgressWindowHost::close() { delete form_.data(); }

}  // namespace qirvel
