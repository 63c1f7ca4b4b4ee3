// SPDX-License-Identifier: GPL-3.0-or-later
// A private Xvfb for the tests that need a real X server, bounded in time like every helper,
// and xdotool to type and click into it as a person does.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qirvel::testing {

// Xvfb on the first free display, listening on no network; stopped when this goes away.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", the value for DISPLAY.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Runs xdotool with the arguments on the display that DISPLAY names; its output when it failed,
// empty when it succeeded.
std::string xdotool(const std::vector<std::string>& arguments);

}  // namespace qirvel::testing
