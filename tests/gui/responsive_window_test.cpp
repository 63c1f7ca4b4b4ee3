// SPDX-License-Identifier: GPL-3.0-or-later
// The window thread while the modem is waited for: it paints and ticks, and a close waits for
// the operation; each operation's waiting on a silent modem is bounded. (What becomes of the
// user's input meanwhile is seen through a real X server, in input_while_waiting_test.)
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "gui/background_scene.h"
#include "modem/modem_failure.h"
#include "gui/qt/diagnostics_window.h"

namespace qirvel {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using testing::BackgroundScene;
using testing::closeFromWindowSystem;

// A silent modem holds each request a second.
const std::string kShortLimits = "http_connect_timeout_ms=1000\nhttp_stall_timeout_ms=1000\n";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ---- the time budget of one operation ------------------------------------------------------

// Stands in for the HTTP library against a modem: waits as the call's limits let it, from the
// thread it is called on.
class ScriptedModem : public HttpTransport {
public:
    enum class Reply { Silent, CutShort, SlowAnswer };
    ScriptedModem(Reply reply, milliseconds ownStall, milliseconds answerDelay)
        : reply_(reply), ownStall_(ownStall), answerDelay_(answerDelay) {}

    HttpAnswer send(const HttpCall& call) override {
        {
            const std::lock_guard lock(mutex_);
            calls.push_back(call);
            threads.push_back(std::this_thread::get_id());
        }
        HttpAnswer answer;
        if (reply_ == Reply::SlowAnswer) {
            std::this_thread::sleep_for(answerDelay_);
            answer.answered = true;
            answer.status = 200;
            return answer;
        }
        // A silent peer is given up at the stall limit, or sooner at the cap of the whole call.
        milliseconds held = call.stallTimeoutMs > 0 ? milliseconds(call.stallTimeoutMs) : ownStall_;
        if (call.totalTimeoutMs > 0) held = std::min(held, milliseconds(call.totalTimeoutMs));
        std::this_thread::sleep_for(held);
        answer.timedOut = true;
        answer.answered = reply_ == Reply::CutShort;
        answer.status = answer.answered ? 200 : 0;
        return answer;
    }

    std::vector<HttpCall> calls;
    std::vector<std::thread::id> threads;

private:
    std::mutex mutex_;
    Reply reply_;
    milliseconds ownStall_;
    milliseconds answerDelay_;
};

constexpr WaitLimits kBudgetLimits{100ms, 300ms, 1000ms, 50ms};
constexpr int kBudgetRequests = 10;

struct BudgetCase {
    const char* name;
    ScriptedModem::Reply reply;
    bool limitedInTheEnd;  // the last requests get the floor
    milliseconds atMost;
    milliseconds atLeast;
};

const BudgetCase kBudgetCases[] = {
    // 300 + 300 + 300 + 100, then six floors of 50: the operation's 1000 ms and a floor for
    // each request still to go.
    {"SilentModem", ScriptedModem::Reply::Silent, true, 1000ms + kBudgetRequests * 50ms, 1000ms},
    // The status line came and then nothing: a limit cut it, which is silence all the same.
    {"AnswerCutShort", ScriptedModem::Reply::CutShort, true, 1000ms + kBudgetRequests * 50ms, 1000ms},
    // 150 ms an answer is slow, but it is an answer: ten of them outlast the operation's limit
    // and every one is waited for in full.
    {"SlowButAnswering", ScriptedModem::Reply::SlowAnswer, false, 10 * 150ms + 1000ms, 10 * 150ms},
};

void PrintTo(const BudgetCase& c, std::ostream* out) { *out << c.name; }

class OperationBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(OperationBudget, BoundsSilenceButSendsEveryRequestAndWaitsForAnswers) {
    const BudgetCase& c = GetParam();
    ScriptedModem modem(c.reply, kBudgetLimits.stall, 150ms);
    BackgroundTransport transport(modem, kBudgetLimits);

    std::vector<HttpAnswer> answers;
    const auto started = std::chrono::steady_clock::now();
    {
        const ModemOperation operation;
        for (int i = 0; i < kBudgetRequests; ++i) {
            HttpCall call;
            call.path = "/step" + std::to_string(i);
            answers.push_back(transport.send(call));
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;

    ASSERT_EQ(modem.calls.size(), static_cast<std::size_t>(kBudgetRequests));
    for (int i = 0; i < kBudgetRequests; ++i) EXPECT_EQ(modem.calls[i].path, "/step" + std::to_string(i));
    EXPECT_LT(elapsed, c.atMost + 400ms);
    EXPECT_GE(elapsed, c.atLeast);
    const HttpCall& first = modem.calls.front();
    EXPECT_EQ(first.stallTimeoutMs, 0) << "the first request waits as long as any";
    const HttpCall& last = modem.calls.back();
    if (c.limitedInTheEnd) {
        EXPECT_EQ(last.totalTimeoutMs, 50);
        EXPECT_EQ(last.connectTimeoutMs, 50);
    } else {
        EXPECT_EQ(last.totalTimeoutMs, 0);
        for (const HttpAnswer& answer : answers) EXPECT_TRUE(answer.answered);
    }
    for (const std::thread::id thread : modem.threads) EXPECT_NE(thread, std::this_thread::get_id());
}

INSTANTIATE_TEST_SUITE_P(Modems, OperationBudget, ::testing::ValuesIn(kBudgetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each operation starts with the whole budget; outside any (the command line) a request runs
// on the calling thread with the transport's own limits.
TEST(OperationBudget, IsPerOperationAndOnlyInsideOne) {
    ScriptedModem modem(ScriptedModem::Reply::Silent, kBudgetLimits.stall, 0ms);
    BackgroundTransport transport(modem, kBudgetLimits);
    for (int operations = 0; operations < 2; ++operations) {
        const ModemOperation operation;
        for (int i = 0; i < 5; ++i) transport.send(HttpCall{});
    }
    transport.send(HttpCall{});

    ASSERT_EQ(modem.calls.size(), 11u);
    EXPECT_EQ(modem.calls[0].totalTimeoutMs, 0);
    EXPECT_EQ(modem.calls[4].totalTimeoutMs, 50);
    EXPECT_EQ(modem.calls[5].totalTimeoutMs, 0) << "the second operation starts afresh";
    EXPECT_EQ(modem.calls[10].totalTimeoutMs, 0);
    EXPECT_NE(modem.threads[5], std::this_thread::get_id());
    EXPECT_EQ(modem.threads[10], std::this_thread::get_id());
}

// ---- the main window while the modem holds a request ---------------------------------------

// Everything the window thread does while a request is held, seen from that thread.
class WindowThreadWatch : public QObject {
public:
    explicit WindowThreadWatch(QWidget& window) : window_(window) {
        ticker_.setTimerType(Qt::PreciseTimer);
        ticker_.setInterval(10);
        QObject::connect(&ticker_, &QTimer::timeout, [this] { ticks.push_back(clock_.elapsed()); });
        qApp->installEventFilter(this);
    }
    ~WindowThreadWatch() override { qApp->removeEventFilter(this); }

    void start() {
        clock_.start();
        ticks.push_back(0);
        ticker_.start();
    }
    void stop() {
        ticker_.stop();
        ticks.push_back(clock_.elapsed());
    }
    qint64 longestGap() const {
        qint64 longest = 0;
        for (std::size_t i = 1; i < ticks.size(); ++i) longest = std::max(longest, ticks[i] - ticks[i - 1]);
        return longest;
    }

    std::vector<qint64> ticks;
    int paints = 0;
    // Moves of the one child counted in `moves`, however its positions repeat.
    QWidget* moving = nullptr;
    int moves = 0;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::Paint && target->isWidgetType() &&
            (target == &window_ || window_.isAncestorOf(static_cast<QWidget*>(target))))
            ++paints;
        if (event->type() == QEvent::Move && target == moving) ++moves;
        return false;
    }

private:
    QWidget& window_;
    QTimer ticker_;
    QElapsedTimer clock_;
};

bool busyCursorShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

TEST(WindowWhileWaiting, PaintsAndTicks) {
    BackgroundScene scene(kShortLimits);
    MainWindow& form = scene.mainWindow("ZXDSL 531BII");
    // The traffic meter runs, so its ticks fall into the wait; the arrow moves every 20 ms.
    control<QPushButton>(&form, forms::main_window::speedToggle)->click();
    form.notice(true);
    scene.newRequests();
    scene.fault("hang");

    WindowThreadWatch watch(form);
    // The arrow comes back to its top every 220 ms: two looks at its place may well agree.
    watch.moving = control<QWidget>(&form, forms::main_window::noticeArrow);
    struct Seen {
        bool busyCursor = false;
        bool formBusy = false;
        int paints = 0;
        int arrowMoves = 0;
    } early, late;
    const auto look = [&](Seen& seen) {
        seen.busyCursor = busyCursorShown();
        seen.formBusy = form.busy();
        seen.paints = watch.paints;
        seen.arrowMoves = watch.moves;
    };
    QTimer::singleShot(500, [&] { look(early); });
    QTimer::singleShot(1200, [&] { look(late); });

    watch.start();
    QTest::mouseClick(control<QPushButton>(&form, forms::main_window::reloginButton), Qt::LeftButton);
    watch.stop();
    control<QPushButton>(&form, forms::main_window::speedToggle)->click();  // the meter stops before it meets the fault

    EXPECT_EQ(form.infoText(), kModemSilentInfo);
    EXPECT_EQ(scene.newRequests(),
              (std::vector<std::string>{"GET /disconnect.cgi HTTP/1.0", "GET /disconnect.html HTTP/1.0"}));
    EXPECT_GE(watch.ticks.back(), 2 * 1000 - 100) << "the modem did not hold the requests";
    EXPECT_LT(watch.longestGap(), 500) << "the window thread stopped for the modem";
    EXPECT_GT(watch.ticks.size(), 20u);
    EXPECT_TRUE(early.busyCursor && late.busyCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(early.formBusy);
    EXPECT_GT(late.paints, early.paints) << "the window did not repaint while the modem was waited for";
    EXPECT_GT(late.arrowMoves, early.arrowMoves) << "the reboot notice arrow stood still";
    EXPECT_FALSE(form.busy());
}

// ---- closing while a request runs ----------------------------------------------------------

struct CloseCase {
    const char* name;
    void (*run)(MainWindow&);
};

const CloseCase kCloseCases[] = {
    {"DuringRelogin",
     [](MainWindow& form) { control<QPushButton>(&form, forms::main_window::reloginButton)->click(); }},
    // The meter's tick is an operation of its own: it must not lose the window under it.
    {"DuringTrafficTick",
     [](MainWindow& form) {
         QMetaObject::invokeMethod(control<QTimer>(&form, forms::main_window::trafficTimer), "timeout");
     }},
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class ClosingWhileWaiting : public ::testing::TestWithParam<CloseCase> {};

// The window closes once the operation has ended and saves what was typed before, never while
// the request runs.
TEST_P(ClosingWhileWaiting, WaitsForTheOperationThenSaves) {
    BackgroundScene scene(kShortLimits);
    MainWindow& form = scene.mainWindow("ZXDSL 531BII");
    control<QPushButton>(&form, forms::main_window::speedToggle)->click();
    control<QComboBox>(&form, forms::main_window::modeList)->setCurrentIndex(1);
    control<QLineEdit>(&form, forms::main_window::loginBox)->setText(QStringLiteral("ppp777@kvt"));
    control<QLineEdit>(&form, forms::main_window::wifiKeyBox)->setText(QStringLiteral("newwifikey"));
    scene.fault("hang");

    bool closeSent = false;
    bool openAfterClose = false;
    std::string fileDuring;
    QTimer::singleShot(400, [&] {
        if (!scene.main) return;
        closeFromWindowSystem(scene.main);
        closeSent = true;
        openAfterClose = scene.main && scene.main->isVisible();
        fileDuring = scene.temp.read("qirvel.txt");
    });
    GetParam().run(form);
    ASSERT_TRUE(closeSent);
    EXPECT_TRUE(openAfterClose) << "the window closed under a running request";
    EXPECT_EQ(fileDuring, scene.settings) << "the settings were written while the request ran";

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(scene.main.isNull()) << "the close was lost";
    const std::string saved = scene.temp.read("qirvel.txt");
    for (const char* line : {"ppplogin=ppp777@kvt\r\n", "mode=1\r\n", "wlanpasswd=newwifikey\r\n"})
        EXPECT_TRUE(contains(saved, line)) << line << "\n" << saved;
    for (const auto& box : scene.toolkit.boxes) EXPECT_FALSE(contains(box.text, "Не удалось сохранить")) << box.text;
}

INSTANTIATE_TEST_SUITE_P(Operations, ClosingWhileWaiting, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Another window has no close handler that waits: the window system's close is dropped while
// its save waits for the modem, and the window stays for the save to end in.
TEST(ClosingWhileWaiting, AnotherWindowStaysOpenUntilItsRequestEnds) {
    BackgroundScene scene(kShortLimits);
    scene.state.modemAddress = scene.sim.address();
    DiagnosticsWindow form(scene.context, nullptr);
    form.show();
    control<QLineEdit>(&form, forms::diagnostics::externalStartBox)->setText(QStringLiteral("8080"));
    control<QLineEdit>(&form, forms::diagnostics::localStartBox)->setText(QStringLiteral("80"));
    scene.fault("hang");

    bool openAfterClose = false;
    QTimer::singleShot(400, [&] {
        closeFromWindowSystem(&form);
        openAfterClose = form.isVisible();
    });
    control<QPushButton>(&form, forms::diagnostics::saveButton)->click();

    EXPECT_TRUE(openAfterClose);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(scene.context.guard.busy());
}

}  // namespace
}  // namespace qirvel
