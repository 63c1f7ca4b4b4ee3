// SPDX-License-Identifier: GPL-3.0-or-later
// The silent faults of the fault matrix once more, with the time limits the program ships with
// rather than the short ones of the other tests: an operation against a modem that does not
// answer still ends within its bound, and every request of it is still sent.
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

#include "gui/background_scene.h"
#include "modem/modem_failure.h"

namespace qirvel {
namespace {

namespace mw = forms::main_window;

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using testing::BackgroundScene;

// However the modem misbehaves, the window is the user's again within this.
constexpr auto kUserBound = 15s;

std::string shippedLimitLines() {
    const ProviderProfile shipped;
    return "http_connect_timeout_ms=" + std::to_string(shipped.httpConnectTimeoutMs) +
           "\nhttp_stall_timeout_ms=" + std::to_string(shipped.httpStallTimeoutMs) +
           "\noperation_wait_limit_ms=" + std::to_string(shipped.operationWaitLimitMs) +
           "\nrequest_floor_ms=" + std::to_string(shipped.requestFloorMs) + "\n";
}

struct SilentFault {
    const char* name;
    const char* kind;
    int ms;
    const char* info;  // what the relogin says at its end
};

const SilentFault kSilentFaults[] = {
    {"hang", "hang", 0, kModemSilentInfo},
    {"drip", "drip", 5000, kModemSilentInfo},
    // Five bytes a second: the status line comes within the stall limit, the rest of the answer
    // never does. The modem took the request, but the limit had to cut its answer, and that
    // time counts against the operation like silence.
    {"drip_status_line_only", "drip", 200,
     "Отсоединение успешно.\r\nНажмите кнопку 'СОСТОЯНИЕ ПОДКЛЮЧЕНИЯ' чтобы узнать ваш новый IP адрес."},
};

void PrintTo(const SilentFault& fault, std::ostream* out) { *out << fault.name; }

class ShippedLimits : public ::testing::TestWithParam<SilentFault> {};

TEST_P(ShippedLimits, ReloginEndsWithinTheOperationBound) {
    const SilentFault& fault = GetParam();
    BackgroundScene scene(shippedLimitLines());
    const ProviderProfile& limits = scene.profile;
    ASSERT_EQ(limits.httpStallTimeoutMs, ProviderProfile{}.httpStallTimeoutMs);
    MainWindow& form = scene.mainWindow("ZXDSL 531BII");
    scene.fault(fault.kind, fault.ms);
    scene.newRequests();

    const auto started = std::chrono::steady_clock::now();
    QTest::mouseClick(control<QPushButton>(&form, forms::main_window::reloginButton), Qt::LeftButton);
    const auto elapsed = std::chrono::steady_clock::now() - started;

    // The first request waits the whole stall limit; the second what is left of the
    // operation's limit. The stall is counted in whole seconds, hence the second of slack.
    const milliseconds bound = milliseconds(limits.operationWaitLimitMs) + 2 * milliseconds(limits.requestFloorMs) + 1s;
    EXPECT_LT(elapsed, bound);
    EXPECT_LT(elapsed, kUserBound);
    EXPECT_GE(elapsed, milliseconds(limits.httpStallTimeoutMs)) << "the shipped stall limit was not waited";
    EXPECT_EQ(scene.newRequests(),
              (std::vector<std::string>{"GET /disconnect.cgi HTTP/1.0", "GET /disconnect.html HTTP/1.0"}));
    EXPECT_EQ(form.infoText(), fault.info);

    EXPECT_FALSE(form.busy());
    for (const forms::Control* button : {&mw::lineParametersButton, &mw::rebootButton, &mw::connectionsButton,
                                         &mw::configureButton, &mw::reloginButton})
        EXPECT_TRUE(control<QWidget>(&form, *button)->isEnabled()) << button->designName;
    EXPECT_EQ(scene.temp.read("qirvel.txt"), scene.settings) << "written before the window closed";
}

INSTANTIATE_TEST_SUITE_P(SilentFaults, ShippedLimits, ::testing::ValuesIn(kSilentFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qirvel
