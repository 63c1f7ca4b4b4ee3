// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry point: builds the run's state and platform seams, shows the model
// selection window and runs the command line.
#include <QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "base/app_context.h"
#include "base/provider_profile.h"
#include "base/run_start.h"
#include "base/settings_file.h"
#include "app/headless_monitor.h"
#include "modem/modem_link.h"
#include "platform/clock.h"
#include "adapters/curl/curl_transport.h"
#include "adapters/networkmanager/dbus_network_manager.h"
#include "adapters/posix/connection_editor_folder.h"
#include "adapters/posix/posix_process_starter.h"
#include "adapters/posix/ras_phonebook.h"
#include "adapters/posix/stop_signals.h"
#include "adapters/qt/background_network_manager.h"
#include "adapters/qt/background_transport.h"
#include "adapters/qt/qt_toolkit.h"
#include "adapters/sqlite/sqlite_history_store.h"
#include "gui/qt/application_info.h"
#include "gui/qt/line_history.h"
#include "gui/qt/model_selection_window.h"
#include "gui/qt/picture_button.h"
#include "adapters/background/wait_limits.h"

using namespace qirvel;

namespace {

bool anyWindowOpen() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) { return window->isVisible(); });
}

}  // namespace

int main(int argc, char** argv) {
    // The settings hold the subscriber's passwords in the clear: no core file may keep a copy.
    const rlimit noCoreFiles{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCoreFiles);

    // Qt takes its own options out of argv; the command line is read as it was given.
    const std::string commandLine = argumentText(argc, argv);
    // Recording without a window must run where there is no display: no Qt application at all.
    if (const auto monitor = findMonitorToken(commandLine)) {
        // First, before any thread: a stop then waits for the sample that runs to be stored.
        StopSignals stop;
        return runHeadlessMonitor(commandLine, *monitor, {stop, kSystemProfilePath});
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationVersion(applicationVersionText());
    QApplication::setOrganizationName(QString::fromLatin1(kOrganisationName));
    // Lets the desktop match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QApplication::setWindowIcon(svgIcon(QStringLiteral(":/icons/zte_logo.svg"), QSize(64, 64)));
    installToolkitTranslation(application);

    ProviderProfile profile;
    AppState state;  // this run's own, alive until the run ends
    const std::string settingsPath = settingsFilePath();
    const RunStart start = startRun(profile, state, settingsPath);
    for (const std::string& note : start.notes) std::fprintf(stderr, "qirvel: %s\n", note.c_str());
    if (!start.usable) {
        std::fprintf(stderr, "qirvel: %s\n", start.refusal.c_str());
        return 2;
    }

    PageTables tables;
    CurlTransport curl(profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs);
    // The windows' requests run off the window thread; the command line's stay on it.
    BackgroundTransport http(curl, waitLimitsOf(profile));
    QtToolkit toolkit;
    SteadyClock clock;
    const SystemWallClock wallClock;
    PosixProcessStarter processes;
    ConnectionEditorFolder folder;
    PosixRasPhoneBook phonebook(defaultPhoneBookPath(), static_cast<uint32_t>(profile.rasEntrySize));
    // NetworkManager keeps the dial-up entry where it answers; the phone book otherwise.
    DbusNetworkManager dbusNetworkManager;
    BackgroundNetworkManager networkManager(dbusNetworkManager);
    AppContext context{state,     profile, tables,    http,           toolkit,  clock,
                       processes, folder,  phonebook, networkManager, wallClock};

    const HistoryStoreOpener openHistory = [](std::string& error) -> std::unique_ptr<HistoryStore> {
        return SqliteHistoryStore::open(historyDatabasePath(), &error);
    };

    // Lives for the whole run: the command line drives it after Next has closed it.
    ModelSelectionWindow selection(context, settingsPath, openHistory);
    selection.show();
    executeCommandLine(commandLine, ModemLink(state, http), toolkit, selection,
                       [](const std::string& note) { std::fprintf(stderr, "qirvel: %s\n", note.c_str()); });
    // The user may have closed the last window while the command line ran: the close that would
    // have ended the event loop came before it started, so the run ends here instead of waiting
    // for a window that will never come.
    if (!anyWindowOpen()) return 0;
    return QApplication::exec();
}
