// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: tokens split at "--", each a key or a key ":" value, run in order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qirvel {

class ModemLink;
class SelectionView;
class Toolkit;

struct CommandToken {
    std::string key;    // spaces trimmed
    std::string value;  // as typed after the first ":", up to a second ":"
    bool hasValue = false;
};

// What the "monitor" token runs: the line recorded without a window until the program is asked
// to stop. Seconds between samples as the token gave them, or none for the configured default.
class LineMonitorRunner {
public:
    virtual ~LineMonitorRunner() = default;
    virtual void monitor(std::optional<int> seconds) = 0;
};

// The first "monitor" token: a program that has one runs without any window. A value that is
// not a whole number of seconds from 10 to 86400 leaves valid false.
struct MonitorToken {
    std::optional<int> seconds;
    bool valid = true;
};
std::optional<MonitorToken> findMonitorToken(std::string_view argumentText);

// On POSIX the argument text is argv[1..] joined by single spaces.
std::string argumentText(int argc, const char* const* argv);

std::vector<CommandToken> splitCommandLine(std::string_view argumentText);

// Where the command line says why it left a token undone; the program writes it to stderr.
using CommandLineNote = std::function<void(const std::string&)>;

// Runs the tokens left to right; "exit" ends the program at once through the toolkit. A "dev"
// token without a value is skipped; one naming a model that the selection does not offer
// changes nothing and is noted. With a monitor runner, "monitor" records until the program is
// asked to stop and is the last token read; without one it is skipped.
void executeCommandLine(std::string_view argumentText, const ModemLink& link, Toolkit& toolkit,
                        SelectionView& selection, const CommandLineNote& note, LineMonitorRunner* monitor = nullptr);

}  // namespace qirvel
