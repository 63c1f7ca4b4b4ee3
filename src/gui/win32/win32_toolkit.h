// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit operations over Win32: the system's message boxes, an input box of our own, the
// window thread's messages, ending the run at once.
#pragma once

#include <windows.h>

#include "platform/toolkit.h"

namespace qirvel {

// Message boxes are the system's own (MessageBoxW): their buttons are in the user's language.
// Each box belongs to the window whose operation shows it (BoxOwner).
class Win32Toolkit : public Toolkit {
public:
    MsgAnswer messageBox(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) override;
    std::string inputBox(const std::string& prompt, const std::string& title, const std::string& preset) override;
    // The system's common save dialog, over the box owner, asking before it replaces a file.
    std::string saveFileDialog(const std::string& title, const std::string& suggestedPath,
                               const std::string& filter) override;
    void processEvents() override;
    void endProgram() override;
};

// Names, for as long as it lives, the window on whose behalf the core shows its boxes: they
// open over that window and are modal to it. Scopes nest; the innermost window still there
// wins, and without any the boxes have no owner.
class BoxOwner {
public:
    explicit BoxOwner(HWND window);
    ~BoxOwner();
    BoxOwner(const BoxOwner&) = delete;
    BoxOwner& operator=(const BoxOwner&) = delete;

    static HWND current();
};

// What a box with an empty title is called: the program.
std::string boxTitle(const std::string& title);

}  // namespace qirvel
