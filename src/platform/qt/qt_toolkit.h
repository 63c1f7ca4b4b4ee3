// The toolkit operations over Qt: modal boxes, event pumping, ending the run at once.
#pragma once

#include "platform/toolkit.h"

namespace qirvel {

class QtToolkit : public Toolkit {
public:
    MsgAnswer messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                         MsgButtons buttons) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& preset) override;
    void processEvents() override;
    void endProgram() override;
};

}  // namespace qirvel
