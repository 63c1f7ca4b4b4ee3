// SPDX-License-Identifier: GPL-3.0-or-later
// Drives token sequences through the real selection and main windows on the offscreen platform,
// with Qt's own event processing inside the actions and a user acting meanwhile, over a fake modem.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <sanitizer/lsan_interface.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/qt/qt_toolkit.h"
#include "app/command_line.h"
#include "base/app_context.h"
#include "base/app_state.h"
#include "base/page_table.h"
#include "base/provider_profile.h"
#include "forms/interface_dialog_form.h"
#include "forms/model_selection_form.h"
#include "modem/modem_link.h"
#include "platform/clock.h"
#include "platform/connections_folder.h"
#include "platform/http_transport.h"
#include "platform/network_manager.h"
#include "platform/ras_api.h"
#include "platform/shell.h"
#include "gui/qt/form_controls.h"
#include "gui/qt/interface_dialog.h"
#include "gui/qt/main_window.h"
#include "gui/qt/model_selection_window.h"
#include "scratch_directory.h"

namespace {

using namespace qirvel;

constexpr char kModemHost[] = "127.0.0.1";
constexpr uint16_t kModemPort = 9;

// Every request must go to the modem the state names; each is answered as the modem would.
class LoopbackOnlyTransport final : public HttpTransport {
public:
    HttpAnswer send(const HttpCall& call) override {
        if (call.host != kModemHost || call.port != kModemPort) std::abort();
        return {"<html><body>OK</body></html>", true, 200};
    }
};

// Qt's event processing as the program has it. Boxes are answered at once, "exit" is counted:
// both would end or block the fuzzing process.
class FuzzToolkit final : public QtToolkit {
public:
    MsgAnswer messageBox(const std::string&, const std::string&, MsgIcon, MsgButtons buttons) override {
        return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
    std::string inputBox(const std::string&, const std::string&, const std::string&) override { return {}; }
    void endProgram() override {
        if (ended) std::abort();  // nothing is read after "exit"
        ended = true;
    }
    bool ended = false;
};

// A key the user presses may start a main window's action: its waits pass in no time, and
// the dial-up step finds nothing to talk to.
class InstantClock final : public Clock {
public:
    std::chrono::steady_clock::time_point now() const override { return now_; }
    void sleepFor(std::chrono::milliseconds duration) override { now_ += duration; }

private:
    std::chrono::steady_clock::time_point now_{};
};
class NoProcesses final : public ProcessStarter {
public:
    bool start(const ShellCommand&) override { return false; }
};
class NoFolder final : public ConnectionsFolder {
public:
    bool open(const FolderRequest&) override { return false; }
    FolderWindow look() override { return {FolderWindow::State::Unseeable}; }
    bool showEntry(WindowId) override { return false; }
};
class NoRas final : public RasApi {
public:
    int32_t queryEntrySize(uint32_t&) override { return -1; }
    int32_t setEntryProperties(const std::string&, const std::vector<uint8_t>&, uint32_t) override { return -1; }
    std::string location() const override { return {}; }
};
class NoNetworkManager final : public NetworkManager {
public:
    bool available() override { return false; }
    PutConnectionResult putPppoeConnection(const PppoeConnection&) override {
        return {PutConnectionResult::Outcome::Absent, {}};
    }
};

// Each step's low four bits pick a token.
constexpr std::array<std::string_view, 16> kTokens{
    "dev:ZXDSL 531BII", "dev:ZXDSL 831AII", "dev:ZXDSL 831CII", "dev:ZXDSL 831",
    "dev:ZXDSL 831C",   "dev:zxdsl 831",    "dev:",             "dev",
    "relogin",          "reboot",           "resetdsl",         "exit",
    " relogin ",        "dev: ZXDSL 831",   "RELOGIN",          "monitor",
};

// Bits 4 to 6 pick what the user does the next time the program lets events run; bit 7 of the
// first step is the interface the user picks whenever the interface dialog asks.
enum class UserAction { None, Enter, Escape, CloseMainWindow, ClickNext };
constexpr std::array<UserAction, 8> kActions{UserAction::None,   UserAction::None,          UserAction::None,
                                             UserAction::None,   UserAction::Enter,         UserAction::Escape,
                                             UserAction::CloseMainWindow, UserAction::ClickNext};

MainWindow* aMainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<MainWindow*>(window)) return main;
    return nullptr;
}

// The main windows the user sees: one the user closed inside a nested event loop waits for
// that loop to end before it is deleted, and is no second main window meanwhile.
int shownMainWindowCount() {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<MainWindow*>(window) && window->isVisible()) ++count;
    return count;
}

// Answers each interface dialog from inside its modal loop, as the user would, or it waits.
// A timer of its own: Qt does not fire a timer again while its slot runs, and a user's click
// may open the dialog from inside the user's slot.
class InterfaceAnswerer {
public:
    explicit InterfaceAnswerer(bool picksEthernet) : picksEthernet_(picksEthernet) {
        tick_.setInterval(0);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<InterfaceDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible()) answer(*dialog);
        });
        tick_.start();
    }

private:
    void answer(InterfaceDialog& dialog) const {
        namespace form = forms::interface_dialog;
        controlOf<QRadioButton>(&dialog, picksEthernet_ ? form::ethernetOption : form::usbOption)->click();
        controlOf<QPushButton>(&dialog, form::proceedButton)->click();
    }

    bool picksEthernet_;
    QTimer tick_;
};

// A user at the screen: one action each time events run, and only where input can arrive, so
// nothing reaches a window that a modal dialog blocks. Keys go through the window system's way
// in, which knows about modality.
class UserAtTheScreen {
public:
    explicit UserAtTheScreen(QPointer<ModelSelectionWindow> selection) : selection_(selection) {
        tick_.setInterval(0);
        QObject::connect(&tick_, &QTimer::timeout, [this] { act(); });
        tick_.start();
    }
    void queue(UserAction action) {
        if (action != UserAction::None) actions_.push_back(action);
    }

private:
    void act() {
        if (actions_.empty()) return;
        const UserAction action = actions_.front();
        actions_.pop_front();
        const bool blocked = QApplication::activeModalWidget() != nullptr;
        switch (action) {
            case UserAction::Enter: press(Qt::Key_Return); break;
            case UserAction::Escape: press(Qt::Key_Escape); break;
            case UserAction::CloseMainWindow:
                if (MainWindow* main = aMainWindow(); main && main->isVisible() && !blocked) main->close();
                break;
            case UserAction::ClickNext:
                if (selection_ && selection_->isVisible() && !blocked)
                    controlOf<QPushButton>(selection_.data(), forms::model_selection::nextButton)->click();
                break;
            case UserAction::None: break;
        }
    }
    static void press(Qt::Key key) {
        if (QWindow* window = QGuiApplication::focusWindow()) QTest::keyClick(window, key);
    }

    QPointer<ModelSelectionWindow> selection_;
    std::deque<UserAction> actions_;
    QTimer tick_;
};

struct Steps {
    std::string line;
    std::deque<UserAction> actions;
    bool picksEthernet = false;
    std::string lastModel;  // of the last listed "dev" token before any "exit"
};

Steps decode(const uint8_t* data, std::size_t size) {
    Steps steps;
    if (size > 0) steps.picksEthernet = (data[0] & 0x80) != 0;
    bool ended = false;
    for (std::size_t i = 0; i < size; ++i) {
        const std::string_view token = kTokens[data[i] & 0x0F];
        steps.line += "--";
        steps.line += token;
        steps.actions.push_back(kActions[(data[i] >> 4) & 0x07]);
        if (token == "exit") ended = true;
        if (!ended && (data[i] & 0x0F) <= 3) steps.lastModel = std::string(token.substr(4));
    }
    return steps;
}

const std::filesystem::path& scratch() {
    static const qirvel::fuzzing::ScratchDirectory directory;
    return directory.path();
}

void runSteps(const Steps& steps) {
    ProviderProfile profile;
    profile.defaultModemAddress = std::string(kModemHost) + ":" + std::to_string(kModemPort);
    profile.ethernetModemAddress = profile.defaultModemAddress;
    profile.usbModemAddress = profile.defaultModemAddress;
    AppState state = startState(profile);
    PageTables tables;
    LoopbackOnlyTransport http;
    FuzzToolkit toolkit;
    InstantClock clock;
    NoProcesses processes;
    NoFolder folder;
    NoRas ras;
    NoNetworkManager networkManager;
    AppContext context{state, profile, tables, http, toolkit, clock, processes, folder, ras, networkManager};

    {
        ModelSelectionWindow selection(context, (scratch() / "qirvel.txt").string());
        const QPointer<ModelSelectionWindow> alive(&selection);
        selection.show();
        const InterfaceAnswerer answerer(steps.picksEthernet);
        UserAtTheScreen user(alive);
        for (const UserAction action : steps.actions) user.queue(action);
        const bool userActs =
            std::any_of(steps.actions.begin(), steps.actions.end(), [](UserAction a) { return a != UserAction::None; });

        executeCommandLine(steps.line, ModemLink(state, http), toolkit, selection, [](const std::string&) {});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        if (!alive) std::abort();
        if (shownMainWindowCount() > 1) std::abort();
        // Without a user, the last listed model is the one the main window is prepared for.
        if (!userActs && !steps.lastModel.empty()) {
            MainWindow* main = aMainWindow();
            if (main == nullptr || !main->isVisible() || state.model != steps.lastModel) std::abort();
        }
    }
    // The main window is the run's to end: it would otherwise outlive this input's state.
    while (MainWindow* main = aMainWindow()) delete main;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No file of the user's is read or written: settings, recording switch and history stay here.
    const std::string home = scratch().string();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("TEMP", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    static int argc = 1;
    static char name[] = "command_line_windows_fuzz";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: Qt is not to be torn down by a static's destructor.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
    QApplication::setQuitOnLastWindowClosed(false);
    // What Qt sets up once, at the first window, font and modal loop, is set up here, before the
    // fuzzer starts counting what each input leaves behind. Fontconfig keeps some of it where
    // LeakSanitizer does not look until Qt is torn down: what this first run keeps is not a leak.
    __lsan_disable();
    const uint8_t warmUp[] = {0x03, 0x08, 0x01, 0x40, 0x00, 0xE1, 0x5B};
    runSteps(decode(warmUp, sizeof warmUp));
    __lsan_enable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    runSteps(decode(data, size));
    return 0;
}
