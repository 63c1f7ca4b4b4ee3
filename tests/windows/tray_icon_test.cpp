// SPDX-License-Identifier: GPL-3.0-or-later
// The icon in the notification area under wine: what it asks of the shell (through a stand-in
// that keeps the calls), what its hidden window does with the shell's and the menu's messages,
// and once with wine's own notification area, that the icon is really there and gone.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/win32/tray_icon.h"
#include "platform/windows_system.h"

namespace qirvel::testing {
namespace {

using std::nullopt;

struct ShellCall {
    DWORD message;
    NOTIFYICONDATAW data;
};

class FakeShell {
public:
    ShellNotify notify() {
        return [this](DWORD message, NOTIFYICONDATAW& data) {
            calls.push_back({message, data});
            if (message == NIM_ADD) return taskbar;
            if (message == NIM_SETVERSION) return newEvents;
            return true;
        };
    }
    std::vector<DWORD> messages() const {
        std::vector<DWORD> result;
        for (const ShellCall& call : calls) result.push_back(call.message);
        return result;
    }
    std::vector<ShellCall> balloons() const {
        std::vector<ShellCall> result;
        for (const ShellCall& call : calls)
            if ((call.data.uFlags & NIF_INFO) != 0) result.push_back(call);
        return result;
    }
    const ShellCall& last() const { return calls.back(); }

    std::vector<ShellCall> calls;
    bool taskbar = true;
    bool newEvents = true;
};

class TrayIconTest : public ::testing::Test {
protected:
    TrayActions actions() {
        return {[this] { asked.push_back("history"); }, [this] { asked.push_back("main"); },
                [this] { asked.push_back("quit"); }};
    }
    std::unique_ptr<TrayIcon> makeIcon(bool recording = true) {
        return std::make_unique<TrayIcon>(actions(), recording, shell.notify());
    }
    void fromIcon(const TrayIcon& icon, UINT event, WPARAM anchor = 0) {
        ::SendMessageW(icon.window(), TrayIcon::kIconMessage, anchor, MAKELPARAM(event, 1));
    }

    FakeShell shell;
    std::vector<std::string> asked;
};

LineSample answered(std::optional<std::int32_t> down, std::optional<std::int32_t> up,
                    std::optional<std::int32_t> marginDown, std::optional<std::int32_t> marginUp) {
    LineSample sample;
    sample.line.rateDownKbps = down;
    sample.line.rateUpKbps = up;
    sample.line.marginDownTenths = marginDown;
    sample.line.marginUpTenths = marginUp;
    return sample;
}

const LineSample kGoodLine = answered(8128, 1023, 124, 150);

TEST_F(TrayIconTest, AddsTheProgramsIconThatSaysWhetherTheHistoryIsRecorded) {
    for (const auto& [recording, tip] : {std::pair{true, L"QIRVEL — история линии записывается"},
                                         std::pair{false, L"QIRVEL — история линии не записывается"}}) {
        SCOPED_TRACE(recording);
        shell.calls.clear();
        const auto icon = makeIcon(recording);
        ASSERT_EQ(shell.messages(), (std::vector<DWORD>{NIM_ADD, NIM_SETVERSION}));
        const NOTIFYICONDATAW& added = shell.calls[0].data;
        EXPECT_EQ(added.cbSize, sizeof(NOTIFYICONDATAW));
        EXPECT_EQ(added.hWnd, icon->window());
        EXPECT_EQ(added.uFlags, static_cast<UINT>(NIF_ICON | NIF_MESSAGE | NIF_TIP | NIF_SHOWTIP));
        EXPECT_EQ(added.uCallbackMessage, TrayIcon::kIconMessage);
        // The program's own icon from the resource file, not the system's stand-in.
        EXPECT_NE(added.hIcon, nullptr);
        EXPECT_NE(added.hIcon, ::LoadIconW(nullptr, IDI_APPLICATION));
        EXPECT_STREQ(added.szTip, tip);
        EXPECT_EQ(shell.calls[1].data.uVersion, static_cast<UINT>(NOTIFYICON_VERSION_4));
        EXPECT_TRUE(icon->inNotificationArea());
        // Hidden: the window is only there for the shell's and the menu's messages.
        EXPECT_FALSE(::IsWindowVisible(icon->window()));
    }
}

struct TooltipCase {
    const char* name;
    LineSample sample;
    const wchar_t* expected;
};

void PrintTo(const TooltipCase& c, std::ostream* out) { *out << c.name; }

class SampleTooltip : public TrayIconTest, public ::testing::WithParamInterface<TooltipCase> {};

TEST_P(SampleTooltip, SaysTheLineAsLastRecorded) {
    const auto icon = makeIcon();
    icon->showSample(GetParam().sample, {});
    EXPECT_EQ(shell.last().message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(shell.last().data.hWnd, icon->window());
    EXPECT_EQ(shell.last().data.uFlags, static_cast<UINT>(NIF_TIP | NIF_SHOWTIP));
    EXPECT_STREQ(shell.last().data.szTip, GetParam().expected);
    EXPECT_TRUE(shell.balloons().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SampleTooltip,
    ::testing::Values(
        TooltipCase{"GoodLine", kGoodLine,
                    L"QIRVEL — история линии\nСкорость: 8128 / 1023 кбит/с\nСигнал/Шум: 12.4 / 15.0 дБ"},
        TooltipCase{"NoUpstreamMargin", answered(8128, 1023, -5, nullopt),
                    L"QIRVEL — история линии\nСкорость: 8128 / 1023 кбит/с\nСигнал/Шум: -0.5 дБ"},
        TooltipCase{"NoFigures", answered(nullopt, nullopt, nullopt, nullopt),
                    L"QIRVEL — история линии\nСкорость: — / — кбит/с\nСигнал/Шум: — дБ"},
        TooltipCase{"SilentModem", LineSample{0, ModemAnswer::NoAnswer, {}}, L"QIRVEL — история линии\nМодем не отвечает"},
        TooltipCase{"PasswordRefused", LineSample{0, ModemAnswer::Refused, {}},
                    L"QIRVEL — история линии\nМодем не принял пароль"}),
    [](const auto& info) { return std::string(info.param.name); });

// Switched off the icon says so; switched on again it shows the last sample at once, as the
// next one may be minutes away.
TEST_F(TrayIconTest, TheRecordingSwitchShowsTheLastSampleOnlyWhileOn) {
    const auto icon = makeIcon();
    icon->showRecording(true);
    EXPECT_STREQ(shell.last().data.szTip, L"QIRVEL — история линии записывается");
    icon->showSample(kGoodLine, {});
    icon->showRecording(false);
    EXPECT_STREQ(shell.last().data.szTip, L"QIRVEL — история линии не записывается");
    icon->showRecording(true);
    EXPECT_STREQ(shell.last().data.szTip,
                 L"QIRVEL — история линии\nСкорость: 8128 / 1023 кбит/с\nСигнал/Шум: 12.4 / 15.0 дБ");
}

struct BalloonCase {
    const char* name;
    std::vector<LineEvent> events;
    const wchar_t* text;
    DWORD flags;
};

void PrintTo(const BalloonCase& c, std::ostream* out) { *out << c.name; }

class Balloon : public TrayIconTest, public ::testing::WithParamInterface<BalloonCase> {};

// Good news and the password's events go into the history without a balloon.
TEST_P(Balloon, PopsUpForTheEventWorthHearingOfAtOnce) {
    const auto icon = makeIcon();
    std::vector<LineEvent> events = GetParam().events;
    events.insert(events.begin(), LineEvent{0, EventKind::ModemBack, nullopt, nullopt, nullopt, nullopt});
    events.push_back(LineEvent{0, EventKind::PasswordAccepted, nullopt, nullopt, nullopt, nullopt});
    icon->showSample(kGoodLine, events);
    const auto balloons = shell.balloons();
    ASSERT_EQ(balloons.size(), 1U);
    const NOTIFYICONDATAW& shown = balloons[0].data;
    EXPECT_EQ(balloons[0].message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(shown.hWnd, icon->window());
    EXPECT_STREQ(shown.szInfoTitle, L"QIRVEL — линия");
    EXPECT_STREQ(shown.szInfo, GetParam().text);
    EXPECT_EQ(shown.dwInfoFlags, GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(
    Events, Balloon,
    ::testing::Values(
        BalloonCase{"Resync",
                    {{0, EventKind::Resync, 8128, 6144, 1023, 640}},
                    L"Ресинхронизация линии: приём 8128 → 6144 кбит/с, передача 1023 → 640 кбит/с",
                    NIIF_INFO},
        BalloonCase{"MarginLow",
                    {{0, EventKind::MarginLow, 124, 35, nullopt, nullopt}},
                    L"Запас сигнал/шум ниже 6.0 дБ: приём 3.5 дБ (было 12.4)",
                    NIIF_WARNING},
        BalloonCase{"ModemSilent",
                    {{0, EventKind::ModemSilent, nullopt, nullopt, nullopt, nullopt}},
                    L"Модем не отвечает",
                    NIIF_WARNING}),
    [](const auto& info) { return std::string(info.param.name); });

struct CommandCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<std::string> asked;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class IconWindow : public TrayIconTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(IconWindow, CallsWhatTheMenuOrTheClickAsks) {
    const auto icon = makeIcon();
    ::SendMessageW(icon->window(), GetParam().message, GetParam().wParam, GetParam().lParam);
    EXPECT_EQ(asked, GetParam().asked);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, IconWindow,
    ::testing::Values(
        CommandCase{"MenuHistory", WM_COMMAND, TrayIcon::OpenHistory, 0, {"history"}},
        CommandCase{"MenuMainWindow", WM_COMMAND, TrayIcon::OpenMainWindow, 0, {"main"}},
        CommandCase{"MenuQuit", WM_COMMAND, TrayIcon::Quit, 0, {"quit"}},
        CommandCase{"SomeOtherCommand", WM_COMMAND, 40, 0, {}},
        CommandCase{"Click", TrayIcon::kIconMessage, 0, MAKELPARAM(NIN_SELECT, 1), {"history"}},
        CommandCase{"KeyboardSelect", TrayIcon::kIconMessage, 0, MAKELPARAM(NIN_KEYSELECT, 1), {"history"}},
        CommandCase{"DoubleClick", TrayIcon::kIconMessage, 0, MAKELPARAM(WM_LBUTTONDBLCLK, 1), {"history"}},
        // With the new events a click also brings the mouse's own message: one window, not two.
        CommandCase{"MouseUpBesideTheNewEvents", TrayIcon::kIconMessage, 0, MAKELPARAM(WM_LBUTTONUP, 1), {}},
        CommandCase{"MouseMove", TrayIcon::kIconMessage, 0, MAKELPARAM(WM_MOUSEMOVE, 1), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A shell that keeps to the old events sends a click as the mouse's own message.
TEST_F(TrayIconTest, AnOlderShellsClickOpensTheHistoryToo) {
    shell.newEvents = false;
    const auto icon = makeIcon();
    fromIcon(*icon, WM_LBUTTONUP);
    EXPECT_EQ(asked, (std::vector<std::string>{"history"}));
}

// "Выход" may end the program, and the icon with it, from inside the icon's own window.
TEST_F(TrayIconTest, QuitMayDestroyTheIcon) {
    std::unique_ptr<TrayIcon> icon;
    bool quit = false;
    icon = std::make_unique<TrayIcon>(
        TrayActions{{}, {}, [&] {
                        icon.reset();
                        quit = true;
                    }},
        true, shell.notify());
    const HWND window = icon->window();
    ::SendMessageW(window, WM_COMMAND, TrayIcon::Quit, 0);
    EXPECT_TRUE(quit);
    EXPECT_EQ(icon, nullptr);
    EXPECT_EQ(shell.last().message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_FALSE(::IsWindow(window));
}

// The menu is read from inside its own loop, and closed again.
TEST_F(TrayIconTest, TheMenuOpensOnTheIconsContextMenu) {
    for (const bool newEvents : {true, false}) {
        SCOPED_TRACE(newEvents);
        shell.newEvents = newEvents;
        const auto icon = makeIcon();
        static std::vector<std::wstring> items;
        items.clear();
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
            const HWND popup = ::FindWindowW(L"#32768", nullptr);
            if (popup == nullptr || !::IsWindowVisible(popup) || !items.empty()) return;
            auto* menu = reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0));
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
                wchar_t text[64] = {};
                ::GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
                items.emplace_back(text);
            }
            ::EndMenu();
        });
        fromIcon(*icon, newEvents ? WM_CONTEXTMENU : WM_RBUTTONUP, MAKEWPARAM(100, 100));
        ::KillTimer(nullptr, timer);
        EXPECT_EQ(items, (std::vector<std::wstring>{L"История линии", L"Главное окно", L"", L"Выход"}));
        EXPECT_TRUE(asked.empty());
    }
}

// Explorer that starts again has an empty notification area and says so to every window.
TEST_F(TrayIconTest, ComesBackWhenExplorerRestarts) {
    const auto icon = makeIcon();
    icon->showSample(kGoodLine, {});
    shell.calls.clear();
    ::SendMessageW(icon->window(), ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    ASSERT_EQ(shell.messages(), (std::vector<DWORD>{NIM_ADD, NIM_SETVERSION}));
    EXPECT_NE(shell.calls[0].data.hIcon, nullptr);
    EXPECT_STREQ(shell.calls[0].data.szTip,
                 L"QIRVEL — история линии\nСкорость: 8128 / 1023 кбит/с\nСигнал/Шум: 12.4 / 15.0 дБ");
}

// Without a taskbar the shell refuses the icon: it is added with the next sample, and a
// balloon waits for no one.
TEST_F(TrayIconTest, WithoutATaskbarTheIconIsAddedLater) {
    shell.taskbar = false;
    const auto icon = makeIcon();
    EXPECT_FALSE(icon->inNotificationArea());
    icon->showSample(kGoodLine, {{0, EventKind::ModemSilent, nullopt, nullopt, nullopt, nullopt}});
    EXPECT_EQ(shell.messages(), (std::vector<DWORD>{NIM_ADD, NIM_ADD}));
    EXPECT_FALSE(icon->inNotificationArea());
    shell.taskbar = true;
    icon->showSample(kGoodLine, {});
    EXPECT_TRUE(icon->inNotificationArea());
    EXPECT_EQ(shell.last().message, static_cast<DWORD>(NIM_SETVERSION));
    EXPECT_STREQ(shell.calls[shell.calls.size() - 2].data.szTip,
                 L"QIRVEL — история линии\nСкорость: 8128 / 1023 кбит/с\nСигнал/Шум: 12.4 / 15.0 дБ");
}

TEST_F(TrayIconTest, IsRemovedWithTheObject) {
    auto icon = makeIcon();
    const HWND window = icon->window();
    icon.reset();
    EXPECT_EQ(shell.last().message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(shell.last().data.hWnd, window);
    EXPECT_EQ(shell.last().data.uID, shell.calls[0].data.uID);
    EXPECT_FALSE(::IsWindow(window));
    // An icon the shell never took is not asked away.
    shell.taskbar = false;
    shell.calls.clear();
    makeIcon().reset();
    EXPECT_EQ(shell.messages(), (std::vector<DWORD>{NIM_ADD}));
}

struct FitCase {
    const char* name;
    std::string text;
    std::size_t capacity;
    std::wstring expected;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class FitInto : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitInto, CutsAfterAWholeCharacter) {
    const std::wstring fitted = fitInto(GetParam().text, GetParam().capacity);
    EXPECT_EQ(fitted, GetParam().expected);
    EXPECT_LT(fitted.size(), GetParam().capacity);
}

// "𝄞" is a surrogate pair; "й" below is "и" with its combining breve.
INSTANTIATE_TEST_SUITE_P(
    Texts, FitInto,
    ::testing::Values(FitCase{"Fits", "Сигнал", 7, L"Сигнал"},
                      FitCase{"OneTooMany", "Сигнал", 6, L"Сигн…"},
                      FitCase{"PairAcrossTheCut", "ab𝄞cd", 5, L"ab…"},
                      FitCase{"PairBeforeTheCut", "ab𝄞cd", 6, L"ab𝄞…"},
                      FitCase{"AccentAcrossTheCut", "Мои\xCC\x86 модем", 5, L"Мо…"},
                      FitCase{"AccentBeforeTheCut", "Мои\xCC\x86 модем", 6, L"Мои\x0306…"},
                      FitCase{"TooltipField", std::string(200, 'x'), 128, std::wstring(126, L'x') + L"…"}),
    [](const auto& info) { return std::string(info.param.name); });

// Wine's own notification area: the icon is really added, can be changed while the object
// lives, and is gone with it.
TEST(SystemNotificationArea, HoldsTheIconWhileTheObjectLives) {
    NOTIFYICONDATAW added{};
    const ShellNotify system = systemNotificationArea();
    auto icon = std::make_unique<TrayIcon>(TrayActions{}, true, [&](DWORD message, NOTIFYICONDATAW& data) {
        if (message == NIM_ADD) added = data;
        return system(message, data);
    });
    ASSERT_TRUE(icon->inNotificationArea());
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = added.hWnd;
    data.uID = added.uID;
    data.uFlags = NIF_TIP;
    EXPECT_TRUE(::Shell_NotifyIconW(NIM_MODIFY, &data));
    icon.reset();
    EXPECT_FALSE(::Shell_NotifyIconW(NIM_MODIFY, &data));
}

}  // namespace
}  // namespace qirvel::testing
