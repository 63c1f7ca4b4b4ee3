// The command line: maintenance actions without a user, run in the order given.
#include "app/command_line.h"

#include "base/text.h"
#include "base/views.h"
#include "modem/maintenance.h"
#include "platform/toolkit.h"

namespace qirvel {

std::string argumentText(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

std::vector<CommandToken> splitCommandLine(std::string_view argumentText) {
    std::vector<CommandToken> tokens;
    for (const auto token : splitAt(argumentText, "--")) {
        if (token.empty()) continue;
        const auto pieces = splitAt(token, ":");
        CommandToken command;
        command.key = trimSpaces(pieces[0]);
        if (pieces.size() > 1) {
            command.value = std::string(pieces[1]);
            command.hasValue = true;
        }
        tokens.push_back(std::move(command));
    }
    return tokens;
}

void executeCommandLine(std::string_view argumentText, const ModemLink& link, Toolkit& toolkit,
                        SelectionView& selection) {
    for (const auto& token : splitCommandLine(argumentText)) {
        if (token.key == "dev") {
            // Without a value there is nothing to select; the token is skipped.
            if (!token.hasValue) continue;
            selection.selectByText(token.value);
            selection.next();
        } else if (token.key == "relogin") {
            reloginSilently(link, toolkit);
        } else if (token.key == "reboot") {
            rebootSilently(link);
        } else if (token.key == "exit") {
            toolkit.endProgram();
            return;
        } else if (token.key == "resetdsl") {
            resetDslLine(link);
        }
    }
}

}  // namespace qirvel
