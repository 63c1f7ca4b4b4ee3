// SPDX-License-Identifier: GPL-3.0-or-later
// Window lookup and typing on an X11 desktop through xdotool; inert where there is none.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/window_lookup.h"

namespace qirvel {

// The extended regular expression that matches exactly this title and nothing longer.
std::string exactTitlePattern(const std::string& title);

class X11WindowLookup : public WindowLookup {
public:
    // Looks once for an X display, for xdotool and timeout, and for a Wayland session (whose
    // own windows xdotool cannot see); without them every lookup fails and nothing is typed.
    X11WindowLookup();
    // Waits for the typing it started, which its time limit bounds.
    ~X11WindowLookup() override;
    X11WindowLookup(const X11WindowLookup&) = delete;
    X11WindowLookup& operator=(const X11WindowLookup&) = delete;

    bool canLookUp() const override { return usable_; }
    std::optional<WindowId> findVisibleWindow(const std::string& title) override;
    bool typeInto(WindowId window, const std::string& text) override;

private:
    void reapTyping(bool wait);

    bool usable_ = false;
    std::vector<pid_t> typing_;
};

}  // namespace qirvel
