// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: maintenance actions without a user, run in the order given.
#include "app/command_line.h"

#include "base/text.h"
#include "base/views.h"
#include "modem/maintenance.h"
#include "modem/model_traits.h"
#include "platform/toolkit.h"
#include "recorder/recording_settings.h"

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

std::optional<MonitorToken> findMonitorToken(std::string_view argumentText) {
    for (const auto& token : splitCommandLine(argumentText)) {
        if (token.key != "monitor") continue;
        MonitorToken monitor;
        if (token.hasValue) {
            monitor.seconds = parseSampleSeconds(token.value);
            monitor.valid = monitor.seconds.has_value();
        }
        return monitor;
    }
    return std::nullopt;
}

namespace {

std::string listedModelNames() {
    std::string names;
    for (const std::string_view model : listedModels()) {
        if (!names.empty()) names += ", ";
        names += model;
    }
    return names;
}

// Selecting a model the list does not hold would leave the window with none, and Next would
// open a main window prepared for no model: the earlier choice stands instead.
void selectAndGoOn(const std::string& model, SelectionView& selection, const CommandLineNote& note) {
    if (!selection.selectByText(model)) {
        note("dev:" + model + ": the model list holds no such model (" + listedModelNames() +
             "); the token changes nothing");
        return;
    }
    selection.next();
}

}  // namespace

void executeCommandLine(std::string_view argumentText, const ModemLink& link, Toolkit& toolkit,
                        SelectionView& selection, const CommandLineNote& note, LineMonitorRunner* monitor) {
    for (const auto& token : splitCommandLine(argumentText)) {
        if (token.key == "dev") {
            // Without a value, or with an empty one, there is nothing to select: skipped.
            if (token.value.empty()) continue;
            selectAndGoOn(token.value, selection, note);
        } else if (token.key == "relogin") {
            reloginSilently(link, toolkit);
        } else if (token.key == "reboot") {
            rebootSilently(link);
        } else if (token.key == "exit") {
            toolkit.endProgram();
            return;
        } else if (token.key == "resetdsl") {
            resetDslLine(link);
        } else if (token.key == "monitor" && monitor != nullptr) {
            monitor->monitor(token.hasValue ? parseSampleSeconds(token.value) : std::nullopt);
            return;
        }
    }
}

}  // namespace qirvel
