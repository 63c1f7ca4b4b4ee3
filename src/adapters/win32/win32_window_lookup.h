// SPDX-License-Identifier: GPL-3.0-or-later
// Window lookup by exact title and typing through SendInput, into the foreground window only.
#pragma once

#include "platform/window_lookup.h"

namespace qirvel {

class Win32WindowLookup : public WindowLookup {
public:
    bool canLookUp() const override { return true; }
    // FindWindowW ignores letter case, so each window it offers is compared again exactly.
    std::optional<WindowId> findVisibleWindow(const std::string& title) override;
    // Brings the window to the front and types only when it is then the foreground window;
    // the keys go as Unicode characters, whatever the keyboard layout.
    bool typeInto(WindowId window, const std::string& text) override;
};

}  // namespace qirvel
