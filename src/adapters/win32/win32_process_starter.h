// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the console probes on Windows through cmd, with the command lines the program has
// always used.
#pragma once

#include <functional>
#include <string>

#include "platform/shell.h"

namespace qirvel {

// The line cmd gets for a probe: "cmd /x/k ping 198.51.100.53". A value goes in as one
// argument, quoted by the Windows rules where it holds a blank; empty when a value could not
// stay one plain argument (cmd's own syntax, a leading "-" or "/") or the command lacks its
// values.
std::string windowsCommandLine(const ShellCommand& command);

// Whether cmd would read something in the text as its own syntax even inside quotes (% and !
// expand) or run a second command: such a text never goes on a line.
bool holdsShellSyntax(const std::string& text);

// cmd.exe of the system folder, never one that happens to lie in the working folder; empty
// when the system folder is unknown.
std::wstring systemCommandInterpreter();

// What CreateProcessW is given: the program, the line, and whether the window is hidden or a
// new console in front.
struct ProcessLaunch {
    std::wstring application;
    std::wstring commandLine;
    bool hidden = false;
};

// Starts the process without waiting for it; false when it could not be started.
bool launchProcess(const ProcessLaunch& launch);

class Win32ProcessStarter : public ProcessStarter {
public:
    using Launcher = std::function<bool(const ProcessLaunch&)>;
    explicit Win32ProcessStarter(Launcher launcher = launchProcess) : launcher_(std::move(launcher)) {}

    bool start(const ShellCommand& command) override;

private:
    Launcher launcher_;
};

}  // namespace qirvel
