// SPDX-License-Identifier: GPL-3.0-or-later
// Starting local tools on Linux in place of cmd: detached, from argument lists.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace qirvel {

// A terminal emulator and the option after which it takes a program and its arguments as
// separate words (gnome-terminal's and xfce4-terminal's "-e" would split one string instead).
struct Terminal {
    std::string program;
    std::string runOption;
};

// What this computer offers for the commands.
struct LocalTools {
    std::optional<Terminal> terminal;
    bool hasTelnet = false;
};

// The full path of a program in an absolute directory on PATH (or the name itself when it
// holds a "/" and is executable); empty when there is none. Empty and relative entries are
// passed over.
std::string findOnPath(const std::string& program);

LocalTools findLocalTools();

// The argument list that carries the command out with these tools; empty when they cannot,
// or when a value would reach a tool as an option.
std::vector<std::string> posixArgv(const ShellCommand& command, const LocalTools& tools);

// A program and its arguments, prepared before a fork: a forked child of a threaded program
// may only make async-signal-safe calls, so nothing is looked up or allocated there.
class ChildProgram {
public:
    explicit ChildProgram(std::vector<std::string> arguments);
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool found() const { return !path_.empty(); }
    // For the forked child: stdin from /dev/null, stdout to outputFd unless it is -1, no other
    // inherited descriptor but keptFd, default signal handling; then exec. Returns on failure.
    void exec(int outputFd, int keptFd) const;

private:
    std::string path_;
    std::vector<std::string> arguments_;
    std::vector<char*> argv_;
};

// Starts the program in a session of its own without waiting for it; the program is the
// grandchild of this process, so it never lingers here as a zombie. False when it could not
// be started.
bool startDetached(const std::vector<std::string>& arguments);

// Starts the program as a child of this process, in a session of its own, without waiting
// for it: the caller reaps it. -1 when it could not be started.
pid_t startChild(const std::vector<std::string>& arguments);

class PosixProcessStarter : public ProcessStarter {
public:
    bool start(const ShellCommand& command) override;
};

}  // namespace qirvel
