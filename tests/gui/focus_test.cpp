// SPDX-License-Identifier: GPL-3.0-or-later
// Where the keyboard focus is during and after each action of the main window, with the real
// boxes answered as a user would, and that every control shows it has the focus.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "adapters/curl/curl_transport.h"
#include "adapters/qt/qt_toolkit.h"
#include "base/settings_file.h"
#include "base/text.h"
#include "fakes.h"
#include "gui/gui_support.h"
#include "gui/qt/form_style.h"
#include "gui/qt/main_window.h"
#include "gui/qt/model_selection_window.h"
#include "modem/model_traits.h"
#include "processes.h"

namespace qirvel {
namespace {

namespace mw = forms::main_window;

using testing::SimProcess;
using testing::TempDir;

// With QIRVEL_FOCUS_SCREENSHOTS naming a folder, the pictures the cases look at go there too.
const char* shotFolder() { return std::getenv("QIRVEL_FOCUS_SCREENSHOTS"); }

void keepShot(const QImage& image, const std::string& name) {
    if (shotFolder())
        image.save(QDir(QString::fromLocal8Bit(shotFolder())).filePath(QString::fromStdString(name) + ".png"));
}

// Answers each box that opens over the windows from inside its own loop, the next scripted
// answer first and the box's own default (Enter) once the script has run out, and notes what
// the main window looked like meanwhile.
class BoxAnswers : public QObject {
public:
    explicit BoxAnswers(std::deque<QMessageBox::StandardButton> script, std::function<void()> whileShown = {})
        : script_(std::move(script)), whileShown_(std::move(whileShown)) {
        poll_.setInterval(5);
        connect(&poll_, &QTimer::timeout, this, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible() || box == answered_) return;
            answered_ = box;
            ++count;
            if (whileShown_) whileShown_();
            auto* message = qobject_cast<QMessageBox*>(box);
            if (message && !script_.empty()) {
                QAbstractButton* button = message->button(script_.front());
                script_.pop_front();
                if (button) {
                    button->click();
                    return;
                }
            }
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll_.start();
    }

    int count = 0;

private:
    std::deque<QMessageBox::StandardButton> script_;
    std::function<void()> whileShown_;
    QTimer poll_;
    QPointer<QWidget> answered_;
};

// Every control of the window that gets the focus while it is watched.
class FocusWatch : public QObject {
public:
    explicit FocusWatch(const QWidget* window) : window_(window) { QApplication::instance()->installEventFilter(this); }
    ~FocusWatch() override { QApplication::instance()->removeEventFilter(this); }

    std::vector<QString> arrivals;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && target->isWidgetType() &&
            static_cast<QWidget*>(target)->window() == window_)
            arrivals.push_back(target->objectName());
        return false;
    }

private:
    const QWidget* window_;
};

// The simulator on loopback, a settings file as a user saved it, the real toolkit with its boxes.
class FocusScene : public ::testing::Test {
protected:
    ~FocusScene() override { deleteProgramWindows(); }

    MainWindow& mainWindow() {
        const std::string model = "ZXDSL 531BII";
        sim.fetch("/sim/model?name=" + percentEncode(model));
        temp.write("qirvel.txt", "deviceip=" + sim.address() +
                                     "\r\nuname=admin\r\nupasswd=vusto\r\nppplogin=ppp123@kvt\r\nppppasswd=secret"
                                     "\r\nmode=0\r\nwlanpasswd=wifikey123\r\ndevice=" +
                                     model + "\r\n");
        readSettings(temp.file("qirvel.txt"), state);
        main = new MainWindow(context, temp.file("qirvel.txt"));
        main->prepareFor(traitsOf(model));
        main->show();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main));
        return *main;
    }

    SimProcess sim{{"--lifetime", "120"}};
    TempDir temp;
    ProviderProfile profile = [this] {
        temp.write("profile.txt", testing::loopbackProfile(sim.address()));
        ProviderProfile loaded;
        EXPECT_TRUE(loadProviderProfile(temp.file("profile.txt"), loaded));
        return loaded;
    }();
    AppState state = startState(profile);
    PageTables tables;
    CurlTransport http{profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs};
    QtToolkit toolkit;
    testing::FakeClock clock;
    testing::FakeProcessStarter processes;
    testing::FakeConnectionsFolder folder;
    testing::FakeRasApi ras;
    testing::FakeNetworkManager networkManager;
    AppContext context{state, profile, tables, http, toolkit, clock, processes, folder, ras, networkManager};
    QPointer<MainWindow> main;
};

struct ActionCase {
    const char* name;
    const forms::Control* starter;
    std::deque<QMessageBox::StandardButton> answers;
    bool boxes;  // at least one box comes between
};

void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.name; }

const ActionCase kActions[] = {
    // Without NetworkManager the dial-up entry goes to a file, and a box says where.
    {"Configure", &mw::configureButton, {}, true},
    {"CancelledRelogin", &mw::reloginButton, {QMessageBox::No}, true},
    {"Relogin", &mw::reloginButton, {QMessageBox::Yes}, true},
    {"LineReport", &mw::lineParametersButton, {}, false},
    {"WifiSave", &mw::wifiSaveButton, {}, false},
};

class FocusThroughBoxes : public FocusScene, public ::testing::WithParamInterface<ActionCase> {};

// Started from the keyboard, as a screen reader user does: the focus never leaves the control
// for another of the window; the control shows, and tells a screen reader, that it is
// unavailable meanwhile; and the focus is there at the end.
TEST_P(FocusThroughBoxes, StaysOnTheControlThatStartedIt) {
    const ActionCase& c = GetParam();
    networkManager.answers = false;
    MainWindow& form = mainWindow();
    auto* starter = control<QWidget>(&form, *c.starter);
    starter->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), starter);

    bool starterUnavailable = false;
    bool toldUnavailable = false;
    bool pressableMeanwhile = true;
    std::vector<QString> enabledMeanwhile;
    BoxAnswers boxes(c.answers, [&] {
        starterUnavailable = shownUnavailable(starter);
        if (shotFolder()) keepShot(form.grab().toImage(), std::string(c.name) + "-while-a-box-shows");
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(starter);
        toldUnavailable = spoken->state().disabled;
        pressableMeanwhile =
            spoken->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
        for (const forms::Control* other : {&mw::lineParametersButton, &mw::connectionsButton, &mw::reloginButton,
                                            &mw::rebootButton, &mw::configureButton, &mw::wifiSaveButton})
            if (other != c.starter && control<QWidget>(&form, *other)->isEnabled())
                enabledMeanwhile.push_back(control<QWidget>(&form, *other)->objectName());
    });
    FocusWatch watch(&form);
    QTest::keyClick(starter, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(!form.busy(), 20000);

    if (c.boxes) {
        EXPECT_GT(boxes.count, 0);
        EXPECT_TRUE(starterUnavailable);
        EXPECT_TRUE(toldUnavailable) << "a screen reader hears the button as available";
        EXPECT_FALSE(pressableMeanwhile);
        EXPECT_TRUE(enabledMeanwhile.empty()) << enabledMeanwhile.front().toStdString();
    }
    for (const QString& arrived : watch.arrivals) EXPECT_EQ(arrived, starter->objectName());
    EXPECT_EQ(form.focusWidget(), starter);
    // The window comes back to the front when the last box has gone, as a window manager does.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), starter);
    EXPECT_TRUE(starter->isEnabled());
    EXPECT_FALSE(shownUnavailable(starter));
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(starter)->state().disabled);
    EXPECT_FALSE(control<QLineEdit>(&form, mw::wifiKeyBox)->hasSelectedText());
}

INSTANTIATE_TEST_SUITE_P(Actions, FocusThroughBoxes, ::testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });

// A click or a Space that reaches the control holding the focus while its operation runs (the
// events come straight to it, past the box) presses nothing.
TEST_F(FocusScene, ControlHeldForItsOperationRefusesClicksAndKeys) {
    MainWindow& form = mainWindow();
    auto* toggle = control<QPushButton>(&form, mw::speedToggle);
    auto* relogin = control<QPushButton>(&form, mw::reloginButton);
    relogin->setFocus(Qt::TabFocusReason);
    int clicks = 0;
    QObject::connect(relogin, &QPushButton::clicked, [&] { ++clicks; });
    const auto press = [](QWidget* target) {
        const QPointF centre = QRectF(target->rect()).center();
        const QPointF global = target->mapToGlobal(centre);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        }
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(target, &event);
        }
    };
    bool toggleEnabled = true;
    BoxAnswers boxes({QMessageBox::No}, [&] {
        press(relogin);
        toggleEnabled = toggle->isEnabled();
    });
    QTest::keyClick(relogin, Qt::Key_Space);
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(toggleEnabled);
    // Afterwards the control takes them again.
    press(relogin);
    EXPECT_GE(boxes.count, 2);
}

// ---- the focus mark ---------------------------------------------------------------------------

// Pixels of a near-black the control shows: the mark is dark on a light grey.
int darkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 40) ++dark;
    return dark;
}

QImage grabbed(QWidget* widget, const std::string& shotName) {
    QApplication::processEvents();
    const QImage image = widget->grab().toImage();
    keepShot(image, shotName);
    return image;
}

struct MarkCase {
    const char* name;
    bool selectionWindow;
    const forms::Control* control;
};

void PrintTo(const MarkCase& c, std::ostream* out) { *out << c.name; }

const MarkCase kMarks[] = {
    {"PictureButton", false, &mw::reloginButton},
    {"PictureToggle", false, &mw::speedToggle},
    {"PictureKey", false, &mw::logo},
    {"TextBox", false, &mw::wifiKeyBox},
    {"CheckBox", false, &mw::iptvCheck},
    {"DropDownList", false, &mw::modeList},
    {"InformationArea", false, &mw::infoArea},
    {"ModelList", true, &forms::model_selection::modelList},
    {"Button", true, &forms::model_selection::nextButton},
};

class FocusMark : public FocusScene, public ::testing::WithParamInterface<MarkCase> {};

// The focused control shows a dark mark around itself on the grey; the same control unfocused
// shows none of it.
TEST_P(FocusMark, IsDrawnPlainlyOnTheFocusedControl) {
    const MarkCase& c = GetParam();
    QWidget* window = nullptr;
    if (c.selectionWindow) {
        window = new ModelSelectionWindow(context, temp.file("qirvel.txt"));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    } else {
        window = &mainWindow();
    }
    QWidget* shown = control<QWidget>(window, *c.control);
    ASSERT_TRUE(shown->isVisible());
    QWidget* elsewhere = c.control == &mw::wifiKeyBox ? control<QWidget>(window, mw::loginBox) : nullptr;
    if (c.selectionWindow) elsewhere = control<QWidget>(window, forms::model_selection::exitButton);
    if (!elsewhere) elsewhere = control<QWidget>(window, mw::wifiKeyBox);

    elsewhere->setFocus(Qt::OtherFocusReason);
    const QImage unfocused = grabbed(shown, std::string(c.name) + "-unfocused");
    shown->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(shown->hasFocus());
    const QImage focused = grabbed(shown, std::string(c.name) + "-focused");

    // A mark runs around the control, or around a list's entry: it is longer than the control's
    // short side, which a caret or the styles' tint never is.
    EXPECT_GE(darkPixels(focused) - darkPixels(unfocused), std::min(focused.width(), focused.height()));
}

INSTANTIATE_TEST_SUITE_P(Controls, FocusMark, ::testing::ValuesIn(kMarks),
                         [](const auto& info) { return std::string(info.param.name); });

// A control that waits for its operation looks unavailable, and like itself again afterwards.
TEST_F(FocusScene, HeldControlLooksUnavailable) {
    MainWindow& form = mainWindow();
    auto* button = control<QWidget>(&form, mw::connectionsButton);
    const QImage available = grabbed(button, "available");
    showUnavailable(button, true);
    const QImage unavailable = grabbed(button, "unavailable");
    showUnavailable(button, false);
    EXPECT_NE(available, unavailable);
    EXPECT_EQ(grabbed(button, "available-again"), available);
}

}  // namespace
}  // namespace qirvel
