// Password boxes: masked, with an eye toggle inside that reveals the text while it is on.
#include "ui/secret_box.h"

#include <QAction>
#include <QLineEdit>

#include "ui/picture_button.h"

namespace qirvel {

void makeSecretBox(QLineEdit* box) {
    box->setEchoMode(QLineEdit::Password);
    auto* reveal = box->addAction(svgIcon(QStringLiteral(":/icons/eye.svg"), {16, 16}), QLineEdit::TrailingPosition);
    reveal->setObjectName(box->objectName() + QStringLiteral("Reveal"));
    reveal->setCheckable(true);
    QObject::connect(reveal, &QAction::toggled, box,
                     [box](bool shown) { box->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
}

}  // namespace qirvel
