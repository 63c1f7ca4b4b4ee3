// SPDX-License-Identifier: GPL-3.0-or-later
// The program started with a "monitor" token: the line recorded without any window.
#pragma once

#include <string>

#include "app/command_line.h"
#include "platform/stop_request.h"

namespace qirvel {

// What differs between the systems the monitor runs on.
struct MonitorSystem {
    // How the outside asks the run to end: SIGTERM and SIGINT on Linux, the console's Ctrl+C,
    // Ctrl+Break and close on Windows. Built before any thread starts.
    StopRequest& stop;
    // The profile every user of the machine starts from.
    std::string systemProfilePath;
};

// Runs the command line without a window system: no toolkit is started, so it needs no
// display. Returns the exit code: 0 once asked to stop, 2 for a bad command line, profile or
// model, 1 when the history file cannot be used.
int runHeadlessMonitor(const std::string& commandLine, const MonitorToken& token, const MonitorSystem& system);

}  // namespace qirvel
