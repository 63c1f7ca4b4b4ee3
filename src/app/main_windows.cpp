// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program's entry point: for now the command line's silent actions, which need no
// window; a run that would open one says that the windows are not there yet.
#include <windows.h>

#include <cstdio>
#include <string>

#include "adapters/win32/console_toolkit.h"
#include "adapters/win32/windows_start.h"
#include "app/command_line.h"
#include "base/provider_profile.h"
#include "base/run_start.h"
#include "base/settings_file.h"
#include "base/views.h"
#include "modem/modem_link.h"
#include "adapters/curl/curl_transport.h"

using namespace qirvel;

namespace {

// Exit status of a run that cannot go on, as on Linux.
constexpr int kRefused = 2;

// No "dev" token reaches this window: the run is refused before any token runs.
class NoSelectionWindow : public SelectionView {
public:
    bool selectByText(const std::string&) override { return false; }
    void next() override {}
};

// Why the run needs the windows; empty when every token read before "exit" runs without one.
std::string windowsNeeded(std::string_view argumentText) {
    if (findMonitorToken(argumentText)) return "recording the line history";
    for (const auto& token : splitCommandLine(argumentText)) {
        if (token.key == "exit") return {};
        if (token.key == "dev" && token.hasValue) return "the token dev";
    }
    return "a start without the token exit";
}

}  // namespace

int main() {
    const std::string commandLine = argumentTextOf(::GetCommandLineW());
    if (const std::string need = windowsNeeded(commandLine); !need.empty()) {
        std::fprintf(stderr,
                     "qirvel: the windows are not there yet in this Windows edition, and %s needs them; "
                     "it runs the command line's relogin, reboot and resetdsl ending in exit\n",
                     need.c_str());
        return kRefused;
    }

    ProviderProfile profile;
    AppState state;
    const RunStart start = startRun(profile, state, settingsFilePath(), systemProfilePath());
    for (const std::string& note : start.notes) std::fprintf(stderr, "qirvel: %s\n", note.c_str());
    if (!start.usable) {
        std::fprintf(stderr, "qirvel: %s\n", start.refusal.c_str());
        return kRefused;
    }

    CurlTransport http(profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs);
    ConsoleToolkit toolkit;
    NoSelectionWindow selection;
    executeCommandLine(commandLine, ModemLink(state, http), toolkit, selection,
                       [](const std::string& note) { std::fprintf(stderr, "qirvel: %s\n", note.c_str()); });
    return 0;
}
