// SPDX-License-Identifier: GPL-3.0-or-later
// What the core asks of the window toolkit: modal boxes, the save dialog, event pumping, ending
// the run.
#pragma once

#include <string>

namespace qirvel {

enum class MsgIcon { None, Error, Exclamation };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

class Toolkit {
public:
    virtual ~Toolkit() = default;
    // Modal; with YesNo the Yes button is first and the default. An empty title means the
    // application's own title.
    virtual MsgAnswer messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                 MsgButtons buttons) = 0;
    // Modal; the typed text, or the empty text on cancel.
    virtual std::string inputBox(const std::string& prompt, const std::string& title, const std::string& preset) = 0;
    // Modal: where to save a file, offering suggestedPath; filter as in "CSV (*.csv)". The path
    // chosen, or the empty text on cancel. A toolkit without file dialogs answers as on cancel.
    virtual std::string saveFileDialog(const std::string& /*title*/, const std::string& /*suggestedPath*/,
                                       const std::string& /*filter*/) {
        return {};
    }
    virtual void processEvents() = 0;
    // Ends the process at once: no window closing handler runs. A test double may return.
    virtual void endProgram() = 0;
};

}  // namespace qirvel
