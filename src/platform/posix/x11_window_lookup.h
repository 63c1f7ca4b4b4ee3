// Window lookup and typing on an X11 desktop through xdotool; inert where there is none.
#pragma once

#include <string>

#include "platform/window_lookup.h"

namespace qirvel {

// The extended regular expression that matches exactly this title and nothing longer.
std::string exactTitlePattern(const std::string& title);

class X11WindowLookup : public WindowLookup {
public:
    // Looks for a display and for xdotool once; without either every lookup fails and
    // nothing is typed.
    X11WindowLookup();

    bool windowExists(const std::string& title) override;
    void sendKeystrokes(const std::string& text) override;

private:
    bool usable_ = false;
};

}  // namespace qirvel
