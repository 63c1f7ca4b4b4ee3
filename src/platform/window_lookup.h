// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a visible top-level window by its exact title and typing into that window only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qirvel {

// The desktop's own handle of a top-level window.
using WindowId = std::uint64_t;

class WindowLookup {
public:
    virtual ~WindowLookup() = default;
    // False when no window of another program can ever be found here (no display, no tool
    // to look with, a desktop that hides other programs' windows), so waiting for one is
    // pointless.
    virtual bool canLookUp() const = 0;
    // A window with exactly this title that is shown on the screen; an unmapped or hidden
    // one does not count.
    virtual std::optional<WindowId> findVisibleWindow(const std::string& title) = 0;
    // Brings the window to the front and types the text only once it is the active window,
    // so the keys never reach whatever else has the focus; does not wait for the typing to
    // be processed. False when nothing was typed.
    virtual bool typeInto(WindowId window, const std::string& text) = 0;
};

}  // namespace qirvel
