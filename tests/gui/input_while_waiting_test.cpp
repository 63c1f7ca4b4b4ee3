// SPDX-License-Identifier: GPL-3.0-or-later
// The user's input while the modem is waited for, typed and clicked through a real X server:
// a reading the program takes on its own (the traffic meter's tick) holds none of it, and what
// comes during the user's own operation waits and is handled afterwards; nothing is lost.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gui/background_scene.h"
#include "x_display.h"

namespace qirvel {
namespace {

using testing::BackgroundScene;
using testing::xdotool;

// A modem that answers every page at once, but its counters page (or the line page) after 2 s.
constexpr int kSlowPageMs = 2000;
// Long enough for a slow page and the reading after it, however loaded the machine.
constexpr int kSettleMs = 15000;
const std::string kFortyCharacters = "0123456789abcdefghijklmnopqrstuvwxyzABCD";

// Runs the step once, at the first moment the condition holds. Its timer fires inside whatever
// event loop the window thread turns then, so a step that finds the guard held runs while that
// reading or operation waits for the modem.
class StepWhen : public QObject {
public:
    StepWhen(std::function<bool()> condition, std::function<void()> step)
        : condition_(std::move(condition)), step_(std::move(step)) {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (done_ || !condition_()) return;
            done_ = true;
            timer_.stop();
            step_();
        });
        timer_.start();
    }
    bool done() const { return done_; }

private:
    std::function<bool()> condition_;
    std::function<void()> step_;
    QTimer timer_;
    bool done_ = false;
};

// Looks at the windows from the window thread during the wait in which the step ran: from the
// step until the information area is next written, as the reading or the report that the step
// met does when it ends.
class DuringThatWait : public QObject {
public:
    DuringThatWait(const StepWhen& step, QPlainTextEdit* info, std::function<void()> look) {
        connect(info, &QPlainTextEdit::textChanged, this, [this, &step] { over_ = over_ || step.done(); });
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this, &step, look = std::move(look)] {
            if (step.done() && !over_) look();
        });
        timer_.start();
    }

private:
    QTimer timer_;
    bool over_ = false;
};

bool busyCursorShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

std::string screenPoint(int value) { return std::to_string(value); }

// A press and release at the middle of the control, through the X server.
std::string clickOn(QWidget* control, int times = 1) {
    const QPoint centre = control->mapToGlobal(control->rect().center());
    return xdotool({"mousemove", screenPoint(centre.x()), screenPoint(centre.y()), "click", "--repeat",
                    std::to_string(times), "--delay", "60", "1"});
}

std::string typeText(const std::string& text) { return xdotool({"type", "--delay", "10", text}); }

bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kSettleMs); }

std::size_t countOf(const std::vector<std::string>& requests, const std::string& line) {
    return static_cast<std::size_t>(std::count(requests.begin(), requests.end(), line));
}

std::ptrdiff_t indexOf(const std::vector<std::string>& requests, const std::string& line) {
    const auto found = std::find(requests.begin(), requests.end(), line);
    return found == requests.end() ? -1 : found - requests.begin();
}

const std::string kCountersRequest = "GET /infotracount.html HTTP/1.0";
const std::string kLineRequest = "GET /infodsl.html HTTP/1.0";

class InputWhileWaiting : public ::testing::Test {
protected:
    InputWhileWaiting() : scene("") {}

    // The main window of the model with Wi-Fi, active and ready for the keyboard.
    MainWindow& window() {
        MainWindow& form = scene.mainWindow("ZXDSL 531BII");
        // No window manager gives it the keyboard: the window system's focus is set as one would.
        EXPECT_EQ(xdotool({"windowfocus", std::to_string(form.winId())}), "");
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }

    // The meter running, its first report shown, and its counters page slow from now on.
    void runMeterOnSlowCounters(MainWindow& form) {
        control<QPushButton>(&form, forms::main_window::speedToggle)->click();
        ASSERT_TRUE(waitFor([&] { return form.infoText().rfind("Скорость передачи", 0) == 0; }));
        scene.fault("slow", kSlowPageMs, "/infotracount.html");
    }

    // Seen from a timer, the guard held means that the one who holds it waits for the modem:
    // a reading lets no other events run, and the user's operation shows the busy cursor only
    // while it waits (not where it lets pending events run).
    static QPlainTextEdit* info(MainWindow& form) {
        return control<QPlainTextEdit>(&form, forms::main_window::infoArea);
    }

    bool readingWaits() const { return scene.context.guard.heldByReading(); }
    bool userOperationWaits() const {
        return scene.context.guard.busy() && !scene.context.guard.heldByReading() && busyCursorShown();
    }

    BackgroundScene scene;
};

// Six clicks into the Wi-Fi key box and forty characters while ticks wait for the counters:
// the clicks give the box the focus, and the typing is all in the box while the modem is
// still being read; the mouse never says busy.
TEST_F(InputWhileWaiting, ReadingTakesTypingAsUsual) {
    MainWindow& form = window();
    auto* key = control<QLineEdit>(&form, forms::main_window::wifiKeyBox);
    key->clear();
    runMeterOnSlowCounters(form);

    std::string input;
    StepWhen click([&] { return readingWaits(); }, [&] { input = clickOn(key, 6); });
    // Typed at once after a click, keys can reach the program before the click does.
    StepWhen type([&] { return click.done() && key->hasFocus() && readingWaits(); },
                  [&] { input += typeText(kFortyCharacters); });
    QString seenWhileReading;
    bool busyCursorWhileReading = false;
    DuringThatWait watch(type, info(form), [&] {
        seenWhileReading = key->text();
        busyCursorWhileReading = busyCursorWhileReading || QGuiApplication::overrideCursor() != nullptr;
    });

    EXPECT_TRUE(waitFor([&] { return key->text().toStdString() == kFortyCharacters; })) << key->text().toStdString();
    EXPECT_EQ(input, "");
    EXPECT_EQ(seenWhileReading.toStdString(), kFortyCharacters) << "the typing waited for the reading";
    EXPECT_FALSE(busyCursorWhileReading);
    control<QPushButton>(&form, forms::main_window::speedToggle)->click();
}

// One click on the toggle while a tick waits: the meter stops, no tick follows, and the report
// shown at the click stays; the reading under way ends without writing over it.
TEST_F(InputWhileWaiting, ToggleStopsTheMeterAtTheFirstClick) {
    MainWindow& form = window();
    auto* toggle = control<QPushButton>(&form, forms::main_window::speedToggle);
    runMeterOnSlowCounters(form);
    scene.newRequests();

    std::string clicked;
    std::string shownAtClick;
    StepWhen stop([&] { return readingWaits(); },
                  [&] {
                      shownAtClick = form.infoText();
                      clicked = clickOn(toggle);
                  });
    ASSERT_TRUE(waitFor([&] { return stop.done() && !toggle->isChecked() && !form.busy(); }));

    EXPECT_EQ(clicked, "");
    EXPECT_FALSE(control<QTimer>(&form, forms::main_window::trafficTimer)->isActive());
    EXPECT_EQ(form.infoText(), shownAtClick);
    const std::vector<std::string> requests = scene.newRequests();
    EXPECT_LE(countOf(requests, kCountersRequest), 1u) << "a tick came after the toggle was off";
}

// A report asked for while a tick waits runs once the tick has ended, never over it.
TEST_F(InputWhileWaiting, ActionAskedForDuringAReadingRunsAfterIt) {
    MainWindow& form = window();
    runMeterOnSlowCounters(form);
    scene.newRequests();

    std::string clicked;
    StepWhen ask([&] { return readingWaits(); },
                 [&] { clicked = clickOn(control<QPushButton>(&form, forms::main_window::lineParametersButton)); });
    // The next tick replaces the report, but not before its own slow page.
    bool reportShown = false;
    StepWhen lookAtReport([&] { return form.infoText().rfind("Параметры линии", 0) == 0; },
                          [&] { reportShown = true; });
    std::vector<std::string> requests;
    ASSERT_TRUE(waitFor([&] {
        const auto more = scene.newRequests();
        requests.insert(requests.end(), more.begin(), more.end());
        return indexOf(requests, kLineRequest) >= 0 && reportShown && !form.busy();
    })) << form.infoText();
    control<QPushButton>(&form, forms::main_window::speedToggle)->click();

    EXPECT_EQ(clicked, "");
    EXPECT_EQ(countOf(requests, kLineRequest), 1u);
    EXPECT_LT(indexOf(requests, kCountersRequest), indexOf(requests, kLineRequest));
}

// Typing into the focused Wi-Fi key box while the line report waits for its page: nothing
// reaches the box during the wait, and all of it once the report has ended.
TEST_F(InputWhileWaiting, UserOperationHandlesInputAfterwards) {
    MainWindow& form = window();
    auto* key = control<QLineEdit>(&form, forms::main_window::wifiKeyBox);
    key->clear();
    key->setFocus();
    scene.fault("slow", kSlowPageMs, "/infodsl.html");
    scene.newRequests();

    std::string input;
    StepWhen type([&] { return userOperationWaits(); },
                  [&] { input = typeText(kFortyCharacters); });
    QString seenDuringReport = QStringLiteral("(never looked)");
    DuringThatWait watch(type, info(form), [&] { seenDuringReport = key->text(); });
    control<QPushButton>(&form, forms::main_window::lineParametersButton)->click();

    EXPECT_EQ(seenDuringReport.toStdString(), "") << "input reached the window during the report";
    EXPECT_TRUE(waitFor([&] { return key->text().toStdString() == kFortyCharacters; })) << key->text().toStdString();
    EXPECT_EQ(input, "");
    EXPECT_EQ(scene.newRequests(), std::vector<std::string>{kLineRequest});
    EXPECT_EQ(form.infoText().rfind("Параметры линии", 0), 0u) << form.infoText();
}

}  // namespace
}  // namespace qirvel
