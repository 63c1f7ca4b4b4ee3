// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit operations over Win32.
#include "gui/win32/win32_toolkit.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "forms/input_box_form.h"
#include "gui/win32/form_window.h"
#include "platform/windows_system.h"
#include "version.h"

namespace qirvel {

namespace {

std::vector<HWND>& owners() {
    static std::vector<HWND> stack;
    return stack;
}

// The input box: Enter or OK keeps what was typed, Escape, Cancel and the close box drop it.
class InputBox : public FormWindow {
public:
    InputBox(HWND owner, const std::string& prompt, const std::string& title, const std::string& preset)
        : FormWindow(forms::input_box::form, owner, WindowFrame::Dialog) {
        namespace form = forms::input_box;
        ::SetWindowTextW(handle(), toUtf16(boxTitle(title)).c_str());
        setText(form::prompt, prompt);
        setText(form::answer, preset);
    }

    std::string answer() const { return accepted_ ? typed_ : std::string(); }

protected:
    void command(const forms::Control& control, int notification) override {
        if (notification != BN_CLICKED) return;
        if (&control == &forms::input_box::okButton) enterPressed();
        else if (&control == &forms::input_box::cancelButton) escapePressed();
    }
    void enterPressed() override {
        accepted_ = true;
        typed_ = text(forms::input_box::answer);
        close();
    }
    void escapePressed() override { close(); }

private:
    bool accepted_ = false;
    std::string typed_;
};

}  // namespace

std::string boxTitle(const std::string& title) { return title.empty() ? std::string(kApplicationTitle) : title; }

BoxOwner::BoxOwner(HWND window) { owners().push_back(window); }

BoxOwner::~BoxOwner() { owners().pop_back(); }

HWND BoxOwner::current() {
    const auto& stack = owners();
    for (auto owner = stack.rbegin(); owner != stack.rend(); ++owner)
        if (::IsWindow(*owner) && ::IsWindowVisible(*owner)) return *owner;
    return nullptr;
}

// Yes is the first button and, with MB_DEFBUTTON1, the default; Escape answers No.
MsgAnswer Win32Toolkit::messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                   MsgButtons buttons) {
    UINT style = buttons == MsgButtons::YesNo ? (MB_YESNO | MB_DEFBUTTON1) : MB_OK;
    if (icon == MsgIcon::Error) style |= MB_ICONERROR;
    if (icon == MsgIcon::Exclamation) style |= MB_ICONEXCLAMATION;
    const HWND owner = BoxOwner::current();
    if (owner == nullptr) style |= MB_TASKMODAL;
    const int pressed = ::MessageBoxW(owner, toUtf16(text).c_str(), toUtf16(boxTitle(title)).c_str(), style);
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    return pressed == IDYES ? MsgAnswer::Yes : MsgAnswer::No;
}

std::string Win32Toolkit::inputBox(const std::string& prompt, const std::string& title, const std::string& preset) {
    InputBox box(BoxOwner::current(), prompt, title, preset);
    ::SendMessageW(box.control(forms::input_box::answer), EM_SETSEL, 0, -1);
    box.runModal();
    return box.answer();
}

void Win32Toolkit::processEvents() { FormWindow::runPendingMessages(); }

void Win32Toolkit::endProgram() {
    std::fflush(nullptr);
    std::_Exit(0);
}

namespace {

// "CSV (*.csv)" as the dialog's filter: the name, then the pattern in its brackets, each ended
// by a NUL, the list by another.
std::wstring dialogFilter(const std::string& filter) {
    std::wstring wide = toUtf16(filter);
    const auto open = wide.rfind(L'(');
    const auto close = wide.rfind(L')');
    std::wstring pattern = open != std::wstring::npos && close > open ? wide.substr(open + 1, close - open - 1) : L"*.*";
    return wide + L'\0' + pattern + L'\0' + L'\0';
}

// "csv" of "CSV (*.csv)": what the dialog adds to a name typed without it.
std::wstring defaultExtension(const std::string& filter) {
    const auto dot = filter.rfind("*.");
    const auto close = filter.rfind(')');
    if (dot == std::string::npos || close == std::string::npos || close < dot) return {};
    return toUtf16(filter.substr(dot + 2, close - dot - 2));
}

}  // namespace

std::string Win32Toolkit::saveFileDialog(const std::string& title, const std::string& suggestedPath,
                                         const std::string& filter) {
    const std::wstring suggested = toUtf16(suggestedPath);
    const auto slash = suggested.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : suggested.substr(0, slash);
    std::wstring file = slash == std::wstring::npos ? suggested : suggested.substr(slash + 1);
    file.resize(std::max<std::size_t>(file.size() + 1, MAX_PATH * 4), L'\0');
    const std::wstring filters = dialogFilter(filter);
    const std::wstring extension = defaultExtension(filter);
    const std::wstring caption = toUtf16(title);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = BoxOwner::current();
    dialog.lpstrFilter = filters.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = caption.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!::GetSaveFileNameW(&dialog)) return {};
    return toUtf8(file.c_str());
}

}  // namespace qirvel
