// SPDX-License-Identifier: GPL-3.0-or-later
// Starting outside programs: the diagnostics window's console probes.
#pragma once

#include <string>
#include <vector>

namespace qirvel {

enum class CommandKind { IpConfig, Ping, Telnet, TraceRoute };

// A command as the program means it. windowsCommandLine is the exact line the Windows
// build hands to its shell; arguments are the values (address, host, port, site) that a
// POSIX starter maps onto a local tool, started from an argument list without a shell.
struct ShellCommand {
    CommandKind kind = CommandKind::IpConfig;
    std::vector<std::string> arguments;
    std::string windowsCommandLine;
};

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // Starts without waiting; false when nothing could be started.
    virtual bool start(const ShellCommand& command) = 0;
};

}  // namespace qirvel
