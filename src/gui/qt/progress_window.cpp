// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window and the host that creates it afresh for each provisioning run.
#include "gui/qt/progress_window.h"

#include <QFrame>
#include <QLabel>

#include "adapters/qt/widget_text.h"
#include "gui/qt/accessibility.h"
#include "gui/qt/form_style.h"
#include "gui/qt/picture_button.h"
#include "gui/qt/twips.h"

namespace qirvel {

namespace {

constexpr double kWaitPoints = 12.0;
constexpr double kStatusPoints = 18.0;

// The design's face first; the window's list of look-alikes stands behind it.
QFont designFont(QFont font, double points, bool bold) {
    QStringList families = font.families();
    families.prepend(QStringLiteral("MS Sans Serif"));
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel* makeCentredLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, int left, int top,
                         int width, int height) {
    QLabel* label = makeLabel(parent, name, text, left, top, width, height);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    return label;
}

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form2"));
    setupWindow(this, QString(), 4710, 1890, Background::Grey);

    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape->setLineWidth(1);
    placeTwips(shape, 120, 120, 4455, 1695);

    placeTwips(new PictureBox("Picture1", QStringLiteral(":/icons/clock.svg"), this), 240, 720, 480, 480);

    makeCentredLabel(this, "Label1", QStringLiteral("Подождите, идет настройка оборудования ..."),
                     designFont(font(), kWaitPoints, false), 840, 240, 3645, 660);
    status_ = makeCentredLabel(this, "spvc", QStringLiteral("....."), designFont(font(), kStatusPoints, true), 840,
                               1080, 3645, 495);
    // The window has no title: it is named by what it says.
    presentAsWindow(this);
    setAccessibleName(QStringLiteral("Подождите, идет настройка оборудования ..."));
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
