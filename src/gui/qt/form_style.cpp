// SPDX-License-Identifier: GPL-3.0-or-later
// The look the windows share: fixed size, background, base font, frames, labels and focus marks.
#include "gui/qt/form_style.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include <optional>

#include "adapters/qt/widget_text.h"
#include "forms/form.h"
#include "gui/qt/twips.h"

namespace qirvel {

namespace {

// The designs were laid out for an 8.25 pt interface font; larger text would not fit the
// fixed twip boxes.
constexpr double kBaseFontPoints = 8.25;
constexpr double kCaptionPoints = 9.75;
const QColor kWindowGrey(forms::kWindowGrey.red, forms::kWindowGrey.green, forms::kWindowGrey.blue);
// Marks the labels that have a box of the design's size rather than the size of their text.
constexpr char kFixedBox[] = "fixedBox";
constexpr char kDesignFont[] = "designFont";
constexpr char kUnavailable[] = "qirvelUnavailable";
// Its own palette to go back to; without one it goes back to the inherited one.
constexpr char kOwnPalette[] = "qirvelOwnPalette";
constexpr int kFocusLine = 2;
// Inside a push button's bevel, clear of its lettering.
constexpr int kButtonFocusInset = 2;
// What the styles draw around the text of a drop-down list's entry beyond its edit field.
constexpr int kComboTextMargin = 4;

// A frame whose caption has a font of its own. A widget font or a style sheet font would
// also reach, or upset, the fonts of the controls inside.
class CaptionFrame : public QGroupBox {
public:
    CaptionFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}
    void setCaptionFont(const QFont& font) {
        captionFont_ = font;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        if (captionFont_) {
            painter.setFont(*captionFont_);
            option.fontMetrics = QFontMetrics(*captionFont_);
        }
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
    }

private:
    std::optional<QFont> captionFont_;
};

// The styles mark the focus with a faint tint of the frame, or only after a Tab since the window
// opened: on the grey of our windows a keyboard user could not tell where they are. Every
// focused control gets the same plain mark, from the first moment.
class FocusMarkStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameFocusRect) {
            // In a list the mark goes around the entry's text itself.
            drawFocusMark(*painter, option->rect,
                          qobject_cast<const QAbstractItemView*>(widget) ? FocusMark::AroundText : FocusMark::Frame);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // A text box or area shows a caret that blinks, and between blinks nothing else but a tint;
        // a list is marked as a whole too, not only by its entry.
        const bool boxFrame = element == PE_FrameLineEdit ||
                              (element == PE_Frame && qobject_cast<const QAbstractScrollArea*>(widget));
        if (boxFrame && (option->state & State_HasFocus)) drawFocusMark(*painter, option->rect);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButtonBevel && (option->state & State_HasFocus))
            drawFocusMark(*painter, option->rect.adjusted(kButtonFocusInset, kButtonFocusInset, -kButtonFocusInset,
                                                          -kButtonFocusInset));
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ComboBox && (option->state & State_HasFocus)) drawFocusMark(*painter, option->rect);
    }
};

void markFocusEverywhere() {
    static QPointer<QStyle> installed;
    if (installed || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (!base) return;
    installed = new FocusMarkStyle(base);
    QApplication::setStyle(installed);
}

QFont bold975(QFont font) {
    font.setPointSizeF(kCaptionPoints);
    font.setBold(true);
    return font;
}

}  // namespace

void setupWindow(QWidget* window, const QString& title, int widthTwips, int heightTwips, Background background) {
    markFocusEverywhere();
    window->setWindowTitle(title);
    window->setFixedSize(twipsSize(widthTwips, heightTwips));
    QFont font = window->font();
    // Narrow faces first, like the one the designs were measured with; the toolkit's own
    // face stays the last resort.
    font.setFamilies({QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Tahoma"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"), font.family()});
    font.setPointSizeF(kBaseFontPoints);
    window->setFont(font);
    if (background == Background::Grey) {
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, kWindowGrey);
        palette.setColor(QPalette::Button, kWindowGrey);
        window->setPalette(palette);
        window->setAutoFillBackground(true);
    }
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& caption, bool boldCaption, int left, int top,
                     int width, int height) {
    auto* frame = new CaptionFrame(caption, parent);
    frame->setObjectName(name);
    if (boldCaption) frame->setCaptionFont(bold975(frame->font()));
    placeTwips(frame, left, top, width, height);
    return frame;
}

QLineEdit* makeTextBox(QWidget* parent, const char* name, int left, int top, int width, int height, int maxCharacters) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    makeSingleLineBox(box, maxCharacters);
    placeTwips(box, left, top, width, height);
    return box;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    placeTwips(label, left, top);
    return label;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setProperty(kFixedBox, true);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(label, left, top, width, height);
    return label;
}

QFont fittedFont(QFont font, const QRect& box, int flags, const QString& text) {
    font.setPointSizeF(forms::fittedPoints(font.pointSizeF(), [&](double points) {
        QFont tried = font;
        tried.setPointSizeF(points);
        const QRect needed = QFontMetrics(tried).boundingRect(box, flags, text);
        return needed.width() <= box.width() && needed.height() <= box.height();
    }));
    return font;
}

void fitToBox(QLabel* label) {
    if (!label->property(kDesignFont).isValid()) label->setProperty(kDesignFont, label->font());
    const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // Trailing line breaks only make room below the text; the box of the design cuts them off.
    QString shown = label->text();
    while (shown.endsWith(QLatin1Char('\n'))) shown.chop(1);
    label->setFont(fittedFont(label->property(kDesignFont).value<QFont>(), label->contentsRect(), flags, shown));
}

namespace {

QRect comboTextBox(const QComboBox* box) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    return field.adjusted(0, 0, -kComboTextMargin, 0);
}

// Every entry, not only the one selected now, has to be readable in the closed list.
void fitComboBox(QComboBox* box) {
    const QRect textBox = comboTextBox(box);
    QFont font = box->font();
    for (int i = 0; i < box->count(); ++i)
        font = fittedFont(font, textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, box->itemText(i));
    box->setFont(font);
}

}  // namespace

void fitToBoxes(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->property(kFixedBox).toBool()) fitToBox(label);
    for (QComboBox* box : window->findChildren<QComboBox*>()) fitComboBox(box);
}

void drawFocusMark(QPainter& painter, const QRect& rect, FocusMark mark) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    if (mark == FocusMark::AroundText) {
        // Dots of black between dots of white read on any colour.
        const QRect line = rect.adjusted(0, 0, -1, -1);
        painter.setPen(QPen(Qt::white, 0));
        painter.drawRect(line);
        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        painter.drawRect(line);
    } else {
        for (int edge = 0; edge < kFocusLine; ++edge) {
            painter.setPen(QPen(Qt::black, 0));
            painter.drawRect(rect.adjusted(edge, edge, -edge - 1, -edge - 1));
        }
        painter.setPen(QPen(Qt::white, 0));
        painter.drawRect(rect.adjusted(kFocusLine, kFocusLine, -kFocusLine - 1, -kFocusLine - 1));
    }
    painter.restore();
}

void showUnavailable(QWidget* control, bool unavailable) {
    if (shownUnavailable(control) == unavailable) return;
    control->setProperty(kUnavailable, unavailable);
    if (unavailable) {
        if (control->testAttribute(Qt::WA_SetPalette)) control->setProperty(kOwnPalette, control->palette());
        QPalette palette = control->palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto which = static_cast<QPalette::ColorRole>(role);
            const QColor disabled = palette.color(QPalette::Disabled, which);
            palette.setColor(QPalette::Active, which, disabled);
            palette.setColor(QPalette::Inactive, which, disabled);
        }
        control->setPalette(palette);
    } else {
        const QVariant own = control->property(kOwnPalette);
        control->setPalette(own.isValid() ? own.value<QPalette>() : QPalette());
        control->setProperty(kOwnPalette, QVariant());
    }
    control->update();
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

bool shownUnavailable(const QWidget* control) { return control->property(kUnavailable).toBool(); }

// A disabled control keeps the palette's grey, so a coloured text greys out with its frame.
void setTextColour(QWidget* widget, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void setBold975(QWidget* widget) { widget->setFont(bold975(widget->font())); }

}  // namespace qirvel
