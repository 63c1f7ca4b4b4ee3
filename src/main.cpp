// The program's entry point: builds the run's state and platform seams, shows the model
// selection window and runs the command line.
#include <QApplication>

#include <cstdio>
#include <string>

#include "app/app_context.h"
#include "app/command_line.h"
#include "app/provider_profile.h"
#include "app/settings_file.h"
#include "platform/clock.h"
#include "platform/curl/curl_transport.h"
#include "platform/posix/posix_process_starter.h"
#include "platform/posix/ras_phonebook.h"
#include "platform/posix/x11_window_lookup.h"
#include "platform/qt/qt_toolkit.h"
#include "ui/application_info.h"
#include "ui/form3.h"
#include "ui/picture_button.h"

using namespace qirvel;

int main(int argc, char** argv) {
    // Qt takes its own options out of argv; the command line is read as it was given.
    const std::string commandLine = argumentText(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setApplicationVersion(applicationVersionText());
    QApplication::setWindowIcon(svgIcon(QStringLiteral(":/icons/zte_logo.svg"), QSize(64, 64)));
    installToolkitTranslation(application);

    ProviderProfile profile;
    if (!providerProfileFromEnvironment(profile)) {
        std::fprintf(stderr, "qirvel: the provider profile named by QIRVEL_PROFILE cannot be read\n");
        return 2;
    }
    AppState& state = theAppState();
    state = startState(profile);
    const std::string settingsPath = settingsFilePath();
    readSettings(settingsPath, state);

    PageTables tables;
    CurlTransport http(profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs);
    QtToolkit toolkit;
    SteadyClock clock;
    PosixProcessStarter processes;
    X11WindowLookup windows;
    PosixRasPhoneBook phonebook(defaultPhoneBookPath(), static_cast<uint32_t>(profile.rasEntrySize));
    AppContext context{state, profile, tables, http, toolkit, clock, processes, windows, phonebook};

    auto* selection = new Form3(context, settingsPath);
    selection->show();
    executeCommandLine(commandLine, context, *selection);
    return QApplication::exec();
}
