// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program's entry point: the command line's silent actions without a window, and
// otherwise the windows over the same core.
#include <windows.h>

#include <cstdio>
#include <string>

#include "adapters/background/wait_limits.h"
#include "adapters/curl/curl_transport.h"
#include "adapters/sqlite/sqlite_history_store.h"
#include "adapters/win32/console_stop.h"
#include "adapters/win32/console_toolkit.h"
#include "adapters/win32/windows_start.h"
#include "app/command_line.h"
#include "app/headless_monitor.h"
#include "base/app_context.h"
#include "base/provider_profile.h"
#include "base/run_start.h"
#include "base/settings_file.h"
#include "base/views.h"
#include "gui/win32/form_window.h"
#include "gui/win32/main_window.h"
#include "gui/win32/model_selection_window.h"
#include "gui/win32/win32_toolkit.h"
#include "gui/win32/window_thread_wait.h"
#include "modem/modem_link.h"

using namespace qirvel;

namespace {

// Exit status of a run that cannot go on, as on Linux.
constexpr int kRefused = 2;

void note(const std::string& text) { std::fprintf(stderr, "qirvel: %s\n", text.c_str()); }

// A silent run reaches no window: "dev" is refused before any token runs.
class NoSelectionWindow : public SelectionView {
public:
    bool selectByText(const std::string&) override { return false; }
    void next() override {}
};

// Windows keeps its dial-up entries in the phone book; there is no connection manager to ask.
class NoNetworkManager : public NetworkManager {
public:
    bool available() override { return false; }
    PutConnectionResult putPppoeConnection(const PppoeConnection&) override {
        return {PutConnectionResult::Outcome::Absent, {}};
    }
};

// The program has no console of its own (it is a windowed one): a silent run started from a
// console writes its notes there, unless its output already goes somewhere.
void attachStartingConsole() {
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    if (error != nullptr && error != INVALID_HANDLE_VALUE) return;
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::freopen("CONOUT$", "w", stderr);
}

// True when every token read before "exit" runs without a window.
bool silentRun(std::string_view argumentText) {
    for (const auto& token : splitCommandLine(argumentText)) {
        if (token.key == "exit") return true;
        if (token.key == "dev" && token.hasValue) return false;
    }
    return false;
}

}  // namespace

int main() {
    const std::string commandLine = argumentTextOf(::GetCommandLineW());
    if (const auto monitor = findMonitorToken(commandLine)) {
        joinRecordingConsole();
        // First, before any thread: a stop then waits for the sample that runs to be stored.
        ConsoleStop stop;
        return runHeadlessMonitor(commandLine, *monitor, {stop, systemProfilePath()});
    }
    attachStartingConsole();

    ProviderProfile profile;
    AppState state;
    const std::string settingsPath = settingsFilePath();
    const RunStart start = startRun(profile, state, settingsPath, systemProfilePath());
    for (const std::string& text : start.notes) note(text);
    if (!start.usable) {
        note(start.refusal);
        return kRefused;
    }

    CurlTransport curl(profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs);
    if (silentRun(commandLine)) {
        ConsoleToolkit toolkit;
        NoSelectionWindow selection;
        executeCommandLine(commandLine, ModemLink(state, curl), toolkit, selection, note);
        return 0;
    }

    // The windows' requests run off the window thread; the command line's stay on it.
    Win32WindowThread windowThread;
    OffThreadTransport http(curl, waitLimitsOf(profile), windowThread);
    PageTables tables;
    Win32Toolkit toolkit;
    SteadyClock clock;
    WindowsSystem system;
    NoNetworkManager networkManager;
    AppContext context{state, profile, tables, http, toolkit, clock, system.processes, system.folder, system.phonebook,
                       networkManager};

    // The line history lives in the user's own data folder.
    const HistoryStoreOpener openHistory = [](std::string& error) -> std::unique_ptr<HistoryStore> {
        return SqliteHistoryStore::open(historyDatabasePath(), &error);
    };
    // Next opens the main window; a later "dev" prepares that same window for its model.
    MainWindowPlace mainWindow(context, settingsPath, openHistory);
    // Lives for the whole run: the command line drives it after Next has closed it.
    ModelSelectionWindow selection(context, mainWindow);
    selection.show();
    executeCommandLine(commandLine, ModemLink(state, http), toolkit, selection, note);
    FormWindow::runMessages([] { return FormWindow::openWindows() == 0; });
    return 0;
}
