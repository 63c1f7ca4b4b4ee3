// Finding a top-level window by its exact title and typing into the active window.
#pragma once

#include <string>

namespace qirvel {

class WindowLookup {
public:
    virtual ~WindowLookup() = default;
    virtual bool windowExists(const std::string& title) = 0;
    // Types the text into whatever window is active; does not wait.
    virtual void sendKeystrokes(const std::string& text) = 0;
};

}  // namespace qirvel
