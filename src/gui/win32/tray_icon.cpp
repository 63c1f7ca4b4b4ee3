// SPDX-License-Identifier: GPL-3.0-or-later
// The icon in the notification area.
#include "gui/win32/tray_icon.h"

#include <cwchar>
#include <type_traits>
#include <utility>

#include "platform/windows_system.h"

namespace qirvel {

namespace {

constexpr wchar_t kWindowClass[] = L"QirvelTrayIcon";
// The program has one icon in the notification area: the shell knows it by window and number.
constexpr UINT kIconId = 1;

bool isLowSurrogate(wchar_t ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

// The accents that follow their letter (U+0300..U+036F): "й" may come as "и" and U+0306.
bool isCombiningMark(wchar_t ch) { return ch >= 0x0300 && ch <= 0x036F; }

template <std::size_t N>
void copyInto(wchar_t (&field)[N], std::string_view utf8) {
    const std::wstring text = fitInto(utf8, N);
    std::wmemcpy(field, text.c_str(), text.size() + 1);
}

constexpr std::size_t kTooltipField = std::extent_v<decltype(NOTIFYICONDATAW::szTip)>;

// The program's icon from the resource file, at the size of the notification area's icons;
// the system's plain program icon if the resource file has none.
HICON loadProgramIcon() {
    auto* icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"APPICON", IMAGE_ICON,
                                                 ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                                 LR_DEFAULTCOLOR));
    return icon != nullptr ? icon : ::LoadIconW(nullptr, IDI_APPLICATION);
}

POINT cursorPosition() {
    POINT where{};
    ::GetCursorPos(&where);
    return where;
}

bool registerWindowClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    return ::RegisterClassExW(&windowClass) != 0;
}

}  // namespace

std::wstring fitInto(std::string_view utf8, std::size_t capacity) {
    std::wstring text = toUtf16(utf8);
    if (capacity == 0) return {};
    if (text.size() < capacity) return text;
    // Room for "…" and the terminating zero; then back to where a whole character begins.
    std::size_t cut = capacity >= 2 ? capacity - 2 : 0;
    while (cut > 0 && (isLowSurrogate(text[cut]) || isCombiningMark(text[cut]))) --cut;
    text.resize(cut);
    if (capacity >= 2) text += L'…';
    return text;
}

ShellNotify systemNotificationArea() {
    return [](DWORD message, NOTIFYICONDATAW& data) { return ::Shell_NotifyIconW(message, &data) != FALSE; };
}

TrayIcon::TrayIcon(TrayActions actions, bool recording, ShellNotify shell)
    : actions_(std::move(actions)), shell_(std::move(shell)), icon_(loadProgramIcon()),
      // Explorer sends this to every top-level window when it starts again with a new taskbar.
      taskbarCreated_(::RegisterWindowMessageW(L"TaskbarCreated")) {
    static const bool registered = registerWindowClass();
    (void)registered;
    // A hidden top-level window, not a message-only one: those miss the broadcast above.
    window_ = ::CreateWindowExW(0, kWindowClass, L"QIRVEL", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TrayIcon::windowProc));
    tooltip_ = fitInto(recordingTooltip(recording, std::nullopt), kTooltipField);
    add();
}

TrayIcon::~TrayIcon() {
    if (added_) {
        NOTIFYICONDATAW data = iconData(0);
        shell_(NIM_DELETE, data);
    }
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
    ::DestroyIcon(icon_);
}

void TrayIcon::showSample(const LineSample& sample, const std::vector<LineEvent>& events) {
    lastSample_ = sample;
    setTooltip(lineTooltip(sample));
    for (const TrayNotice& notice : trayNotices(events)) showNotice(notice);
}

void TrayIcon::showRecording(bool on) { setTooltip(recordingTooltip(on, lastSample_)); }

NOTIFYICONDATAW TrayIcon::iconData(UINT flags) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = kIconId;
    data.uFlags = flags;
    return data;
}

// Adds the icon with the tooltip of now. Without a taskbar the shell refuses; the icon is added
// when Explorer says it has one, or at the next change.
void TrayIcon::add() {
    NOTIFYICONDATAW data = iconData(NIF_ICON | NIF_MESSAGE | NIF_TIP | NIF_SHOWTIP);
    data.uCallbackMessage = kIconMessage;
    data.hIcon = icon_;
    std::wmemcpy(data.szTip, tooltip_.c_str(), tooltip_.size() + 1);  // fitted when set
    added_ = shell_(NIM_ADD, data);
    if (!added_) return;
    // The new events bring the keyboard's select and menu key too, and the menu opens where the
    // shell says rather than under a mouse pointer that may be elsewhere. An older shell keeps
    // sending the mouse's messages alone.
    data.uVersion = NOTIFYICON_VERSION_4;
    newEvents_ = shell_(NIM_SETVERSION, data);
}

void TrayIcon::setTooltip(const std::string& text) {
    tooltip_ = fitInto(text, kTooltipField);
    if (!added_) return add();
    NOTIFYICONDATAW data = iconData(NIF_TIP | NIF_SHOWTIP);
    std::wmemcpy(data.szTip, tooltip_.c_str(), tooltip_.size() + 1);
    shell_(NIM_MODIFY, data);
}

void TrayIcon::showNotice(const TrayNotice& notice) {
    if (!added_) return;
    NOTIFYICONDATAW data = iconData(NIF_INFO);
    copyInto(data.szInfoTitle, notice.title);
    copyInto(data.szInfo, notice.text);
    data.dwInfoFlags = notice.level == NoticeLevel::Warning ? NIIF_WARNING : NIIF_INFO;
    shell_(NIM_MODIFY, data);
}

LRESULT CALLBACK TrayIcon::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TrayIcon*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT TrayIcon::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == taskbarCreated_) {
        add();
        return 0;
    }
    switch (message) {
        case kIconMessage: iconEvent(LOWORD(lParam), wParam); return 0;
        case WM_COMMAND: run(static_cast<Command>(LOWORD(wParam))); return 0;
        default: return ::DefWindowProcW(window_, message, wParam, lParam);
    }
}

// What the mouse or the keyboard did on the icon: the low word of the message's lParam. A shell
// of the new events also sends the mouse's own messages, which then say nothing more.
void TrayIcon::iconEvent(UINT event, WPARAM anchor) {
    switch (event) {
        case NIN_SELECT:
        case NIN_KEYSELECT:
        case WM_LBUTTONDBLCLK: run(OpenHistory); break;
        case WM_LBUTTONUP:
            if (!newEvents_) run(OpenHistory);
            break;
        // The icon's place on the screen in wParam, where the menu key was pressed too.
        case WM_CONTEXTMENU:
            showMenu({static_cast<short>(LOWORD(anchor)), static_cast<short>(HIWORD(anchor))});
            break;
        case WM_RBUTTONUP:
            if (!newEvents_) showMenu(cursorPosition());
            break;
        default: break;
    }
}

// The action may end the program and this icon with it: it runs from a copy.
void TrayIcon::run(Command command) {
    std::function<void()> action;
    switch (command) {
        case OpenHistory: action = actions_.openHistory; break;
        case OpenMainWindow: action = actions_.openMainWindow; break;
        case Quit: action = actions_.quit; break;
    }
    if (action) action();
}

void TrayIcon::showMenu(POINT where) {
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, OpenHistory, L"История линии");
    ::AppendMenuW(menu, MF_STRING, OpenMainWindow, L"Главное окно");
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, Quit, L"Выход");
    // What a click on the icon does, in bold as the system shows a default.
    ::SetMenuDefaultItem(menu, OpenHistory, FALSE);
    // A menu of a window in the background would not close on a click elsewhere; the message
    // after it lets the next right click open it again at once.
    ::SetForegroundWindow(window_);
    ::TrackPopupMenuEx(menu, TPM_RIGHTBUTTON | (::GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN),
                       where.x, where.y, window_, nullptr);
    ::PostMessageW(window_, WM_NULL, 0, 0);
    ::DestroyMenu(menu);
}

}  // namespace qirvel
