// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window over the windows' transport (requests off the window thread) and a
// zxdsl-sim of its own, with a private TEMP; what the tests of waiting share.
#pragma once

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QWindow>

#include <string>
#include <vector>

#include "base/settings_file.h"
#include "base/text.h"
#include "fakes.h"
#include "gui/gui_support.h"
#include "modem/model_traits.h"
#include "adapters/curl/curl_transport.h"
#include "adapters/qt/background_transport.h"
#include "processes.h"
#include "gui/qt/main_window.h"
#include "adapters/background/wait_limits.h"

namespace qirvel::testing {

inline const std::string kSceneLogin = "ppp123@kvt";
inline const std::string kScenePassword = "secret";
inline const std::string kSceneWifiKey = "wifikey123";

inline ProviderProfile sceneProfile(const SimProcess& sim, const TempDir& temp, const std::string& limitLines) {
    temp.write("profile.txt", loopbackProfile(sim.address(), limitLines));
    ProviderProfile profile;
    EXPECT_TRUE(loadProviderProfile(temp.file("profile.txt"), profile));
    return profile;
}

// The window system asks a window to close, as its close button does: the request reaches the
// window handle, which hands it to the widget as a spontaneous close.
inline void closeFromWindowSystem(QWidget* window) {
    QCloseEvent event;
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

class BackgroundScene {
public:
    // Lines of the provider profile after the loopback addresses: the limits of the run.
    explicit BackgroundScene(const std::string& limitLines)
        : profile(sceneProfile(sim, temp, limitLines)),
          state(startState(profile)),
          curl(profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs),
          http(curl, waitLimitsOf(profile)),
          context{state, profile, tables, http, toolkit, clock, processes, folder, ras, networkManager} {}
    BackgroundScene(const BackgroundScene&) = delete;
    BackgroundScene& operator=(const BackgroundScene&) = delete;
    ~BackgroundScene() { deleteProgramWindows(); }

    std::string settingsPath() const { return temp.file("qirvel.txt"); }

    // The settings a user saved earlier, read as the program reads them at start, and the main
    // window opened for the model over them.
    MainWindow& mainWindow(const std::string& model) {
        sim.fetch("/sim/model?name=" + percentEncode(model));
        settings = "deviceip=" + sim.address() + "\r\nuname=admin\r\nupasswd=vusto\r\nppplogin=" + kSceneLogin +
                   "\r\nppppasswd=" + kScenePassword + "\r\nmode=0\r\nwlanpasswd=" + kSceneWifiKey +
                   "\r\ndevice=" + model + "\r\n";
        temp.write("qirvel.txt", settings);
        readSettings(settingsPath(), state);
        main = new MainWindow(context, settingsPath());
        main->prepareFor(traitsOf(model));
        main->show();
        return *main;
    }

    void fault(const std::string& kind, int ms = 0, const std::string& path = "") const {
        sim.fetch("/sim/fault?kind=" + kind + "&path=" + path + "&ms=" + std::to_string(ms));
    }

    // The modem's requests since the last call, without the simulator's own.
    std::vector<std::string> newRequests() {
        std::vector<std::string> lines;
        const std::vector<std::string> all = sim.requestLines();
        for (std::size_t i = seenRequests_; i < all.size(); ++i)
            if (all[i].rfind("GET /sim/", 0) != 0) lines.push_back(all[i]);
        seenRequests_ = all.size();
        return lines;
    }

    SimProcess sim{{"--lifetime", "120"}};
    TempDir temp;
    ProviderProfile profile;
    AppState state;
    std::string settings;
    PageTables tables;
    CurlTransport curl;
    BackgroundTransport http;
    ScriptedToolkit toolkit;
    FakeClock clock;
    FakeProcessStarter processes;
    FakeConnectionsFolder folder;
    FakeRasApi ras;
    FakeNetworkManager networkManager;
    AppContext context;
    QPointer<MainWindow> main;

private:
    std::size_t seenRequests_ = 0;
};

}  // namespace qirvel::testing
