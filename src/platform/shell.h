// SPDX-License-Identifier: GPL-3.0-or-later
// Starting outside programs: the diagnostics window's console probes.
#pragma once

#include <string>
#include <vector>

namespace qirvel {

enum class CommandKind { IpConfig, Ping, Telnet, TraceRoute };

// A command as the program means it: the probe and its values (address, host, port, site).
// Each system's starter makes its own command of them: the Windows one the line its shell has
// always been given, a POSIX one a local tool started from an argument list without a shell.
struct ShellCommand {
    CommandKind kind = CommandKind::IpConfig;
    std::vector<std::string> arguments;
};

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // Starts without waiting; false when nothing could be started.
    virtual bool start(const ShellCommand& command) = 0;
};

}  // namespace qirvel
