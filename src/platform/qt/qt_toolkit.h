// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit operations over Qt: modal boxes, event pumping, ending the run at once.
#pragma once

#include "platform/toolkit.h"

class QCoreApplication;
class QWidget;

namespace qirvel {

// Message and input boxes are Russian whatever the toolkit's translation: their buttons read
// "Да" / "Нет", "ОК" / "Отмена". Each box belongs to the window whose operation shows it
// (BoxOwner), never to whichever window happens to be active.
class QtToolkit : public Toolkit {
public:
    MsgAnswer messageBox(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) override;
    std::string inputBox(const std::string& prompt, const std::string& title, const std::string& preset) override;
    std::string saveFileDialog(const std::string& title, const std::string& suggestedPath,
                               const std::string& filter) override;
    void processEvents() override;
    void endProgram() override;
};

// Names, for as long as it lives, the window on whose behalf the core shows its boxes: they
// open over that window and are modal to it. The core knows no windows, so each window opens
// one of these around the operations it starts. Scopes nest; the innermost window still open
// wins, and without any the boxes have no parent.
class BoxOwner {
public:
    explicit BoxOwner(QWidget* window);
    ~BoxOwner();
    BoxOwner(const BoxOwner&) = delete;
    BoxOwner& operator=(const BoxOwner&) = delete;

    static QWidget* current();
};

// Loads Qt's own Russian texts (context menus, standard buttons) when the system has them;
// false when it does not. The boxes above do not depend on it.
bool installToolkitTranslation(QCoreApplication& application);

}  // namespace qirvel
