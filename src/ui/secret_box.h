// Password boxes: masked, with an eye toggle inside that reveals the text while it is on.
#pragma once

class QLineEdit;

namespace qirvel {

// The toggle is a checkable action named after the box plus "Reveal".
void makeSecretBox(QLineEdit* box);

}  // namespace qirvel
