// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit of a run without windows: the command line's silent actions ask nothing.
#pragma once

#include "platform/toolkit.h"

namespace qirvel {

class ConsoleToolkit : public Toolkit {
public:
    // Nobody is there to answer: the text goes to stderr and the answer is the one that does
    // nothing further (No, or cancel).
    MsgAnswer messageBox(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) override;
    std::string inputBox(const std::string& prompt, const std::string& title, const std::string& preset) override;
    void processEvents() override {}
    void endProgram() override;
};

}  // namespace qirvel
