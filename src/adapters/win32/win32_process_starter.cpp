// SPDX-License-Identifier: GPL-3.0-or-later
// Console probes through cmd, from CreateProcessW.
#include "adapters/win32/win32_process_starter.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/windows_system.h"

namespace qirvel {

namespace {

// "/k" keeps the console open for reading the output, "/x" turns the command extensions on.
constexpr char kConsolePrefix[] = "cmd /x/k ";

bool startsLikeOption(const std::string& value) { return !value.empty() && (value[0] == '-' || value[0] == '/'); }

// One argument by the Windows rules: as it stands unless it holds a blank, else in quotes; a
// backslash before the closing quote is doubled so the quote still ends the argument.
std::optional<std::string> argument(const std::string& value) {
    if (value.empty() || holdsShellSyntax(value) || startsLikeOption(value)) return std::nullopt;
    if (value.find_first_of(" \t") == std::string::npos) return value;
    std::string quoted = "\"" + value;
    const auto backslashes = value.size() - value.find_last_not_of('\\') - 1;
    quoted.append(backslashes, '\\');
    return quoted + "\"";
}

std::optional<std::string> joined(const std::vector<std::string>& values, std::size_t count) {
    if (values.size() != count) return std::nullopt;
    std::string line;
    for (const auto& value : values) {
        const auto one = argument(value);
        if (!one) return std::nullopt;
        line += (line.empty() ? "" : " ") + *one;
    }
    return line;
}

std::optional<std::string> probeLine(const ShellCommand& command) {
    switch (command.kind) {
        case CommandKind::IpConfig: return std::string("ipconfig");
        case CommandKind::Ping: {
            const auto address = joined(command.arguments, 1);
            if (!address) return std::nullopt;
            return "ping " + *address;
        }
        case CommandKind::Telnet: {
            const auto hostAndPort = joined(command.arguments, 2);
            if (!hostAndPort) return std::nullopt;
            return "telnet " + *hostAndPort;
        }
        case CommandKind::TraceRoute: {
            const auto site = joined(command.arguments, 1);
            if (!site) return std::nullopt;
            return "tracert -d " + *site;
        }
    }
    return std::nullopt;
}

}  // namespace

bool holdsShellSyntax(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char ch) {
        return std::string_view("\"%!^&|<>()\r\n").find(ch) != std::string_view::npos ||
               static_cast<unsigned char>(ch) < 0x20;
    });
}

std::wstring systemCommandInterpreter() {
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(folder, length) + L"\\cmd.exe";
}

std::string windowsCommandLine(const ShellCommand& command) {
    const auto probe = probeLine(command);
    return probe ? kConsolePrefix + *probe : std::string();
}

bool launchProcess(const ProcessLaunch& launch) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(launch.hidden ? SW_HIDE : SW_SHOWNORMAL);
    const DWORD flags = launch.hidden ? CREATE_NO_WINDOW : CREATE_NEW_CONSOLE;
    // CreateProcessW may write into the line it is given.
    std::vector<wchar_t> line(launch.commandLine.begin(), launch.commandLine.end());
    line.push_back(L'\0');
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(launch.application.c_str(), line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                          &startup, &process))
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

bool Win32ProcessStarter::start(const ShellCommand& command) {
    const std::string line = windowsCommandLine(command);
    const std::wstring application = systemCommandInterpreter();
    if (line.empty() || application.empty()) return false;
    return launcher_({application, toUtf16(line), false});
}

}  // namespace qirvel
