// The command line: tokens split at "--", each a key or a key ":" value, run in order.
#pragma once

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

// On POSIX the argument text is argv[1..] joined by single spaces.
std::string argumentText(int argc, const char* const* argv);

std::vector<CommandToken> splitCommandLine(std::string_view argumentText);

// Runs the tokens left to right; "exit" ends the program at once through the toolkit.
void executeCommandLine(std::string_view argumentText, const ModemLink& link, Toolkit& toolkit,
                        SelectionView& selection);

}  // namespace qirvel
