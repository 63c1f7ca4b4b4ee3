// SPDX-License-Identifier: GPL-3.0-or-later
// Qt controls made from the window descriptions.
#include "gui/qt/form_controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <vector>

#include "gui/qt/accessibility.h"
#include "gui/qt/form_style.h"
#include "gui/qt/picture_button.h"
#include "gui/qt/twips.h"

namespace qirvel {

namespace {

QString iconPath(std::string_view icon) { return QStringLiteral(":/icons/%1.svg").arg(designText(icon)); }

Qt::Alignment qtAlignment(forms::Alignment alignment) {
    switch (alignment) {
        case forms::Alignment::Centre: return Qt::AlignCenter;
        case forms::Alignment::CentreTop: return Qt::AlignHCenter | Qt::AlignTop;
        case forms::Alignment::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

}  // namespace

void setupWindow(QWidget* window, const forms::Form& form) {
    window->setObjectName(designText(form.designName));
    setupWindow(window, designText(form.title), form.width, form.height,
                form.background == forms::Background::Grey ? Background::Grey : Background::System);
}

void describe(QWidget* widget, const forms::Control& control) {
    widget->setObjectName(designText(control.designName));
    if (control.element >= 0) widget->setProperty("element", control.element);
    if (!control.tooltip.empty()) widget->setToolTip(designText(control.tooltip));
    if (!control.accessibleName.empty()) widget->setAccessibleName(designText(control.accessibleName));
    if (!control.accessibleDescription.empty())
        widget->setAccessibleDescription(designText(control.accessibleDescription));
    if (control.font == forms::FontStyle::Bold975) setBold975(widget);
    if (control.colour) setTextColour(widget, QColor(control.colour->red, control.colour->green, control.colour->blue));
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setAlignment(qtAlignment(control.alignment));
    const forms::TwipRect& rect = control.rect;
    if (rect.width > 0) placeTwips(widget, rect.left, rect.top, rect.width, rect.height);
    else placeTwips(widget, rect.left, rect.top);
    if (!control.enabled) widget->setEnabled(false);
    if (!control.visible) widget->hide();
}

QGroupBox* makeFrame(QWidget* parent, const forms::Control& control) {
    const forms::TwipRect& rect = control.rect;
    QGroupBox* frame = makeFrame(parent, control.designName.data(), designText(control.caption),
                                 control.font == forms::FontStyle::Bold975, rect.left, rect.top, rect.width, rect.height);
    forms::Control rest = control;
    rest.font = forms::FontStyle::Base;  // the caption's font is the frame's own, not its contents'
    describe(frame, rest);
    return frame;
}

QLineEdit* makeTextBox(QWidget* parent, const forms::Control& control) {
    const forms::TwipRect& rect = control.rect;
    QLineEdit* box = makeTextBox(parent, control.designName.data(), rect.left, rect.top, rect.width, rect.height,
                                 control.maxLength);
    describe(box, control);
    return box;
}

QLabel* makeLabel(QWidget* parent, const forms::Control& control) {
    const forms::TwipRect& rect = control.rect;
    QLabel* label = rect.width > 0 ? makeLabel(parent, control.designName.data(), designText(control.caption),
                                               rect.left, rect.top, rect.width, rect.height)
                                   : makeLabel(parent, control.designName.data(), designText(control.caption),
                                               rect.left, rect.top);
    describe(label, control);
    return label;
}

PictureButton* makePictureButton(QWidget* parent, const forms::Control& control) {
    auto* button =
        new PictureButton(control.designName.data(), iconPath(control.icon), designText(control.caption), parent);
    if (control.kind == forms::ControlKind::PictureToggle) button->setCheckable(true);
    describe(button, control);
    return button;
}

void setFocusOrder(QWidget* window, const forms::Form& form) {
    std::vector<const forms::Control*> order;
    for (const forms::Control* control : form.controls)
        if (control->tabIndex >= 0) order.push_back(control);
    std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->tabIndex < b->tabIndex; });
    QWidget* previous = nullptr;
    const auto append = [&previous](QWidget* next) {
        if (previous) QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (const forms::Control* control : order) {
        QWidget* next = controlOf(window, *control);
        Q_ASSERT_X(next, "setFocusOrder", control->designName.data());
        if (!next) continue;
        append(next);
        if (control->kind == forms::ControlKind::PasswordBox)
            if (QWidget* reveal = window->findChild<QWidget*>(designText(control->designName) + QStringLiteral("Reveal")))
                append(reveal);
    }
}

}  // namespace qirvel
