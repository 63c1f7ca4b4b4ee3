// SPDX-License-Identifier: GPL-3.0-or-later
// Qt controls made from the window descriptions.
#include "gui/qt/form_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "gui/qt/accessibility.h"
#include "gui/qt/form_style.h"
#include "gui/qt/picture_button.h"
#include "gui/qt/secret_box.h"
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

// The design's face first; the window's list of look-alikes stands behind it.
QFont sansFont(QFont font, double points, bool bold) {
    QStringList families = font.families();
    families.prepend(QStringLiteral("MS Sans Serif"));
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void setFont(QWidget* widget, forms::FontStyle font) {
    switch (font) {
        case forms::FontStyle::Bold975: setBold975(widget); break;
        case forms::FontStyle::Sans12: widget->setFont(sansFont(widget->font(), 12.0, false)); break;
        case forms::FontStyle::SansBold18: widget->setFont(sansFont(widget->font(), 18.0, true)); break;
        case forms::FontStyle::Base: break;
    }
}

}  // namespace

void setupWindow(QWidget* window, const forms::Form& form) {
    window->setObjectName(designText(form.designName));
    setupWindow(window, designText(form.title), form.width, form.height,
                form.background == forms::Background::Grey ? Background::Grey : Background::System);
    if (!form.accessibleName.empty()) window->setAccessibleName(designText(form.accessibleName));
}

void placeDescribed(QWidget* widget, const forms::Control& control) {
    const forms::TwipRect& rect = control.rect;
    if (rect.width > 0) placeTwips(widget, rect.left, rect.top, rect.width, rect.height);
    else if (control.centreX > 0) placeCentredTwips(widget, control.centreX, rect.top);
    else placeTwips(widget, rect.left, rect.top);
}

void describe(QWidget* widget, const forms::Control& control) {
    widget->setObjectName(designText(control.designName));
    if (control.element >= 0) widget->setProperty("element", control.element);
    if (!control.tooltip.empty()) widget->setToolTip(designText(control.tooltip));
    if (!control.accessibleName.empty()) widget->setAccessibleName(designText(control.accessibleName));
    if (!control.accessibleDescription.empty())
        widget->setAccessibleDescription(designText(control.accessibleDescription));
    setFont(widget, control.font);
    if (control.colour) setTextColour(widget, QColor(control.colour->red, control.colour->green, control.colour->blue));
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setAlignment(qtAlignment(control.alignment));
        if (!control.wraps) label->setWordWrap(false);
    }
    if (auto* box = qobject_cast<QLineEdit*>(widget); box && control.alignment != forms::Alignment::Left)
        box->setAlignment(Qt::AlignCenter);
    if (auto* button = qobject_cast<QPushButton*>(widget); button && control.isDefault) button->setDefault(true);
    if (control.captionLeft) widget->setLayoutDirection(Qt::RightToLeft);
    placeDescribed(widget, control);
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
    box->setText(designText(control.caption));
    describe(box, control);
    if (control.kind == forms::ControlKind::PasswordBox) makeSecretBox(box);
    return box;
}

QPlainTextEdit* makeTextArea(QWidget* parent, const forms::Control& control) {
    auto* area = new QPlainTextEdit(designText(control.caption), parent);
    area->setReadOnly(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    describe(area, control);
    return area;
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

QComboBox* makeDropDownList(QWidget* parent, const forms::Control& control) {
    auto* list = new QComboBox(parent);
    for (const std::string_view item : control.items) list->addItem(designText(item));
    describe(list, control);
    return list;
}

QCheckBox* makeCheckBox(QWidget* parent, const forms::Control& control) {
    auto* box = new QCheckBox(designText(control.caption), parent);
    describe(box, control);
    return box;
}

QRadioButton* makeOptionButton(QWidget* parent, const forms::Control& control) {
    auto* option = new QRadioButton(designText(control.caption), parent);
    describe(option, control);
    return option;
}

QPushButton* makePushButton(QWidget* parent, const forms::Control& control) {
    auto* button = new QPushButton(designText(control.caption), parent);
    describe(button, control);
    return button;
}

PictureBox* makePictureBox(QWidget* parent, const forms::Control& control) {
    auto* picture = new PictureBox(control.designName.data(), iconPath(control.icon), parent);
    describe(picture, control);
    return picture;
}

PictureKey* makePictureKey(QWidget* parent, const forms::Control& control) {
    auto* key =
        new PictureKey(control.designName.data(), iconPath(control.icon), designText(control.accessibleName), parent);
    describe(key, control);
    return key;
}

QFrame* makeLine(QWidget* parent, const forms::Control& control) {
    auto* line = new QFrame(parent);
    if (control.kind == forms::ControlKind::Shape) {
        line->setFrameStyle(QFrame::Box | QFrame::Plain);
        line->setLineWidth(1);
    } else {
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
    }
    describe(line, control);
    return line;
}

QTimer* makeTimer(QObject* parent, const forms::Timer& timer) {
    auto* made = new QTimer(parent);
    made->setObjectName(designText(timer.designName));
    made->setInterval(timer.intervalMs);
    return made;
}

PictureButton* makePictureButton(QWidget* parent, const forms::Control& control) {
    auto* button =
        new PictureButton(control.designName.data(), iconPath(control.icon), designText(control.caption), parent);
    if (control.kind == forms::ControlKind::PictureToggle) button->setCheckable(true);
    describe(button, control);
    return button;
}

void linkControls(QWidget* window, const forms::Form& form) {
    for (const forms::Control* control : form.controls) {
        if (control->label.empty()) continue;
        auto* label = window->findChild<QLabel*>(designText(control->label));
        QWidget* box = controlOf(window, *control);
        Q_ASSERT_X(label && box, "linkControls", control->designName.data());
        if (label && box) label->setBuddy(box);
    }
    setFocusOrder(window, form);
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
