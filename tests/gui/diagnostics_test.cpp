// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics window: its design, the console probes, port mirroring and saving a rule.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "fakes.h"
#include "gui/gui_support.h"
#include "adapters/curl/curl_transport.h"
#include "processes.h"
#include "gui/qt/diagnostics_window.h"
#include "gui/qt/main_window.h"
#include "gui/qt/twips.h"

namespace qirvel {
namespace {

namespace diag = forms::diagnostics;

using testing::SimProcess;
using testing::TempDir;
using testing::ShownBox;
using testing::TestContext;

const char* const kEmptyField = "требуется заполнение всех полей";
const char* const kReversed = "Начальный порт не может быть больше конечного";
const char* const kBadSite = "Введите имя сайта или IP адрес без пробелов и других символов.";
const char* const kNoTerminal = "Не удалось открыть окно терминала для диагностики.";

class DiagnosticsTest : public ::testing::Test {
protected:
    DiagnosticsTest() {
        t.profile.dnsServer = "203.0.113.53";
        t.profile.mailHost = "mail.example.net";
        t.profile.traceSite = "trace.example.org";
    }

    std::unique_ptr<DiagnosticsWindow> window() { return std::make_unique<DiagnosticsWindow>(t.context, nullptr); }

    static void click(const QWidget* form, const forms::Control& button) {
        control<QPushButton>(form, button)->click();
    }

    static void type(const QWidget* form, const forms::Control& described, const char* text) {
        auto* box = control<QLineEdit>(form, described);
        box->clear();
        QTest::keyClicks(box, QString::fromUtf8(text));
    }

    // All four port boxes, end boxes after their start boxes so the mirror does not undo them.
    static void typePorts(const QWidget* form, const char* eports, const char* eporte, const char* iports,
                          const char* iporte) {
        type(form, diag::externalStartBox, eports);
        type(form, diag::externalEndBox, eporte);
        type(form, diag::localStartBox, iports);
        type(form, diag::localEndBox, iporte);
    }

    static std::vector<std::string> texts(const std::vector<ShownBox>& boxes) {
        std::vector<std::string> result;
        for (const auto& box : boxes) result.push_back(box.text);
        return result;
    }

    TestContext t;
};

// ---- design ----------------------------------------------------------------------------------

struct Place {
    const forms::Control& control;
    QRect twips;
};

void expectDesignValues(const DiagnosticsWindow& form) {
    for (const forms::Control* port :
         {&diag::externalStartBox, &diag::externalEndBox, &diag::localStartBox, &diag::localEndBox}) {
        SCOPED_TRACE(port->designName);
        auto* box = control<QLineEdit>(&form, *port);
        EXPECT_EQ(box->text(), "");
        EXPECT_EQ(textTaken(box, "123456"), "12345");
        EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
    auto* host = control<QLineEdit>(&form, forms::diagnostics::hostBox);
    EXPECT_EQ(host->text(), "192.168.1.2");
    EXPECT_EQ(textTaken(host, "192.168.100.1234"), "192.168.100.123");
    auto* prot = control<QComboBox>(&form, forms::diagnostics::protocolList);
    EXPECT_EQ(prot->currentIndex(), 0);
    EXPECT_EQ(prot->currentText(), "TCP/UDP");
    auto* useparts = control<QCheckBox>(&form, forms::diagnostics::partsCheck);
    EXPECT_FALSE(useparts->isChecked());
    EXPECT_FALSE(useparts->isEnabled());
}

TEST_F(DiagnosticsTest, OpensAsDesigned) {
    auto form = window();
    EXPECT_EQ(form->windowTitle(), "Диагностика проблем");
    EXPECT_EQ(form->size(), twipsSize(6000, 5280));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_FALSE(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(241, 241, 241));
    expectDesignValues(*form);

    const Place places[] = {
        {diag::ethernetFrame, {120, 120, 5775, 975}},
        {diag::ipConfigButton, {2160, 360, 1335, 375}},
        {diag::mailFrame, {120, 1200, 5775, 975}},
        {diag::smtpButton, {1440, 360, 1335, 375}},
        {diag::popButton, {2880, 360, 1335, 375}},
        {diag::hostsFrame, {120, 2280, 5775, 975}},
        {diag::pingButton, {1440, 360, 1335, 375}},
        {diag::traceRouteButton, {2880, 360, 1335, 375}},
        {diag::connectionsFolderButton, {120, 3360, 615, 615}},
        {diag::portForwardFrame, {840, 3240, 5055, 1335}},
        {diag::externalStartBox, {120, 480, 615, 285}},
        {diag::externalEndBox, {840, 480, 615, 285}},
        {diag::localStartBox, {2040, 480, 615, 285}},
        {diag::localEndBox, {2760, 480, 615, 285}},
        {diag::hostBox, {1080, 840, 1335, 285}},
        {diag::protocolList, {2520, 840, 1215, 315}},
        {diag::partsCheck, {3840, 480, 1095, 255}},
        {diag::saveButton, {3840, 720, 1095, 495}},
        {diag::closeButton, {4680, 4680, 1215, 495}},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.control.designName);
        EXPECT_EQ(twipsRect(control<QWidget>(form.get(), place.control)), place.twips);
    }
    const Place labels[] = {{diag::externalPortLabel, {120, 240, 0, 0}},
                            {diag::localPortLabel, {2040, 240, 0, 0}},
                            {diag::hostLabel, {120, 885, 0, 0}}};
    for (const Place& label : labels) {
        SCOPED_TRACE(label.control.designName);
        EXPECT_EQ(twipsRect(control<QWidget>(form.get(), label.control)).topLeft(), label.twips.topLeft());
    }

    struct Inside {
        const forms::Control& control;
        const forms::Control& frame;
    };
    const Inside parents[] = {
        {diag::ipConfigButton, diag::ethernetFrame},  {diag::smtpButton, diag::mailFrame},
        {diag::popButton, diag::mailFrame},           {diag::pingButton, diag::hostsFrame},
        {diag::traceRouteButton, diag::hostsFrame},   {diag::externalStartBox, diag::portForwardFrame},
        {diag::protocolList, diag::portForwardFrame}, {diag::saveButton, diag::portForwardFrame}};
    for (const Inside& inside : parents)
        EXPECT_EQ(control<QWidget>(form.get(), inside.control)->parent(), control<QWidget>(form.get(), inside.frame))
            << inside.control.designName;
    EXPECT_EQ(control<QWidget>(form.get(), forms::diagnostics::connectionsFolderButton)->parent(), form.get());
    EXPECT_EQ(control<QWidget>(form.get(), forms::diagnostics::closeButton)->parent(), form.get());
}

TEST_F(DiagnosticsTest, CaptionsAreTheDesignTexts) {
    auto form = window();
    struct Caption {
        const forms::Control& control;
        const char* text;
    };
    const Caption frames[] = {{diag::ethernetFrame, "Ethernet"},
                              {diag::mailFrame, "Почта"},
                              {diag::hostsFrame, "Доступность узлов"},
                              {diag::portForwardFrame, "Port-Forward"}};
    for (const Caption& frame : frames) EXPECT_EQ(control<QGroupBox>(form.get(), frame.control)->title(), frame.text);
    const Caption buttons[] = {
        {diag::ipConfigButton, "ipconfig"}, {diag::smtpButton, "почта SMTP"},    {diag::popButton, "почта POP"},
        {diag::pingButton, "ping DNS"},     {diag::traceRouteButton, "tracert"}, {diag::connectionsFolderButton, ""},
        {diag::saveButton, "Сохранить"},    {diag::closeButton, "Закрыть"},      {diag::partsCheck, "   частями"}};
    for (const Caption& button : buttons)
        EXPECT_EQ(control<QAbstractButton>(form.get(), button.control)->text(), button.text)
            << button.control.designName;
    const Caption labels[] = {{diag::externalPortLabel, "Внешний порт"},
                              {diag::localPortLabel, "Локальный порт"},
                              {diag::hostLabel, "IP Хоста"}};
    for (const Caption& label : labels) EXPECT_EQ(control<QLabel>(form.get(), label.control)->text(), label.text);

    auto* prot = control<QComboBox>(form.get(), forms::diagnostics::protocolList);
    EXPECT_FALSE(prot->isEditable());
    ASSERT_EQ(prot->count(), 3);
    EXPECT_EQ(prot->itemText(0), "TCP/UDP");
    EXPECT_EQ(prot->itemText(1), "TCP");
    EXPECT_EQ(prot->itemText(2), "UDP");
    EXPECT_EQ(control<QCheckBox>(form.get(), forms::diagnostics::partsCheck)->layoutDirection(), Qt::RightToLeft);
}

// Enter in a text box would otherwise press the next button in the focus chain: a probe.
TEST_F(DiagnosticsTest, EnterInATextBoxPressesNothing) {
    auto form = window();
    form->show();
    for (const forms::Control* described : {&diag::externalStartBox, &diag::hostBox}) {
        QWidget* box = control<QWidget>(form.get(), *described);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
    }
    EXPECT_TRUE(t.processes.started.empty());
    EXPECT_TRUE(t.http.calls.empty());
    EXPECT_TRUE(t.toolkit.boxes.empty());
}

TEST_F(DiagnosticsTest, EveryOpeningStartsFromTheDesignValues) {
    TempDir temp;
    MainWindow main(t.context, temp.file("qirvel.txt"));
    int visits = 0;
    main.setModalRunner([&](QDialog& dialog) {
        auto& form = dynamic_cast<DiagnosticsWindow&>(dialog);
        SCOPED_TRACE(visits);
        expectDesignValues(form);
        typePorts(&form, "80", "81", "8080", "8081");
        type(&form, diag::hostBox, "10.0.0.9");
        control<QComboBox>(&form, forms::diagnostics::protocolList)->setCurrentIndex(2);
        ++visits;
    });
    QWidget* logo = control<QWidget>(&main, forms::main_window::logo);
    QTest::mouseClick(logo, Qt::LeftButton);
    QTest::mouseClick(logo, Qt::LeftButton);
    EXPECT_EQ(visits, 2);
}

// ---- port mirroring --------------------------------------------------------------------------

TEST_F(DiagnosticsTest, StartPortIsCopiedIntoItsEndBoxOnly) {
    auto form = window();
    auto* eports = control<QLineEdit>(form.get(), forms::diagnostics::externalStartBox);
    auto* eporte = control<QLineEdit>(form.get(), forms::diagnostics::externalEndBox);
    auto* iports = control<QLineEdit>(form.get(), forms::diagnostics::localStartBox);
    auto* iporte = control<QLineEdit>(form.get(), forms::diagnostics::localEndBox);

    QTest::keyClicks(eports, "80");
    EXPECT_EQ(eporte->text(), "80");
    EXPECT_EQ(iports->text(), "");
    EXPECT_EQ(iporte->text(), "");

    QTest::keyClicks(eporte, "8");
    EXPECT_EQ(eporte->text(), "808");
    EXPECT_EQ(eports->text(), "80");

    QTest::keyClicks(iports, "21");
    EXPECT_EQ(iporte->text(), "21");
    EXPECT_EQ(eports->text(), "80");
    EXPECT_EQ(eporte->text(), "808");

    type(form.get(), diag::localEndBox, "22");
    EXPECT_EQ(iports->text(), "21");

    // Typing on in the start box takes its whole text again, over the end box's own edit.
    QTest::keyClicks(eports, "0");
    EXPECT_EQ(eporte->text(), "800");

    eports->selectAll();
    QTest::keyClick(eports, Qt::Key_Delete);
    EXPECT_EQ(eporte->text(), "");
    EXPECT_EQ(iporte->text(), "22");
}

// ---- probes ----------------------------------------------------------------------------------

struct ProbeCase {
    const forms::Control& button;
    CommandKind kind;
    std::vector<std::string> arguments;
};

TEST_F(DiagnosticsTest, ProbesStartTheirConsoleCommands) {
    const ProbeCase cases[] = {
        {diag::ipConfigButton, CommandKind::IpConfig, {}},
        {diag::pingButton, CommandKind::Ping, {"203.0.113.53"}},
        {diag::smtpButton, CommandKind::Telnet, {"mail.example.net", "25"}},
        {diag::popButton, CommandKind::Telnet, {"mail.example.net", "110"}},
        {diag::traceRouteButton, CommandKind::TraceRoute, {"trace.example.org"}},
    };
    auto form = window();
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.button.designName);
        t.processes.started.clear();
        click(form.get(), c.button);
        ASSERT_EQ(t.processes.started.size(), 1u);
        EXPECT_EQ(t.processes.started[0].kind, c.kind);
        EXPECT_EQ(t.processes.started[0].arguments, c.arguments);
    }
    EXPECT_TRUE(t.toolkit.boxes.empty());
    EXPECT_TRUE(t.http.calls.empty());
    ASSERT_EQ(t.toolkit.inputsShown.size(), 1u);
    EXPECT_EQ(t.toolkit.inputsShown[0].prompt, "Введите название желаемого сайта");
    EXPECT_EQ(t.toolkit.inputsShown[0].title, "Trace Route");
    EXPECT_EQ(t.toolkit.inputsShown[0].preset, t.profile.traceSite);
}

TEST_F(DiagnosticsTest, GlobeOpensTheNetworkConnectionsFolder) {
    auto form = window();
    click(form.get(), diag::connectionsFolderButton);
    // The folder alone, at no connection; nothing waits for it.
    EXPECT_TRUE(t.processes.started.empty());
    ASSERT_EQ(t.folder.opened.size(), 1u);
    EXPECT_EQ(t.folder.opened[0].connectionUuid, "");
    EXPECT_EQ(t.folder.looks, 0);
    EXPECT_TRUE(t.toolkit.boxes.empty());
}

TEST_F(DiagnosticsTest, ACommandThatCannotStartIsReported) {
    struct Case {
        const forms::Control& button;
        const char* message;
    };
    const Case cases[] = {{diag::ipConfigButton, kNoTerminal},
                          {diag::pingButton, kNoTerminal},
                          {diag::smtpButton, kNoTerminal},
                          {diag::popButton, kNoTerminal},
                          {diag::traceRouteButton, kNoTerminal},
                          {diag::connectionsFolderButton, "Не удалось открыть сетевые подключения."}};
    t.processes.result = false;
    t.folder.starts = false;
    auto form = window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.designName);
        t.toolkit.boxes.clear();
        click(form.get(), c.button);
        EXPECT_EQ(t.toolkit.boxes, (std::vector<ShownBox>{{c.message, "Ошибка", MsgIcon::Error, MsgButtons::Ok}}));
    }
}

// Blanks around the answer are dropped before the check, and the trace goes to what remains.
TEST_F(DiagnosticsTest, TraceRouteTakesTheTypedHostOrAddress) {
    struct Case {
        const char* answer;
        std::string site;
    };
    const Case cases[] = {
        {"ya.ru", "ya.ru"},
        {"198.51.100.7", "198.51.100.7"},
        {"2001:db8::1", "2001:db8::1"},
        {"trace.example.org.", "trace.example.org."},
        {" ya.ru", "ya.ru"},
        {"ya.ru   ", "ya.ru"},
        {"  198.51.100.7 ", "198.51.100.7"},
    };
    auto form = window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        t.processes.started.clear();
        t.toolkit.setNextInput(c.answer);
        click(form.get(), diag::traceRouteButton);
        ASSERT_EQ(t.processes.started.size(), 1u);
        EXPECT_EQ(t.processes.started[0].arguments, std::vector<std::string>{c.site});
    }
    EXPECT_TRUE(t.toolkit.boxes.empty());
}

TEST_F(DiagnosticsTest, CancelledOrBlankTraceRouteStartsNothingSilently) {
    auto form = window();
    for (const char* answer : {"", "   "}) {
        SCOPED_TRACE(std::string("'") + answer + "'");
        t.toolkit.setNextInput(answer);
        click(form.get(), diag::traceRouteButton);
        EXPECT_TRUE(t.processes.started.empty());
        EXPECT_TRUE(t.toolkit.boxes.empty());
    }
}

TEST_F(DiagnosticsTest, TraceRouteRefusesAnythingButOneHost) {
    auto form = window();
    for (const char* answer : {"ya.ru && calc", "a b", "-n x", "x;y", "ya.ru|more", "\tya.ru", "$(id)"}) {
        SCOPED_TRACE(answer);
        t.toolkit.boxes.clear();
        t.toolkit.setNextInput(answer);
        click(form.get(), diag::traceRouteButton);
        EXPECT_TRUE(t.processes.started.empty());
        EXPECT_EQ(t.toolkit.boxes, (std::vector<ShownBox>{{kBadSite, "Ошибка", MsgIcon::Error, MsgButtons::Ok}}));
    }
}

// ---- saving a rule ---------------------------------------------------------------------------

std::string rulePath(const std::string& sname, const std::string& ports, int proto, const std::string& host) {
    return "/scvrtsrv.cmd?action=add&srvName=" + sname + ports + "&proto=" + std::to_string(proto) +
           "&srvAddr=" + host + "&srcAddr=0.0.0.0&srcMask=0.0.0.0";
}

TEST_F(DiagnosticsTest, SaveSendsTheRuleForTheChosenProtocol) {
    struct Case {
        int prot;
        const char* eports;
        const char* eporte;
        const char* iports;
        const char* iporte;
        const char* host;
        std::string path;
    };
    const Case cases[] = {
        {0, "80", "80", "8080", "8080", "192.168.1.2",
         rulePath("2/80", "&eStart=80&eEnd=80&iStart=8080&iEnd=8080", 0, "192.168.1.2")},
        {1, "021", "22", "21", "23", "10.0.0.7",
         rulePath("7/021", "&eStart=21&eEnd=22&iStart=21&iEnd=23", 1, "10.0.0.7")},
        {2, "40000", "65535", "9", "10", "server",
         rulePath("server/40000", "&eStart=40000&eEnd=65535&iStart=9&iEnd=10", 2, "server")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prot);
        t.http = {};
        t.toolkit.boxes.clear();
        t.http.answer(c.path, "<html>ok</html>");
        auto form = window();
        form->show();
        typePorts(form.get(), c.eports, c.eporte, c.iports, c.iporte);
        type(form.get(), diag::hostBox, c.host);
        control<QComboBox>(form.get(), forms::diagnostics::protocolList)->setCurrentIndex(c.prot);
        click(form.get(), diag::saveButton);

        EXPECT_EQ(t.http.paths(), std::vector<std::string>{c.path});
        EXPECT_EQ(t.toolkit.boxes, (std::vector<ShownBox>{{"done", "", MsgIcon::None, MsgButtons::Ok}}));
        // The window stays open with the boxes as they were.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(control<QLineEdit>(form.get(), forms::diagnostics::externalStartBox)->text(), c.eports);
        EXPECT_EQ(control<QLineEdit>(form.get(), forms::diagnostics::localEndBox)->text(), c.iporte);
        EXPECT_EQ(control<QLineEdit>(form.get(), forms::diagnostics::hostBox)->text(), c.host);
        EXPECT_EQ(control<QComboBox>(form.get(), forms::diagnostics::protocolList)->currentIndex(), c.prot);
        EXPECT_TRUE(control<QPushButton>(form.get(), forms::diagnostics::saveButton)->isEnabled());
    }
}

TEST_F(DiagnosticsTest, SaveRefusesBoxesInTheCheckOrder) {
    struct Case {
        const char* name;
        const char* eports;
        const char* eporte;
        const char* iports;
        const char* iporte;
        const char* message;  // empty: sent
    };
    const Case cases[] = {
        {"EndEmptied", "80", "", "80", "80", kEmptyField},
        {"EmptyBeforeReversed", "100", "20", "80", "", kEmptyField},
        {"ExternalReversed", "100", "20", "80", "80", kReversed},
        {"LocalReversedOnly", "80", "90", "90", "80", kReversed},
        {"NineToTenIsNumeric", "9", "10", "9", "10", ""},
        {"EqualPorts", "443", "443", "443", "443", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.http = {};
        t.toolkit.boxes.clear();
        auto form = window();
        typePorts(form.get(), c.eports, c.eporte, c.iports, c.iporte);
        click(form.get(), diag::saveButton);
        const bool refused = *c.message != '\0';
        EXPECT_EQ(t.http.calls.size(), refused ? 0u : 1u);
        ASSERT_FALSE(t.toolkit.boxes.empty());
        if (refused) {
            EXPECT_EQ(t.toolkit.boxes[0].text, c.message);
            EXPECT_EQ(t.toolkit.boxes[0].title, "Ошибка");
            EXPECT_EQ(t.toolkit.boxes[0].icon, MsgIcon::Error);
            EXPECT_EQ(control<QLineEdit>(form.get(), forms::diagnostics::externalStartBox)->text(), c.eports);
        }
    }
}

TEST_F(DiagnosticsTest, SaveWithoutAnAnswerIsNotDone) {
    auto form = window();
    typePorts(form.get(), "80", "80", "80", "80");
    click(form.get(), diag::saveButton);
    EXPECT_EQ(t.http.calls.size(), 1u);
    ASSERT_EQ(t.toolkit.boxes.size(), 1u);
    EXPECT_NE(t.toolkit.boxes[0].text, "done");
    EXPECT_EQ(t.toolkit.boxes[0].icon, MsgIcon::Error);
}

// The save lets events run before its request; a second click there must not send twice.
TEST_F(DiagnosticsTest, ClickingSaveAgainWhileItRunsSendsOnce) {
    auto form = window();
    form->show();
    typePorts(form.get(), "80", "80", "80", "80");
    bool clickedMeanwhile = false;
    t.toolkit.onProcessEvents = [&] {
        if (clickedMeanwhile) return;
        clickedMeanwhile = true;
        QTest::mouseClick(control<QPushButton>(form.get(), forms::diagnostics::saveButton), Qt::LeftButton);
    };
    click(form.get(), diag::saveButton);
    EXPECT_TRUE(clickedMeanwhile);
    EXPECT_EQ(t.http.calls.size(), 1u);
    EXPECT_TRUE(control<QPushButton>(form.get(), forms::diagnostics::saveButton)->isEnabled());
}

TEST_F(DiagnosticsTest, ProgressWindowIsGoneAfterTheSave) {
    auto form = window();
    typePorts(form.get(), "80", "80", "80", "80");
    bool progressHidden = false;
    t.http.onSend = [&](const HttpCall&) {
        const auto windows = form->findChildren<QWidget*>(designText(forms::progress::form.designName));
        progressHidden = windows.size() == 1 && !windows[0]->isVisible();
    };
    click(form.get(), diag::saveButton);
    EXPECT_TRUE(progressHidden);
    EXPECT_EQ(form->findChild<QWidget*>(designText(forms::progress::form.designName)), nullptr);
}

// ---- against the simulated modem -------------------------------------------------------------

TEST(DiagnosticsSim, SavedRuleLandsInTheModem) {
    SimProcess sim;
    TestContext t;
    t.state.modemAddress = sim.address();
    CurlTransport http(t.profile.httpConnectTimeoutMs, t.profile.httpStallTimeoutMs);
    AppContext context{t.state, t.profile,   t.tables, http,  t.toolkit,
                       t.clock, t.processes, t.folder, t.ras, t.networkManager};
    DiagnosticsWindow form(context, nullptr);

    QTest::keyClicks(control<QLineEdit>(&form, forms::diagnostics::externalStartBox), "8080");
    auto* eporte = control<QLineEdit>(&form, forms::diagnostics::externalEndBox);
    eporte->clear();
    QTest::keyClicks(eporte, "8090");
    QTest::keyClicks(control<QLineEdit>(&form, forms::diagnostics::localStartBox), "80");
    control<QComboBox>(&form, forms::diagnostics::protocolList)->setCurrentIndex(1);
    control<QPushButton>(&form, forms::diagnostics::saveButton)->click();

    ASSERT_EQ(t.toolkit.boxes.size(), 1u);
    EXPECT_EQ(t.toolkit.boxes[0].text, "done");
    const std::string state = sim.fetch("/sim/state.json");
    EXPECT_NE(
        state.find(R"("port_forwards":[{"srvName":"2/8080","eStart":"8080","eEnd":"8090","iStart":"80",)"
                   R"("iEnd":"80","proto":"1","srvAddr":"192.168.1.2","srcAddr":"0.0.0.0","srcMask":"0.0.0.0"}])"),
        std::string::npos)
        << state;
}

}  // namespace
}  // namespace qirvel
