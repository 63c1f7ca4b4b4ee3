// SPDX-License-Identifier: GPL-3.0-or-later
// Window lookup on an X11 desktop through xdotool; inert where there is none.
#pragma once

#include <sys/types.h>

#include <optional>

#include "platform/connections_folder.h"

namespace qirvel {

class X11WindowLookup {
public:
    // Looks once for an X display, for xdotool and for a Wayland session (whose own windows
    // xdotool cannot see); without them every lookup fails and nothing is activated.
    X11WindowLookup();

    // False when no window of another program can ever be found here, so waiting for one is
    // pointless.
    bool canLookUp() const { return usable_; }
    // A window of that process (by the _NET_WM_PID it set) that is shown on the screen; an
    // unmapped or hidden one does not count. Found whatever its title says, in any language.
    std::optional<WindowId> findVisibleWindowOf(pid_t process);
    // Asks the window manager to bring the window to the front and give it the focus; false
    // when that could not be asked, or was refused.
    bool activate(WindowId window);

private:
    bool usable_ = false;
};

}  // namespace qirvel
