// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a subscriber at the real qirvel.exe: starts it, picks the model in the selection window,
// goes on with "Далее", sets up the main window's modem frame and presses its "Сохранить" with
// the messages a mouse and a keyboard would send to those controls. Message boxes are answered
// as a user would, "Да" where there is one. The controls are found by their captions and
// classes, as a user finds them by what they read.
//
//   click-through-helper.exe PROGRAM MODEL MODE LOGIN PASSWORD IPTV
//
// MODE is the entry of the mode list (0 the bridge, 1 the router), LOGIN and PASSWORD are typed
// only when the mode lets them be typed ("-" types nothing), IPTV is 1 to tick the box. Prints
// every box it answered, one a line, and ends with the program's exit code, or 90 when the
// program did not get as far or did not end in time.
#include <windows.h>

#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "forms/main_window_form.h"
#include "forms/model_selection_form.h"
#include "platform/windows_system.h"
#include "win32_windows.h"

namespace {

using qirvel::toUtf16;
using qirvel::toUtf8;
using qirvel::testing::windowText;
namespace mw = qirvel::forms::main_window;
namespace ms = qirvel::forms::model_selection;

constexpr int kLost = 90;
constexpr auto kStepLimit = std::chrono::seconds(30);
constexpr auto kRunLimit = std::chrono::seconds(120);

struct Failed {
    std::string what;
};

std::string className(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return toUtf8(name);
}

std::vector<HWND> topWindowsOf(DWORD process) {
    std::vector<HWND> found;
    const auto visit = [](HWND window, LPARAM context) -> BOOL {
        auto& [pid, windows] = *reinterpret_cast<std::pair<DWORD, std::vector<HWND>*>*>(context);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == pid && ::IsWindowVisible(window)) windows->push_back(window);
        return TRUE;
    };
    std::pair<DWORD, std::vector<HWND>*> context{process, &found};
    ::EnumWindows(visit, reinterpret_cast<LPARAM>(&context));
    return found;
}

// Every control of a window in the order the window made them, which is its Tab order.
std::vector<HWND> controlsOf(HWND window) {
    std::vector<HWND> found;
    const auto visit = [](HWND control, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(control);
        return TRUE;
    };
    ::EnumChildWindows(window, visit, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND controlOf(HWND window, const std::string& windowClass, const std::function<bool(HWND)>& matches = {}) {
    for (HWND control : controlsOf(window))
        if (className(control) == windowClass && (!matches || matches(control))) return control;
    throw Failed{"no " + windowClass + " control in " + windowText(window)};
}

HWND captioned(HWND window, const std::string& windowClass, std::string_view caption) {
    return controlOf(window, windowClass, [&](HWND control) { return windowText(control) == caption; });
}

// The message a control sends its window when the user changed it.
void notifyParent(HWND control, int notification) {
    ::SendMessageW(::GetParent(control), WM_COMMAND,
                   MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(control)), static_cast<WORD>(notification)),
                   reinterpret_cast<LPARAM>(control));
}

void type(HWND box, const std::string& text) {
    ::SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(toUtf16(text).c_str()));
    notifyParent(box, EN_CHANGE);
}

class Session {
public:
    explicit Session(const PROCESS_INFORMATION& program) : program_(program) {}

    // The program's window of that title, once it shows; boxes that come meanwhile are answered.
    HWND awaitWindow(std::string_view title) {
        const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            answerBoxes();
            for (HWND window : topWindowsOf(program_.dwProcessId))
                if (windowText(window) == title && className(window) != "#32770") return window;
            if (ended()) throw Failed{"the program ended before its window " + std::string(title) + " showed"};
            ::Sleep(50);
        }
        throw Failed{"no window " + std::string(title)};
    }

    // Answers boxes until the program ends; false when it outlives the limit.
    bool awaitEnd() {
        const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            answerBoxes();
            if (ended()) return true;
            ::Sleep(50);
        }
        return false;
    }

private:
    bool ended() const { return ::WaitForSingleObject(program_.hProcess, 0) == WAIT_OBJECT_0; }

    // A box is a dialog of the system's class; its text is the static control that is no icon.
    void answerBoxes() {
        for (HWND window : topWindowsOf(program_.dwProcessId)) {
            if (className(window) != "#32770" || window == answered_) continue;
            std::string text;
            for (HWND control : controlsOf(window))
                if (className(control) == "Static" && !windowText(control).empty()) text = windowText(control);
            std::printf("box: %s | %s\n", windowText(window).c_str(), text.c_str());
            std::fflush(stdout);
            HWND answer = ::GetDlgItem(window, IDYES);
            if (answer == nullptr) answer = ::GetDlgItem(window, IDOK);
            if (answer != nullptr) ::PostMessageW(answer, BM_CLICK, 0, 0);
            else ::PostMessageW(window, WM_CLOSE, 0, 0);
            answered_ = window;
        }
    }

    PROCESS_INFORMATION program_;
    HWND answered_ = nullptr;
};

struct Order {
    std::string model;
    int mode = 0;
    std::string login;
    std::string password;
    bool iptv = false;
};

void chooseModel(Session& session, const Order& order) {
    const HWND selection = session.awaitWindow(ms::form.title);
    const HWND list = controlOf(selection, "ListBox");
    const auto row = ::SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(toUtf16(order.model).c_str()));
    if (row == LB_ERR) throw Failed{"no model " + order.model + " in the list"};
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    notifyParent(list, LBN_SELCHANGE);
    ::SendMessageW(captioned(selection, "Button", ms::nextButton.caption), BM_CLICK, 0, 0);
}

// The box a label names stands right after it in the window's order.
HWND boxAfter(HWND window, std::string_view label) {
    return ::GetWindow(captioned(window, "Static", label), GW_HWNDNEXT);
}

void configure(Session& session, const Order& order) {
    const HWND main = session.awaitWindow(mw::form.title);
    const HWND modes = controlOf(main, "ComboBox");
    ::SendMessageW(modes, CB_SETCURSEL, static_cast<WPARAM>(order.mode), 0);
    notifyParent(modes, CBN_SELCHANGE);
    const HWND login = boxAfter(main, mw::loginLabel.caption);
    if (order.login != "-" && ::IsWindowEnabled(login)) type(login, order.login);
    const HWND password = boxAfter(main, mw::passwordLabel.caption);
    if (order.password != "-" && ::IsWindowEnabled(password)) type(password, order.password);
    const HWND iptv = captioned(main, "Button", mw::iptvCheck.caption);
    if ((::SendMessageW(iptv, BM_GETCHECK, 0, 0) == BST_CHECKED) != order.iptv) ::SendMessageW(iptv, BM_CLICK, 0, 0);
    // Two buttons read "Сохранить"; the modem frame's comes first in the Tab order. The press is
    // posted, as the mouse's would be, so that the boxes of the run can be answered meanwhile;
    // the close behind it waits for the run to end.
    ::PostMessageW(captioned(main, "Button", mw::configureButton.caption), BM_CLICK, 0, 0);
    ::PostMessageW(main, WM_CLOSE, 0, 0);
}

std::vector<std::string> arguments() {
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> list;
    for (int at = 0; at < count; ++at) list.push_back(toUtf8(words[at]));
    ::LocalFree(words);
    return list;
}

// Without handles of ours: whatever the program starts in turn must not hold our output open.
PROCESS_INFORMATION start(const std::string& program) {
    std::wstring commandLine = L"\"" + toUtf16(program) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started))
        throw Failed{"cannot start " + program};
    return started;
}

}  // namespace

int main() {
    const std::vector<std::string> words = arguments();
    if (words.size() != 7) {
        std::fprintf(stderr, "usage: click-through-helper PROGRAM MODEL MODE LOGIN PASSWORD IPTV\n");
        return 2;
    }
    const Order order{words[2], std::stoi(words[3]), words[4], words[5], words[6] == "1"};
    PROCESS_INFORMATION program{};
    try {
        program = start(words[1]);
        Session session(program);
        chooseModel(session, order);
        configure(session, order);
        if (!session.awaitEnd()) throw Failed{"the program did not end"};
    } catch (const Failed& failure) {
        std::printf("failed: %s\n", failure.what.c_str());
        if (program.hProcess != nullptr) ::TerminateProcess(program.hProcess, kLost);
        return kLost;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(program.hProcess, &code);
    std::printf("exit: %lu\n", static_cast<unsigned long>(code));
    return static_cast<int>(code);
}
