// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 window thread's wait for work on a worker thread.
#include "gui/win32/window_thread_wait.h"

#include <optional>
#include <thread>

#include "gui/win32/form_window.h"

namespace qirvel {

namespace {

// What the window thread takes while input is held: painting, timers, messages posted or sent
// by the system and by other threads. Keys and mouse stay queued, in order, for the loop that
// runs once the operation is over; the close box and Alt+F4 come as input, so they wait too.
constexpr UINT kHeldWake = QS_PAINT | QS_TIMER | QS_POSTMESSAGE | QS_SENDMESSAGE;
constexpr UINT kHeldPeek = PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE;

class BusyCursor {
public:
    BusyCursor() : previous_(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    ~BusyCursor() { ::SetCursor(previous_); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    HCURSOR previous_;
};

}  // namespace

Win32WindowThread::Win32WindowThread() : threadId_(::GetCurrentThreadId()) {}

bool Win32WindowThread::current() const { return ::GetCurrentThreadId() == threadId_; }

// A quit message that comes meanwhile is put back for the loop that waits for it; the rest of
// the work is then waited for without messages.
void Win32WindowThread::waitFor(const std::function<void()>& work, WhileWaiting input) {
    const HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread worker([&] {
        work();
        ::SetEvent(done);
    });
    const bool hold = input == WhileWaiting::HoldInput;
    {
        std::optional<BusyCursor> cursor;
        if (hold) cursor.emplace();
        bool quitting = false;
        while (!quitting && ::MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, hold ? kHeldWake : QS_ALLINPUT) !=
                                WAIT_OBJECT_0) {
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | (hold ? kHeldPeek : 0))) {
                if (message.message == WM_QUIT) {
                    ::PostQuitMessage(static_cast<int>(message.wParam));
                    quitting = true;
                    break;
                }
                if (!hold && FormWindow::dialogMessage(message)) continue;
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
    }
    worker.join();
    ::CloseHandle(done);
}

}  // namespace qirvel
