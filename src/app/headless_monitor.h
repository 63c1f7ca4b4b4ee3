// SPDX-License-Identifier: GPL-3.0-or-later
// The program started with a "monitor" token: the line recorded without any window.
#pragma once

#include <string>

#include "app/command_line.h"

namespace qirvel {

// Runs the command line without a window system: no Qt application is made, so it needs no
// display. Returns the exit code: 0 after SIGTERM or SIGINT, 2 for a bad command line, profile
// or model, 1 when the history file cannot be used.
int runHeadlessMonitor(const std::string& commandLine, const MonitorToken& token);

}  // namespace qirvel
