// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window, and modem set-up and Wi-Fi protection run through the real main window.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "fakes.h"
#include "gui/gui_support.h"
#include "modem/model_traits.h"
#include "processes.h"
#include "gui/qt/main_window.h"
#include "gui/qt/progress_window.h"
#include "gui/qt/twips.h"

namespace qirvel {
namespace {

namespace mw = forms::main_window;

using testing::TempDir;
using testing::TestContext;

const std::string kWanView = "/wancfg.cmd?action=view";
const std::string kTvGroup =
    "/groupconfg.cgi?ChoiceLocalBox=nas_1_91|nas_1_92|eth0.3|&Prio=3&Igmp=1&webgroupName=TV_GRP&ChangNo=0&Action1=1"
    "&Mgt=0";

std::string wanPage(const std::vector<std::string>& names) {
    std::string page =
        "<table><tr><td>Service</td><td>VPI/VCI</td><td>Category</td><td>Protocol</td><td>IGMP</td>"
        "<td>IP Address</td><td>Status</td></tr>";
    for (const std::string& name : names)
        page += "<tr><td>" + name +
                "</td><td>1/x</td><td>UBR</td><td>Bridge</td><td>Off</td><td>N/A</td>"
                "<td>Up Bridged</td></tr>";
    return page + "</table>";
}

std::string atm(int vci) {
    return "/ntwkprtcl.cgi?atmVpi=1&atmVci=" + std::to_string(vci) +
           "&atmServiceCategory=UBR&atmPeakCellRate=0&atmSustainedCellRate=0&atmMaxBurstSize=0&quickSetup=0";
}

std::vector<std::string> bridgePvc(int vci) {
    const std::string name = "br_1_" + std::to_string(vci);
    return {atm(vci), "/ntwksum2.cgi?ntwkPrtcl=3&encapMode=0&serviceName=" + name, "/wancfg.cmd?action=add"};
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// What the progress window showed at each point where events could run.
struct ProgressTrace {
    std::set<const ProgressWindow*> windows;
    std::vector<std::string> statuses;  // consecutive repeats folded
    bool alwaysVisible = true;

    void look(const MainWindow& form) {
        const QList<ProgressWindow*> found = form.findChildren<ProgressWindow*>();
        if (found.size() != 1) {
            alwaysVisible = false;
            return;
        }
        windows.insert(found.front());
        alwaysVisible = alwaysVisible && found.front()->isVisible();
        const std::string status = control<QLabel>(found.front(), forms::progress::statusLabel)->text().toStdString();
        if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
    }
};

class ProvisioningFormsTest : public ::testing::Test {
protected:
    ProvisioningFormsTest() {
        t.toolkit.onProcessEvents = [this] {
            if (form) trace.look(*form);
        };
    }

    // A modem that takes every command; the WAN page is scripted by each test.
    void modemTakesEverything() {
        t.http.onSend = [this](const HttpCall& call) {
            if (call.path != kWanView) t.http.answer(call.path, "OK");
        };
    }

    MainWindow& mainWindow(const std::string& device) {
        t.state.model = device;
        form = std::make_unique<MainWindow>(t.context, temp.file("qirvel.txt"));
        if (device == "ZXDSL 531BII") form->prepareFor(traitsOf("ZXDSL 531BII"));
        return *form;
    }

    void typeSetup(int mode, const QString& login, const QString& password, bool iptv) {
        control<QComboBox>(form.get(), forms::main_window::modeList)->setCurrentIndex(mode);
        control<QLineEdit>(form.get(), forms::main_window::loginBox)->setText(login);
        control<QLineEdit>(form.get(), forms::main_window::passwordBox)->setText(password);
        control<QCheckBox>(form.get(), forms::main_window::iptvCheck)->setChecked(iptv);
    }

    void click(const forms::Control& button) { control<QPushButton>(form.get(), button)->click(); }

    TestContext t;
    TempDir temp;
    std::unique_ptr<MainWindow> form;
    ProgressTrace trace;
};

TEST(Form2Test, StartsAsDesignedAndIsCreatedAfreshEachTime) {
    QWidget owner;
    ProgressWindowHost host(&owner);
    ProgressView& first = host.open(true);
    auto* form = owner.findChild<ProgressWindow*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(&first, static_cast<ProgressView*>(form));

    EXPECT_EQ(form->size(), QSize(314, 126));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form->windowType(), Qt::Tool);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(241, 241, 241));
    EXPECT_EQ(form->frameGeometry().center(), form->screen()->availableGeometry().center());

    EXPECT_EQ(twipsRect(control<QFrame>(form, forms::progress::outline)), QRect(120, 120, 4455, 1695));
    EXPECT_EQ(control<QWidget>(form, forms::progress::clock)->size(), QSize(32, 32));
    EXPECT_EQ(twipsRect(control<QWidget>(form, forms::progress::clock)), QRect(240, 720, 480, 480));
    auto* label1 = control<QLabel>(form, forms::progress::waitLabel);
    EXPECT_EQ(label1->text(), "Подождите, идет настройка оборудования ...");
    EXPECT_EQ(twipsRect(label1), QRect(840, 240, 3645, 660));
    EXPECT_EQ(label1->font().pointSizeF(), 12.0);
    EXPECT_TRUE(label1->alignment() & Qt::AlignHCenter);
    auto* spvc = control<QLabel>(form, forms::progress::statusLabel);
    EXPECT_EQ(spvc->text(), ".....");
    EXPECT_EQ(twipsRect(spvc), QRect(840, 1080, 3645, 495));
    EXPECT_EQ(spvc->font().pointSizeF(), 18.0);
    EXPECT_TRUE(spvc->font().bold());
    EXPECT_TRUE(spvc->alignment() & Qt::AlignHCenter);

    first.setStatus("PAT\r\n80:80 -> 80:80\r\n192.168.1.2");
    EXPECT_EQ(spvc->text(), "PAT\n80:80 -> 80:80\n192.168.1.2");

    const QPointer<ProgressWindow> earlier(form);
    host.close();
    EXPECT_TRUE(earlier.isNull());

    host.open(false);
    auto* hidden = owner.findChild<ProgressWindow*>();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(control<QLabel>(hidden, forms::progress::statusLabel)->text(), ".....");

    const QPointer<ProgressWindow> last(hidden);
    host.close();
    EXPECT_TRUE(last.isNull());
}

TEST_F(ProvisioningFormsTest, RefusedLoginSendsNothingAndShowsNoProgressWindow) {
    MainWindow& main = mainWindow("ZXDSL 531BII");
    typeSetup(1, QStringLiteral("  PPP0000001@kvt "), QStringLiteral(" secret "), true);
    click(mw::configureButton);

    ASSERT_EQ(t.toolkit.boxes.size(), 1u);
    EXPECT_EQ(t.toolkit.boxes[0].title, "Ошибка");
    EXPECT_EQ(t.toolkit.boxes[0].icon, MsgIcon::Error);
    EXPECT_EQ(t.toolkit.boxes[0].text,
              "Вы ввели неверный логин. Для гостевого доступа используейте логин 'guest@kvt' и пароль 'pqz'.\r\n"
              "Ваш логин должен начинаться на 'ppp' или 'PRVK' и заканчиваться на '@kvt' или '@prvk'.");
    EXPECT_TRUE(t.http.calls.empty());
    EXPECT_EQ(t.toolkit.processEventsCount, 0);
    EXPECT_EQ(main.findChild<ProgressWindow*>(), nullptr);
    EXPECT_EQ(control<QLineEdit>(&main, forms::main_window::loginBox)->text(), "PPP0000001@kvt");
    EXPECT_EQ(control<QLineEdit>(&main, forms::main_window::passwordBox)->text(), "secret");
    EXPECT_TRUE(control<QLabel>(&main, forms::main_window::rebootNotice)->isHidden());
}

TEST_F(ProvisioningFormsTest, BridgeWithIptvOn531BIIProvisionsBehindTheProgressWindow) {
    modemTakesEverything();
    t.http.answer(kWanView, wanPage({"br_0_35", "br_1_50"}));
    // The report at the end must come from a fresh read, not from the page read at the start.
    t.http.onSend = [this, takeAll = t.http.onSend](const HttpCall& call) {
        takeAll(call);
        if (call.path == kTvGroup) t.http.answer(kWanView, wanPage({"br_0_35", "br_1_50", "br_1_91", "br_1_92"}));
    };
    MainWindow& main = mainWindow("ZXDSL 531BII");
    typeSetup(0, QStringLiteral(" ppp0000001@kvt "), QString(), true);
    click(mw::configureButton);

    EXPECT_TRUE(t.toolkit.boxes.empty());
    EXPECT_EQ(t.http.paths(), joined({{kWanView, "/wancfg.cmd?action=remove&rmLst=1|50|1"},
                                      bridgePvc(50),
                                      bridgePvc(91),
                                      bridgePvc(92),
                                      {kTvGroup, kWanView}}));
    // The login as the workflow trimmed it.
    ASSERT_EQ(t.networkManager.puts.size(), 1u);
    EXPECT_EQ(t.networkManager.puts[0].userName, "ppp0000001@kvt");
    EXPECT_EQ(t.folder.entriesShown, std::vector<WindowId>{testing::FakeConnectionsFolder::kWindow});

    EXPECT_EQ(trace.windows.size(), 1u);
    EXPECT_TRUE(trace.alwaysVisible);
    EXPECT_EQ(trace.statuses, (std::vector<std::string>{".....", "PVC 1/50", "PVC 1/91", "PVC 1/92", "TV_GRP"}));
    EXPECT_EQ(main.findChild<ProgressWindow*>(), nullptr);

    EXPECT_FALSE(control<QLabel>(&main, forms::main_window::rebootNotice)->isHidden());
    EXPECT_TRUE(control<QTimer>(&main, forms::main_window::arrowTimer)->isActive());
    const std::string report = main.infoText();
    EXPECT_EQ(report.rfind("Интернет соединения\r\n", 0), 0u);
    for (const char* row : {"1.  br_0_35", "2.  br_1_50", "3.  br_1_91", "4.  br_1_92"})
        EXPECT_NE(report.find(row), std::string::npos) << row;
    EXPECT_EQ(control<QLineEdit>(&main, forms::main_window::loginBox)->text(), "ppp0000001@kvt");
    EXPECT_FALSE(main.busy());
}

TEST_F(ProvisioningFormsTest, RouterOn831AIIAsksForTheInterfaceThroughTheModalRunner) {
    modemTakesEverything();
    t.http.answer(kWanView, wanPage({}));
    MainWindow& main = mainWindow("ZXDSL 831AII");
    bool progressShownBehindDialog = false;
    main.setModalRunner([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Выбор интерфейса");
        const QList<ProgressWindow*> progress = main.findChildren<ProgressWindow*>();
        progressShownBehindDialog = progress.size() == 1 && progress.front()->isVisible();
        control<QRadioButton>(&dialog, forms::interface_dialog::ethernetOption)->click();
    });
    typeSetup(1, QStringLiteral("ppp a&b#c%@kvt"), QStringLiteral("p&ss w"), false);
    click(mw::configureButton);

    EXPECT_TRUE(progressShownBehindDialog);
    EXPECT_EQ(t.state.port, ModemPort::Ethernet);
    const std::vector<std::string> paths = t.http.paths();
    ASSERT_EQ(paths.size(), 8u);
    EXPECT_EQ(paths[4],
              "/ntwksum2.cgi?pppUserName=ppp%20a%26b%23c%25@kvt&pppPassword=p%26ss%20w&pppTimeOut=0&enblOnDemand=0"
              "&enblAuto=1&enblFirewall=1&enblService=1&serviceName=pppoe_1_50");
    EXPECT_EQ(paths[5], "/wancfg.cmd?action=add");
    EXPECT_EQ(paths[6], "/portmapcfg.cmd?action=edit&groupName=USB&choiceBox=|usb0|");
    EXPECT_EQ(paths[7], kWanView);
    EXPECT_TRUE(t.ras.writes.empty());
    EXPECT_TRUE(t.networkManager.puts.empty());
    EXPECT_EQ(main.findChild<ProgressWindow*>(), nullptr);
}

TEST_F(ProvisioningFormsTest, SilentModemIsNotReportedAsConfigured) {
    MainWindow& main = mainWindow("ZXDSL 831");
    typeSetup(0, QStringLiteral("guest@kvt"), QStringLiteral("pqz"), false);
    click(mw::configureButton);

    ASSERT_EQ(t.toolkit.boxes.size(), 1u);
    EXPECT_EQ(t.toolkit.boxes[0].text,
              "По указанному адресу модем не найден или не настроены параметры TCP/IP (см. Инструкцию по подключению)");
    EXPECT_EQ(main.infoText(), testing::kSilentModemInfo);
    EXPECT_EQ(t.http.paths(), std::vector<std::string>{kWanView});
    EXPECT_EQ(trace.windows.size(), 1u);
    EXPECT_EQ(main.findChild<ProgressWindow*>(), nullptr);
    EXPECT_TRUE(control<QLabel>(&main, forms::main_window::rebootNotice)->isHidden());
}

TEST_F(ProvisioningFormsTest, WifiSaveChecksLengthThenModelThenSendsTheKeyEncoded) {
    const std::string lengthText = "Неверная длина пароля. Пароль должен содержать не менее 8 и не более 63 символов.";
    const std::string keyPath = "/wlsecurity_11g.wl?wlAuthMode=psk&wlWpaPsk=";
    const std::string keySettings = "&wlWpaGtkRekey=0&wlWep=disabled&wlWpa=tkip";
    struct Case {
        const char* name;
        QString key;
        std::string model;  // as the model was re-read after the window was prepared
        std::string box;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"empty", QString(), "ZXDSL 531BII", lengthText, {}},
        {"seven", QStringLiteral("1234567"), "ZXDSL 531BII", lengthText, {}},
        {"length before model", QStringLiteral("12345"), "ZXDSL 831", lengthText, {}},
        {"other model",
         QStringLiteral("12345678"),
         "ZXDSL 831",
         "Ваш модем не поддерживает данную функцию!\r\n\r\nВаш модем: ZXDSL 831\r\nТребуется: ZXDSL 531BII",
         {}},
        {"eight Cyrillic",
         QStringLiteral("пароль12"),
         "ZXDSL 531BII",
         "",
         {keyPath + "%D0%BF%D0%B0%D1%80%D0%BE%D0%BB%D1%8C12" + keySettings, "/info.html"}},
        {"spaces and query characters",
         QStringLiteral(" a&b#c%d+ "),
         "ZXDSL 531BII",
         "",
         {keyPath + "%20a%26b%23c%25d%2B%20" + keySettings, "/info.html"}},
        {"sixty-three",
         QString(63, QLatin1Char('k')),
         "ZXDSL 531BII",
         "",
         {keyPath + std::string(63, 'k') + keySettings, "/info.html"}},
    };
    modemTakesEverything();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.http.calls.clear();
        t.toolkit.boxes.clear();
        trace = {};
        MainWindow& main = mainWindow("ZXDSL 531BII");
        t.state.model = c.model;
        const std::string before = main.infoText();
        control<QLineEdit>(&main, forms::main_window::wifiKeyBox)->setText(c.key);
        click(mw::wifiSaveButton);

        EXPECT_EQ(t.http.paths(), c.paths);
        if (c.box.empty()) {
            EXPECT_TRUE(t.toolkit.boxes.empty());
            EXPECT_EQ(trace.statuses, std::vector<std::string>{"Пароль Wi-Fi"});
            EXPECT_EQ(main.infoText(), "Пароль Wi-Fi сохранён.");
        } else {
            ASSERT_EQ(t.toolkit.boxes.size(), 1u);
            EXPECT_EQ(t.toolkit.boxes[0].text, c.box);
            EXPECT_EQ(t.toolkit.boxes[0].title, "Ошибка");
            EXPECT_TRUE(trace.windows.empty());
            EXPECT_EQ(main.infoText(), before);
        }
        EXPECT_EQ(main.findChild<ProgressWindow*>(), nullptr);
    }
}

TEST_F(ProvisioningFormsTest, WifiKeyTheModemRefusedIsReportedInTheInformationArea) {
    // Only the key request is judged; the page read after it answers as it likes.
    t.http.answer("/info.html", "OK");
    t.http.onSend = [this](const HttpCall& call) {
        if (call.path != "/info.html") t.http.answer(call.path, "401 Unauthorized", 401);
    };
    MainWindow& main = mainWindow("ZXDSL 531BII");
    control<QLineEdit>(&main, forms::main_window::wifiKeyBox)->setText(QStringLiteral("wifikey1"));
    click(mw::wifiSaveButton);

    EXPECT_EQ(t.http.calls.size(), 2u);
    EXPECT_EQ(main.infoText(), testing::kRefusedAdminInfo);
}

TEST_F(ProvisioningFormsTest, NothingElseReachesTheModemWhileAConfigureRuns) {
    modemTakesEverything();
    t.http.answer(kWanView, wanPage({}));
    MainWindow& main = mainWindow("ZXDSL 531BII");
    click(mw::speedToggle);  // the traffic meter is on and ticking
    auto* traff = control<QTimer>(&main, forms::main_window::trafficTimer);
    traff->setInterval(1);
    QSignalSpy ticks(traff, &QTimer::timeout);
    t.http.calls.clear();
    typeSetup(0, QStringLiteral("guest@kvt"), QStringLiteral("pqz"), false);
    bool lockedMeanwhile = true;
    bool tickedMeanwhile = true;
    t.toolkit.onProcessEvents = [&] {
        lockedMeanwhile = lockedMeanwhile && main.busy() &&
                          !control<QPushButton>(&main, forms::main_window::configureButton)->isEnabled() &&
                          !control<QPushButton>(&main, forms::main_window::wifiSaveButton)->isEnabled();
        click(mw::configureButton);
        click(mw::wifiSaveButton);
        // The traffic timer fires into the run.
        const auto before = ticks.count();
        tickedMeanwhile = QTest::qWaitFor([&] { return ticks.count() > before; }, 2000) && tickedMeanwhile;
    };
    click(mw::configureButton);

    EXPECT_TRUE(lockedMeanwhile);
    EXPECT_TRUE(tickedMeanwhile);
    EXPECT_TRUE(traff->isActive());
    EXPECT_EQ(t.http.paths(), joined({{kWanView}, bridgePvc(50), {kWanView}}));
    EXPECT_FALSE(main.busy());
    EXPECT_TRUE(control<QPushButton>(&main, forms::main_window::configureButton)->isEnabled());
}

}  // namespace
}  // namespace qirvel
