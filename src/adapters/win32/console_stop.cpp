// SPDX-License-Identifier: GPL-3.0-or-later
// The console's control events as a stop request.
#include "adapters/win32/console_stop.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace qirvel {

namespace {

// The handler runs on a thread the system starts for each event: it reaches the run only
// through this event, set once and never reset.
HANDLE stopEvent = nullptr;

bool endsTheSession(DWORD event) {
    return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

BOOL WINAPI onConsoleControl(DWORD event) {
    ::SetEvent(stopEvent);
    // Returning would let the system end the process at once, before the store is closed: the
    // run ends it instead.
    if (endsTheSession(event)) ::Sleep(INFINITE);
    return TRUE;
}

bool handleIsUsable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

}  // namespace

void joinRecordingConsole() {
    const bool outputElsewhere = handleIsUsable(::GetStdHandle(STD_ERROR_HANDLE));
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && !outputElsewhere && !::AllocConsole()) return;
    if (!outputElsewhere) std::freopen("CONOUT$", "w", stderr);
}

ConsoleStop::ConsoleStop() {
    stopEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // A process started in a group of its own ignores Ctrl+C until it asks for it.
    ::SetConsoleCtrlHandler(nullptr, FALSE);
    ::SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

ConsoleStop::~ConsoleStop() {
    ::SetConsoleCtrlHandler(onConsoleControl, FALSE);
    // Left open: a handler thread of a late event may still set it.
}

bool ConsoleStop::waitFor(std::chrono::milliseconds duration) {
    // INFINITE itself would never time out.
    const auto milliseconds = static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(duration.count(), 0, INFINITE - 1));
    return ::WaitForSingleObject(stopEvent, milliseconds) == WAIT_OBJECT_0;
}

}  // namespace qirvel
