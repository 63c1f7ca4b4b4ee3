// SPDX-License-Identifier: GPL-3.0-or-later
// Picture buttons and picture boxes: controls that show our hand-drawn SVG pictures.
#include "gui/qt/picture_button.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "gui/qt/accessibility.h"
#include "gui/qt/form_style.h"

// The pictures are compiled into a static library; nothing else would pull them into the
// program, so the first picture control registers them.
static void registerPictures() { Q_INIT_RESOURCE(resources); }

namespace qirvel {

namespace {

void ensurePictures() {
    static const bool registered = (registerPictures(), presentToScreenReaders(), true);
    (void)registered;
}

constexpr int kMargin = 4;
constexpr int kLargestIcon = 28;
constexpr int kLetteringFlags = Qt::AlignCenter | Qt::TextWordWrap;
constexpr qreal kUnavailableOpacity = 0.4;

}  // namespace

PictureButton::PictureButton(const char* name, const QString& iconPath, const QString& lettering, QWidget* parent)
    : QPushButton(lettering, parent) {
    ensurePictures();
    icon_.load(iconPath);
    setObjectName(name);
    icon_.setAspectRatioMode(Qt::KeepAspectRatio);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    const bool available = isEnabled() && !shownUnavailable(this);
    if (!available) {
        option.state &= ~QStyle::State_Enabled;
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    painter.drawControl(QStyle::CE_PushButton, option);

    // Pressed and checked buttons shift their picture, as the bevel suggests.
    const int shift = (isDown() || isChecked()) ? 1 : 0;
    const QRect inner = rect().adjusted(kMargin + shift, kMargin + shift, -kMargin + shift, -kMargin + shift);
    const int side = std::min({inner.height(), inner.width(), kLargestIcon});
    QRect iconRect(0, 0, side, side);
    if (text().isEmpty()) {
        iconRect.moveCenter(inner.center());
    } else {
        iconRect.moveTopLeft({inner.left() + 2, inner.top() + (inner.height() - side) / 2});
    }
    if (!available) painter.setOpacity(kUnavailableOpacity);
    icon_.render(&painter, iconRect);
    painter.setOpacity(1.0);
    if (text().isEmpty()) return;

    const QRect textRect(iconRect.right() + kMargin, inner.top(), inner.right() - iconRect.right() - kMargin,
                         inner.height());
    painter.setFont(fittedFont(font(), textRect, kLetteringFlags, text()));
    painter.setPen(palette().color(available ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(textRect, kLetteringFlags, text());
}

PictureBox::PictureBox(const char* name, const QString& path, QWidget* parent) : QWidget(parent) {
    ensurePictures();
    picture_.load(path);
    setObjectName(name);
    picture_.setAspectRatioMode(Qt::KeepAspectRatio);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    picture_.render(&painter, rect());
}

PictureKey::PictureKey(const char* name, const QString& path, const QString& meaning, QWidget* parent)
    : QAbstractButton(parent) {
    ensurePictures();
    picture_.load(path);
    picture_.setAspectRatioMode(Qt::KeepAspectRatio);
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(meaning);
    setAccessibleName(meaning);
}

void PictureKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!isEnabled() || shownUnavailable(this)) painter.setOpacity(kUnavailableOpacity);
    picture_.render(&painter, rect());
    painter.setOpacity(1.0);
    if (!hasFocus()) return;
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

// A button takes Space by itself; Enter presses it too, as it presses a focused push button.
void PictureKey::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QIcon svgIcon(const QString& path, QSize size) {
    ensurePictures();
    QSvgRenderer renderer(path);
    QPixmap pixmap(size * 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(2.0);
    return QIcon(pixmap);
}

}  // namespace qirvel
