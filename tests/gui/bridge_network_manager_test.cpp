// SPDX-License-Identifier: GPL-3.0-or-later
// A bridge configure through the real windows, with zxdsl-sim for the modem and python3-dbusmock's
// NetworkManager on a private bus for the computer: what the manager ends up holding.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dbus/mock_network_manager.h"
#include "fakes.h"
#include "gui/gui_support.h"
#include "modem/model_traits.h"
#include "adapters/curl/curl_transport.h"
#include "adapters/networkmanager/dbus_network_manager.h"
#include "adapters/posix/connection_editor_folder.h"
#include "adapters/posix/ras_phonebook.h"
#include "adapters/qt/background_network_manager.h"
#include "processes.h"
#include "scoped_env.h"
#include "gui/qt/main_window.h"
#include "x_display.h"

namespace qirvel {
namespace {

using namespace std::chrono_literals;
using testing::MockNetworkManager;
using testing::NmSettings;
using testing::ShownBox;
using Fields = std::map<std::string, std::string>;

const QString kSettings = QString::fromLatin1(MockNetworkManager::kSettingsPath);
const QString kSettingsInterface = QString::fromLatin1(MockNetworkManager::kSettingsInterface);
const QString kAdd = QStringLiteral("AddConnection");
const QString kUpdate = QStringLiteral("Update");

QString uuidOf(const NmSettings& settings) {
    return settings.value(QStringLiteral("connection")).value(QStringLiteral("uuid")).toString();
}

std::optional<QString> connectionNamed(MockNetworkManager& mock, const QString& id) {
    for (const QString& path : mock.connectionPaths())
        if (mock.settingsOf(path).value(QStringLiteral("connection")).value(QStringLiteral("id")).toString() == id)
            return path;
    return std::nullopt;
}

// The same profile file a demo run loads: every modem address is the simulator's.
ProviderProfile simProfile(const testing::SimProcess& sim, const testing::TempDir& temp) {
    temp.write("profile.txt", testing::loopbackProfile(sim.address()));
    ProviderProfile profile;
    EXPECT_TRUE(loadProviderProfile(temp.file("profile.txt"), profile));
    return profile;
}

const std::string kByHand =
    "Создайте его вручную в настройках сети (nm-connection-editor): тип PPPoE, имя ЛОРВА-ZTE, логин из договора.";

class BridgeNetworkManagerTest : public ::testing::Test {
protected:
    BridgeNetworkManagerTest() : sim({"--lifetime", "120", "--rate", "1000000"}) {
        state.modemAddress = sim.address();
        state.model = "ZXDSL 531BII";
        sim.fetch("/sim/model?name=ZXDSL%20531BII");
    }
    ~BridgeNetworkManagerTest() override {
        main.reset();
        deleteProgramWindows();
    }

    void startManager() { mock = std::make_unique<MockNetworkManager>(bus); }

    // The composition main() makes: the D-Bus adapter behind the off-the-window-thread wrapper.
    MainWindow& mainWindow() {
        dbus = std::make_unique<DbusNetworkManager>(NetworkManagerBus{bus.address(), 5s, 10s});
        networkManager = std::make_unique<BackgroundNetworkManager>(*dbus);
        context = std::make_unique<AppContext>(AppContext{state, profile, tables, http, toolkit, *contextClock,
                                                          processes, *folder, phoneBook, *networkManager});
        main = std::make_unique<MainWindow>(*context, temp.file("qirvel.txt"));
        main->prepareFor(traitsOf("ZXDSL 531BII"));
        main->show();
        return *main;
    }

    void configureBridge(MainWindow& form, const QString& login) {
        control<QComboBox>(&form, forms::main_window::modeList)->setCurrentIndex(0);
        control<QLineEdit>(&form, forms::main_window::loginBox)->setText(login);
        control<QLineEdit>(&form, forms::main_window::passwordBox)->setText(QString());
        control<QCheckBox>(&form, forms::main_window::iptvCheck)->setChecked(false);
        control<QPushButton>(&form, forms::main_window::configureButton)->click();
    }

    // Provisioning went on to its end: the Internet connection on the modem, the folder opened
    // (at the connection of that uuid, none when empty) with the entry shown in it, the
    // connections listed in the window.
    void expectProvisioned(const MainWindow& form, const std::vector<QString>& uuids) {
        EXPECT_NE(sim.fetch("/sim/state.json").find(R"("name":"br_1_50")"), std::string::npos);
        std::vector<QString> opened;
        for (const FolderRequest& request : fakeFolder.opened)
            opened.push_back(QString::fromStdString(request.connectionUuid));
        EXPECT_EQ(opened, uuids);
        EXPECT_EQ(fakeFolder.entriesShown,
                  std::vector<WindowId>(uuids.size(), testing::FakeConnectionsFolder::kWindow));
        EXPECT_EQ(form.infoText().rfind("Интернет соединения", 0), 0u) << form.infoText();
    }

    testing::SimProcess sim;
    testing::TempDir temp;
    testing::PrivateBus bus;
    std::unique_ptr<MockNetworkManager> mock;  // ends before the bus it lives on
    ProviderProfile profile = simProfile(sim, temp);
    AppState state = startState(profile);
    PageTables tables;
    CurlTransport http{profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs};
    testing::ScriptedToolkit toolkit;
    testing::FakeClock clock;
    Clock* contextClock = &clock;
    testing::FakeProcessStarter processes;
    testing::FakeConnectionsFolder fakeFolder;
    ConnectionsFolder* folder = &fakeFolder;
    PosixRasPhoneBook phoneBook{temp.file("rasphone.pbk"), static_cast<uint32_t>(profile.rasEntrySize)};
    std::unique_ptr<DbusNetworkManager> dbus;
    std::unique_ptr<BackgroundNetworkManager> networkManager;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<MainWindow> main;
};

// The login as the subscriber leaves the box, and as the connection gets it.
struct CreateCase {
    const char* name;
    QString loginBox;
    std::string login;
};

void PrintTo(const CreateCase& c, std::ostream* out) { *out << c.name; }

const CreateCase kCreateCases[] = {
    {"SubscriberLogin", QStringLiteral("ppp0000001@kvt"), "ppp0000001@kvt"},
    {"OtherFormTrimmed", QStringLiteral("  PRVK0001@prvk "), "PRVK0001@prvk"},
};

class BridgeCreates : public BridgeNetworkManagerTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(BridgeCreates, OneConnectionWithEverySettingAsSent) {
    const CreateCase& c = GetParam();
    startManager();
    MainWindow& form = mainWindow();
    configureBridge(form, c.loginBox);

    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_TRUE(toolkit.inputsShown.empty());
    const QList<NmSettings> added = mock->settingsSent(kSettings, kAdd);
    ASSERT_EQ(added.size(), 1) << mock->log();
    EXPECT_EQ(testing::flattenWithoutUuid(added[0]), testing::providerConnectionFields(c.login));
    EXPECT_FALSE(uuidOf(added[0]).isEmpty());
    // What the manager holds is what it was sent.
    const QStringList paths = mock->connectionPaths();
    ASSERT_EQ(paths.size(), 1);
    EXPECT_EQ(testing::flatten(mock->settingsOf(paths[0])), testing::flatten(added[0]));
    // The manager took the entry: no file stands in for it.
    EXPECT_FALSE(std::filesystem::exists(temp.file("rasphone.pbk")));
    expectProvisioned(form, {uuidOf(added[0])});
}

INSTANTIATE_TEST_SUITE_P(Logins, BridgeCreates, ::testing::ValuesIn(kCreateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BridgeNetworkManagerTest, ASecondConfigureReplacesTheConnectionAndLeavesOthersAlone) {
    startManager();
    NmSettings wired;
    wired[QStringLiteral("connection")] = {
        {QStringLiteral("id"), QStringLiteral("Проводное подключение 1")},
        {QStringLiteral("type"), QStringLiteral("802-3-ethernet")},
        {QStringLiteral("uuid"), QStringLiteral("11111111-1111-4111-8111-111111111111")},
        {QStringLiteral("autoconnect"), true}};
    wired[QStringLiteral("ipv4")] = {{QStringLiteral("method"), QStringLiteral("auto")}};
    const QString other = mock->addConnection(wired);
    const Fields otherBefore = testing::flatten(mock->settingsOf(other));

    MainWindow& form = mainWindow();
    configureBridge(form, QStringLiteral("ppp0000001@kvt"));
    const std::optional<QString> ours = connectionNamed(*mock, QStringLiteral("ЛОРВА-ZTE"));
    ASSERT_TRUE(ours) << mock->log();
    const QString uuid = uuidOf(mock->settingsOf(*ours));

    configureBridge(form, QStringLiteral("ppp0000002@kvt"));

    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_EQ(mock->connectionPaths(), (QStringList{other, *ours}));
    EXPECT_EQ(mock->settingsSent(kSettings, kAdd).size(), 1);
    const QList<NmSettings> updates = mock->settingsSent(*ours, kUpdate);
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(testing::flattenWithoutUuid(updates[0]), testing::providerConnectionFields("ppp0000002@kvt"));
    EXPECT_EQ(uuidOf(updates[0]), uuid);
    EXPECT_EQ(testing::flatten(mock->settingsOf(*ours)), testing::flatten(updates[0]));
    // The other connection was read, never written.
    for (const QString& method : mock->methodsCalled(other)) EXPECT_EQ(method, QStringLiteral("GetSettings"));
    EXPECT_EQ(testing::flatten(mock->settingsOf(other)), otherBefore);
    expectProvisioned(form, {uuid, uuid});
}

// Bridge mode lets the subscriber leave the login box empty: the connection asks for the login
// once, and a cancelled question leaves no connection, says where to make one, and goes on.
struct AskedLoginCase {
    const char* name;
    std::string typed;  // "" is the question cancelled
    bool created;
};

void PrintTo(const AskedLoginCase& c, std::ostream* out) { *out << c.name; }

class BridgeWithoutLogin : public BridgeNetworkManagerTest, public ::testing::WithParamInterface<AskedLoginCase> {};

TEST_P(BridgeWithoutLogin, AsksForTheLoginOnce) {
    const AskedLoginCase& c = GetParam();
    startManager();
    MainWindow& form = mainWindow();
    toolkit.setNextInput(c.typed);
    configureBridge(form, QString());

    ASSERT_EQ(toolkit.inputsShown.size(), 1u);
    EXPECT_EQ(toolkit.inputsShown[0].prompt, "Введите логин для подключения к Интернету (он указан в договоре):");
    const QList<NmSettings> added = mock->settingsSent(kSettings, kAdd);
    if (c.created) {
        ASSERT_EQ(added.size(), 1) << mock->log();
        EXPECT_EQ(testing::flattenWithoutUuid(added[0]), testing::providerConnectionFields(c.typed));
        EXPECT_TRUE(toolkit.boxes.empty());
    } else {
        EXPECT_TRUE(added.isEmpty()) << mock->log();
        EXPECT_EQ(toolkit.boxes,
                  (std::vector<ShownBox>{{"Подключение ЛОРВА-ZTE не создано.\r\n" + kByHand, "Подключение ЛОРВА-ZTE",
                                          MsgIcon::Exclamation, MsgButtons::Ok}}));
    }
    expectProvisioned(form, {c.created ? uuidOf(added.value(0)) : QString()});
}

INSTANTIATE_TEST_SUITE_P(Answers, BridgeWithoutLogin,
                         ::testing::Values(AskedLoginCase{"Typed", "ppp0000003@kvt", true},
                                           AskedLoginCase{"Cancelled", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BridgeNetworkManagerTest, WithoutNetworkManagerTheFileKeepsTheEntryAndSaysWhere) {
    MainWindow& form = mainWindow();  // a bus, and no manager on it
    configureBridge(form, QStringLiteral("ppp0000001@kvt"));

    const std::string path = temp.file("rasphone.pbk");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(toolkit.boxes, (std::vector<ShownBox>{{"NetworkManager не отвечает, подключение ЛОРВА-ZTE в систему не "
                                                     "добавлено.\r\nЕго параметры записаны в файл " +
                                                         path + ".",
                                                     "Подключение ЛОРВА-ZTE", MsgIcon::Exclamation, MsgButtons::Ok}}));
    EXPECT_TRUE(toolkit.inputsShown.empty());
    expectProvisioned(form, {QString()});
}

TEST_F(BridgeNetworkManagerTest, ARefusalIsSaidAndProvisioningGoesOn) {
    startManager();
    mock->makeFail(kSettings, kSettingsInterface, kAdd, QStringLiteral("a{sa{sv}}"), QStringLiteral("o"),
                   QStringLiteral("org.freedesktop.NetworkManager.Settings.PermissionDenied"),
                   QStringLiteral("Insufficient privileges."));
    MainWindow& form = mainWindow();
    configureBridge(form, QStringLiteral("ppp0000001@kvt"));

    EXPECT_EQ(toolkit.boxes,
              (std::vector<ShownBox>{{"Не удалось создать подключение ЛОРВА-ZTE в NetworkManager:\r\n"
                                      "org.freedesktop.NetworkManager.Settings.PermissionDenied: Insufficient "
                                      "privileges.\r\n" +
                                          kByHand,
                                      "Ошибка", MsgIcon::Error, MsgButtons::Ok}}));
    EXPECT_TRUE(mock->connectionPaths().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(temp.file("rasphone.pbk")));
    expectProvisioned(form, {QString()});
}

// The manager may think for long (the system asking for an administrator's password): the
// window's timers go on meanwhile, so it paints and does not look hung.
TEST_F(BridgeNetworkManagerTest, TheWindowThreadTurnsWhileTheManagerThinks) {
    startManager();
    // A connection that takes a second to say it cannot be read, and then is passed over.
    NmSettings slow;
    slow[QStringLiteral("connection")] = {
        {QStringLiteral("id"), QStringLiteral("Чужое")},
        {QStringLiteral("type"), QStringLiteral("pppoe")},
        {QStringLiteral("uuid"), QStringLiteral("44444444-4444-4444-8444-444444444444")}};
    const QString other = mock->addConnection(slow);
    mock->makeSlow(other, QString::fromLatin1(MockNetworkManager::kConnectionInterface), QStringLiteral("GetSettings"),
                   QString(), QStringLiteral("a{sa{sv}}"), 1s);
    MainWindow& form = mainWindow();
    int ticks = 0;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    configureBridge(form, QStringLiteral("ppp0000001@kvt"));

    EXPECT_GE(ticks, 10);
    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_EQ(mock->settingsSent(kSettings, kAdd).size(), 1) << mock->log();
    expectProvisioned(form, {uuidOf(mock->settingsSent(kSettings, kAdd).value(0))});
}

// The editor as the folder, and where it was asked to show the entry.
class ShowingEditor : public ConnectionEditorFolder {
public:
    bool showEntry(WindowId window) override {
        shown.push_back(window);
        return ConnectionEditorFolder::showEntry(window);
    }
    std::vector<WindowId> shown;
};

// The whole step as a Russian desktop has it: NetworkManager's uuid of the new connection
// reaches nm-connection-editor (a stand-in on a private X server, its window titled
// "Сетевые соединения" as the real one's is), and its window ends the wait as it shows.
TEST_F(BridgeNetworkManagerTest, TheEditorOpensAtTheNewConnectionAndItsWindowEndsTheWait) {
    testing::XvfbDisplay x;
    std::filesystem::create_symlink(QIRVEL_STAND_IN_EDITOR_BIN, temp.file("nm-connection-editor"));
    testing::ScopedEnv path("PATH", (temp.path() + ":/usr/bin:/bin").c_str());
    testing::ScopedEnv display("DISPLAY", x.name().c_str());
    testing::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    testing::ScopedEnv session("XDG_SESSION_TYPE", nullptr);
    testing::ScopedEnv log("QIRVEL_EDITOR_LOG", temp.file("editor.log").c_str());
    ShowingEditor editor;
    folder = &editor;
    SteadyClock steadyClock;
    contextClock = &steadyClock;
    startManager();
    MainWindow& form = mainWindow();

    const auto started = std::chrono::steady_clock::now();
    configureBridge(form, QStringLiteral("ppp0000001@kvt"));
    const auto took = std::chrono::steady_clock::now() - started;
    RecordProperty("configure_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));

    const QList<NmSettings> added = mock->settingsSent(kSettings, kAdd);
    ASSERT_EQ(added.size(), 1) << mock->log();
    ASSERT_TRUE(temp.exists("editor.log"));
    std::istringstream editorLog(temp.read("editor.log"));
    std::string pid;
    std::string argument;
    std::getline(editorLog, pid);
    std::getline(editorLog, argument);
    EXPECT_EQ(argument, "--edit=" + uuidOf(added[0]).toStdString());
    ASSERT_EQ(editor.shown.size(), 1u);
    const testing::RunResult owner =
        testing::runCommand({"/usr/bin/xdotool", "getwindowpid", std::to_string(editor.shown[0])}, {}, 5s);
    EXPECT_EQ(owner.output, pid + "\n");
    // Well inside the limit, which the wait for the described titles ran out.
    EXPECT_LT(took, std::chrono::milliseconds(profile.folderWaitLimitMs) / 2)
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_EQ(form.infoText().rfind("Интернет соединения", 0), 0u) << form.infoText();
    ::kill(std::stoi(pid), SIGTERM);
    ::waitpid(std::stoi(pid), nullptr, 0);
    // The window goes before the editor and the clock it was given.
    main.reset();
}

}  // namespace
}  // namespace qirvel
