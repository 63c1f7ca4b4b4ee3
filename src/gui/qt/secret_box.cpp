// SPDX-License-Identifier: GPL-3.0-or-later
// Password boxes: masked, with an eye toggle inside that reveals the text while it is on.
#include "gui/qt/secret_box.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

#include "gui/qt/picture_button.h"

namespace qirvel {

namespace {

constexpr int kIconSide = 16;

// An action inside the box would be out of the keyboard's reach: a screen reader user could
// neither find nor toggle it. A tool button is a control of its own.
class RevealButton : public QToolButton {
public:
    explicit RevealButton(QLineEdit* box) : QToolButton(box), box_(box) {
        setObjectName(box->objectName() + QStringLiteral("Reveal"));
        setIcon(svgIcon(QStringLiteral(":/icons/eye.svg"), {kIconSide, kIconSide}));
        setCheckable(true);
        setAutoRaise(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::ArrowCursor);
        setToolTip(QStringLiteral("Показать пароль"));
        setAccessibleName(QStringLiteral("Показать пароль"));
        connect(this, &QToolButton::toggled, box,
                [box](bool shown) { box->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
        box->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::Resize) place();
        return QToolButton::eventFilter(watched, event);
    }

private:
    // A square at the right end inside the frame; the text keeps clear of it.
    void place() {
        const int frame = box_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box_);
        const int side = std::max(0, box_->height() - 2 * frame);
        setGeometry(box_->width() - frame - side, frame, side, side);
        box_->setTextMargins(0, 0, side, 0);
    }

    QLineEdit* box_;
};

}  // namespace

QAbstractButton* makeSecretBox(QLineEdit* box) {
    box->setEchoMode(QLineEdit::Password);
    return new RevealButton(box);
}

}  // namespace qirvel
