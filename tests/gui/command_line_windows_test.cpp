// SPDX-License-Identifier: GPL-3.0-or-later
// The command line over the real windows and Qt's own event processing: what a token lets run
// between and inside the actions (a close's deferred deletion, a modal dialog's loop) really runs.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fakes.h"
#include "gui/gui_support.h"
#include "adapters/qt/qt_toolkit.h"
#include "processes.h"
#include "gui/qt/interface_dialog.h"
#include "gui/qt/main_window.h"
#include "gui/qt/model_selection_window.h"

namespace qirvel {
namespace {

using testing::TempDir;
using testing::TestContext;

// Qt's event processing as the program has it; a box would wait for a user, so none may come,
// and the end of the run is only counted.
class RealEventsToolkit final : public QtToolkit {
public:
    MsgAnswer messageBox(const std::string& text, const std::string&, MsgIcon, MsgButtons) override {
        ADD_FAILURE() << "a box on the command line: " << text;
        return MsgAnswer::Ok;
    }
    std::string inputBox(const std::string& prompt, const std::string&, const std::string&) override {
        ADD_FAILURE() << "an input box on the command line: " << prompt;
        return {};
    }
    void endProgram() override { ++ends; }

    int ends = 0;
};

std::vector<MainWindow*> mainWindows() {
    std::vector<MainWindow*> found;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<MainWindow*>(window)) found.push_back(main);
    return found;
}

// Presses "Продолжить" in each interface dialog from inside its own modal loop, as a user would,
// and, when told, then closes the main window that is open, as the next thing the user does.
class InterfaceDialogAnswerer {
public:
    explicit InterfaceDialogAnswerer(bool thenCloseTheMainWindow = false) {
        poll_.setInterval(1);
        QObject::connect(&poll_, &QTimer::timeout, [this, thenCloseTheMainWindow] {
            auto* dialog = qobject_cast<InterfaceDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog == answered_) return;
            answered_ = dialog;
            ++count;
            control<QPushButton>(dialog, forms::interface_dialog::proceedButton)->click();
            if (thenCloseTheMainWindow) QTimer::singleShot(0, [] {
                for (MainWindow* main : mainWindows())
                    if (main->isVisible()) main->close();
            });
        });
        poll_.start();
    }

    int count = 0;

private:
    QTimer poll_;
    QPointer<QWidget> answered_;
};

struct TokenCase {
    const char* name;
    const char* line;
    bool portRemembered;
    std::string model;        // of the one main window at the end
    int interfaceDialogs;     // asked by an 831AII with no remembered port
    std::string lastRequest;  // the last token's, which must still run
};

class RealWindowsTest : public ::testing::Test {
protected:
    ~RealWindowsTest() override { deleteProgramWindows(); }

    // What the event loop would run next: deferred deletions among them.
    static void runPendingEvents() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TestContext t;
    RealEventsToolkit toolkit;
    AppContext context{t.state,   t.profile,   t.tables, t.http, toolkit, t.clock, t.processes,
                       t.folder,  t.ras, t.networkManager};
    TempDir temp;
    std::vector<std::string> notes;
    CommandLineNote note = [this](const std::string& text) { notes.push_back(text); };
};

class CommandLineOverRealWindows : public RealWindowsTest, public ::testing::WithParamInterface<TokenCase> {};

// Next closes the selection window while the command line still has tokens for it; the events
// that a later token runs must not take the window away, and each "dev" token after the first
// prepares the main window that the first one opened.
TEST_P(CommandLineOverRealWindows, EveryTokenRunsToItsEndOverOneMainWindow) {
    const TokenCase& c = GetParam();
    if (c.portRemembered) t.state.rememberedPort = ModemPort::Ethernet;
    auto selection = std::make_unique<ModelSelectionWindow>(context, temp.file("qirvel.txt"));
    const QPointer<ModelSelectionWindow> selectionAlive(selection.get());
    selection->show();
    InterfaceDialogAnswerer answerer;

    executeCommandLine(c.line, t.link(), toolkit, *selection, note);
    runPendingEvents();

    ASSERT_TRUE(selectionAlive) << "the selection window was freed under the command line";
    EXPECT_FALSE(selection->isVisible());
    EXPECT_EQ(answerer.count, c.interfaceDialogs);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(t.state.model, c.model);
    const std::vector<MainWindow*> windows = mainWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(windows.front()->isVisible());
    EXPECT_EQ(control<QLabel>(windows.front(), forms::main_window::modelLabel)->text().toStdString(), c.model);
    ASSERT_FALSE(t.http.calls.empty());
    EXPECT_EQ(t.http.calls.back().path, c.lastRequest);
    EXPECT_EQ(toolkit.ends, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, CommandLineOverRealWindows,
    ::testing::Values(
        // The relogin lets pending events run: the closed selection window's deletion among them.
        TokenCase{"ReloginBetweenModels", "--dev:ZXDSL 831--relogin--dev:ZXDSL 531BII--reboot", true, "ZXDSL 531BII",
                  0, "/clear.html"},
        // The interface dialog runs its own event loop inside Next.
        TokenCase{"InterfaceDialogInsideNext", "--dev:ZXDSL 831--dev:ZXDSL 831AII--reboot", false, "ZXDSL 831AII", 1,
                  "/clear.html"},
        TokenCase{"BothOneAfterTheOther", "--dev:ZXDSL 831AII--relogin--dev:ZXDSL 831CII--dev:ZXDSL 831AII--reboot",
                  false, "ZXDSL 831AII", 1, "/clear.html"}),
    [](const auto& info) { return std::string(info.param.name); });

// The interface dialog of a later "dev" token lets events run over the main window that is open:
// the user may close it then. That close stands; a model named after it opens a new main window.
TEST_F(RealWindowsTest, MainWindowClosedWhileALaterTokenPreparesItStaysClosed) {
    struct Case {
        const char* line;
        std::string model;       // of the main window open at the end, if any
        std::string rebootPath;  // the last model's, which the reboot token still uses
    };
    const Case cases[] = {
        {"--dev:ZXDSL 831--dev:ZXDSL 831AII--reboot", "", "/clear.html"},
        {"--dev:ZXDSL 831--dev:ZXDSL 831AII--dev:ZXDSL 831CII--reboot", "ZXDSL 831CII", "/rebootinfo.cgi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        t.state = startState(t.profile);
        t.http.calls.clear();
        const TempDir settings;
        auto selection = std::make_unique<ModelSelectionWindow>(context, settings.file("qirvel.txt"));
        const QPointer<ModelSelectionWindow> selectionAlive(selection.get());
        selection->show();
        InterfaceDialogAnswerer answerer(/*thenCloseTheMainWindow=*/true);

        executeCommandLine(c.line, t.link(), toolkit, *selection, note);
        runPendingEvents();

        ASSERT_TRUE(selectionAlive);
        EXPECT_EQ(answerer.count, 1);
        EXPECT_TRUE(settings.exists("qirvel.txt")) << "the closed main window saved the settings";
        ASSERT_FALSE(t.http.calls.empty());
        EXPECT_EQ(t.http.calls.back().path, c.rebootPath);
        const std::vector<MainWindow*> windows = mainWindows();
        if (c.model.empty()) {
            EXPECT_TRUE(windows.empty());
        } else {
            ASSERT_EQ(windows.size(), 1u);
            EXPECT_TRUE(windows.front()->isVisible());
            EXPECT_EQ(control<QLabel>(windows.front(), forms::main_window::modelLabel)->text().toStdString(), c.model);
        }
        selection.reset();
        deleteProgramWindows();
    }
}

}  // namespace
}  // namespace qirvel
