// SPDX-License-Identifier: GPL-3.0-or-later
// A private virtual X server for window tests whose input must come through the window system,
// and xdotool to type and click into it as a person does.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qirvel::testing {

// Xvfb on a display number of its own choosing, reachable only through its local socket;
// stopped when this goes away.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Runs xdotool with the arguments on the display that DISPLAY names; its output when it failed,
// empty when it succeeded.
std::string xdotool(const std::vector<std::string>& arguments);

}  // namespace qirvel::testing
