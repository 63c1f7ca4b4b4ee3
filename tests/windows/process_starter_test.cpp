// SPDX-License-Identifier: GPL-3.0-or-later
// The command lines cmd gets for the console probes on Windows, the values that never reach
// one, and how the process is started.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>

#include "adapters/win32/win32_process_starter.h"
#include "dialup/probes.h"

namespace qirvel::testing {
namespace {

struct LineCase {
    const char* name;
    ShellCommand command;
    const char* line;
};

class CommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, IsTheDescribedOne) {
    EXPECT_EQ(windowsCommandLine(GetParam().command), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsProcesses, CommandLine,
    ::testing::Values(
        LineCase{"IpConfig", ipConfigCommand(), "cmd /x/k ipconfig"},
        LineCase{"PingDns", pingCommand("198.51.100.53"), "cmd /x/k ping 198.51.100.53"},
        LineCase{"TelnetSmtp", telnetCommand("mail.lorva.example", kSmtpPort), "cmd /x/k telnet mail.lorva.example 25"},
        LineCase{"TelnetPop", telnetCommand("mail.lorva.example", kPopPort), "cmd /x/k telnet mail.lorva.example 110"},
        LineCase{"TraceRoute", traceRouteCommand("www.lorva.example"), "cmd /x/k tracert -d www.lorva.example"},
        LineCase{"TraceRouteIpv6", traceRouteCommand("2001:db8::1"), "cmd /x/k tracert -d 2001:db8::1"},
        // The values of the diagnostics window's tests: its profile's and the typed sites.
        LineCase{"PingProfileDns", pingCommand("203.0.113.53"), "cmd /x/k ping 203.0.113.53"},
        LineCase{"TelnetProfileSmtp", telnetCommand("mail.example.net", kSmtpPort), "cmd /x/k telnet mail.example.net 25"},
        LineCase{"TelnetProfilePop", telnetCommand("mail.example.net", kPopPort), "cmd /x/k telnet mail.example.net 110"},
        LineCase{"TraceProfileSite", traceRouteCommand("trace.example.org"), "cmd /x/k tracert -d trace.example.org"},
        LineCase{"TraceTypedName", traceRouteCommand("ya.ru"), "cmd /x/k tracert -d ya.ru"},
        LineCase{"TraceTypedAddress", traceRouteCommand("198.51.100.7"), "cmd /x/k tracert -d 198.51.100.7"},
        LineCase{"TraceTypedRootedName", traceRouteCommand("trace.example.org."), "cmd /x/k tracert -d trace.example.org."},
        // A value with a blank stays one argument; a backslash before the closing quote is doubled.
        LineCase{"BlankQuoted", traceRouteCommand("a b"), "cmd /x/k tracert -d \"a b\""},
        LineCase{"BackslashBeforeQuote", traceRouteCommand("a b\\"), "cmd /x/k tracert -d \"a b\\\\\""},
        // cmd's own syntax, options and missing values start nothing.
        LineCase{"SecondCommand", traceRouteCommand("a&calc"), ""},
        LineCase{"Pipe", pingCommand("a|b"), ""},
        LineCase{"Variable", traceRouteCommand("%PATH%"), ""},
        LineCase{"Quote", traceRouteCommand("a\"b"), ""},
        LineCase{"Caret", traceRouteCommand("a^b"), ""},
        LineCase{"LineBreak", traceRouteCommand("a\r\nb"), ""},
        LineCase{"DashOption", traceRouteCommand("-h"), ""},
        LineCase{"SlashOption", traceRouteCommand("/?"), ""},
        LineCase{"Empty", traceRouteCommand(""), ""},
        LineCase{"NoValue", ShellCommand{CommandKind::Ping, {}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

std::wstring lower(std::wstring text) {
    for (auto& ch : text) ch = static_cast<wchar_t>(std::towlower(ch));
    return text;
}

struct Recorder {
    std::vector<ProcessLaunch> launches;
    Win32ProcessStarter starter{[this](const ProcessLaunch& launch) {
        launches.push_back(launch);
        return true;
    }};
};

TEST(WindowsProcesses, ProbesOpenAConsoleOfTheSystemsCmd) {
    Recorder recorder;
    ASSERT_TRUE(recorder.starter.start(pingCommand("198.51.100.53")));
    ASSERT_EQ(recorder.launches.size(), 1u);
    const auto& launch = recorder.launches[0];
    EXPECT_TRUE(lower(launch.application).ends_with(L"\\system32\\cmd.exe")) << launch.application;
    EXPECT_NE(launch.application.find(L':'), std::wstring::npos) << "a full path, never a search";
    EXPECT_EQ(launch.commandLine, L"cmd /x/k ping 198.51.100.53");
    EXPECT_FALSE(launch.hidden);
}

TEST(WindowsProcesses, AnUnsafeValueStartsNothing) {
    Recorder recorder;
    EXPECT_FALSE(recorder.starter.start(traceRouteCommand("x & del *")));
    EXPECT_TRUE(recorder.launches.empty());
}

TEST(WindowsProcesses, CreateProcessStartsAndReportsFailure) {
    wchar_t system[MAX_PATH];
    ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
    EXPECT_TRUE(launchProcess({std::wstring(system) + L"\\cmd.exe", L"cmd /x/c exit", true}));
    EXPECT_FALSE(launchProcess({std::wstring(system) + L"\\no-such-program.exe", L"x", true}));
}

}  // namespace
}  // namespace qirvel::testing
