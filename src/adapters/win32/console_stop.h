// SPDX-License-Identifier: GPL-3.0-or-later
// The console's Ctrl+C, Ctrl+Break and close as a stop request, for the program that records
// without a window.
#pragma once

#include "platform/stop_request.h"

namespace qirvel {

// The program is a windowed one and gets no console by itself. The recording joins the console
// it was started from, so that its keys and its close reach it, or opens one of its own when
// there is none and its output goes nowhere else; its notes go to that console unless they are
// already sent elsewhere.
void joinRecordingConsole();

// From construction on, every control event of the console asks the run to stop instead of
// ending the process. On a close, logoff or shutdown the system ends the process once the
// handler returns: the handler then never returns, so the run ends as after Ctrl+C, with its
// last sample stored, within the few seconds the system grants. One at a time.
class ConsoleStop final : public StopRequest {
public:
    ConsoleStop();
    ~ConsoleStop() override;
    ConsoleStop(const ConsoleStop&) = delete;
    ConsoleStop& operator=(const ConsoleStop&) = delete;

    bool waitFor(std::chrono::milliseconds duration) override;
};

}  // namespace qirvel
