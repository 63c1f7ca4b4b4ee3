// SPDX-License-Identifier: GPL-3.0-or-later
// The NetworkManager back-end in a real D-Bus conversation: a private bus with the mock
// NetworkManager of python3-dbusmock, one of each per test.
#include <QCoreApplication>
#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>

#include "dbus/mock_network_manager.h"
#include "dialup/pppoe_connection.h"
#include "dialup/ras_entry.h"
#include "adapters/networkmanager/dbus_network_manager.h"

namespace qirvel::testing {
namespace {

using namespace std::chrono_literals;
using Fields = std::map<std::string, std::string>;
using Outcome = PutConnectionResult::Outcome;

const QString kSettings = QString::fromLatin1(MockNetworkManager::kSettingsPath);
const QString kSettingsInterface = QString::fromLatin1(MockNetworkManager::kSettingsInterface);
const QString kConnectionInterface = QString::fromLatin1(MockNetworkManager::kConnectionInterface);

// The entry the program writes, for a subscriber who typed this login.
PppoeConnection providerConnection(const std::string& login = "ivanov@lorva") {
    return *pppoeConnectionFor(kRasEntryName, providerRasEntry(), login);
}

QString uuidOf(const NmSettings& settings) {
    return settings.value(QStringLiteral("connection")).value(QStringLiteral("uuid")).toString();
}

NmSettings otherConnection(const QString& id, const QString& type, const QString& uuid) {
    NmSettings settings;
    settings[QStringLiteral("connection")] = {{QStringLiteral("id"), id},
                                              {QStringLiteral("type"), type},
                                              {QStringLiteral("uuid"), uuid},
                                              {QStringLiteral("autoconnect"), true}};
    settings[QStringLiteral("ipv4")] = {{QStringLiteral("method"), QStringLiteral("auto")}};
    return settings;
}

class NetworkManagerDbusTest : public ::testing::Test {
protected:
    void startMock() { mock = std::make_unique<MockNetworkManager>(bus); }
    NetworkManagerBus onPrivateBus(std::chrono::milliseconds readTimeout = 5s) {
        return {bus.address(), readTimeout, 10s};
    }

    PrivateBus bus;
    std::unique_ptr<MockNetworkManager> mock;  // ends before the bus it lives on
};

struct TranslationCase {
    const char* label;
    PppoeConnection connection;
    Fields fields;
};

TranslationCase everythingTurned() {
    PppoeConnection connection = providerConnection("petrov");
    connection.allowPap = false;
    connection.allowChap = false;
    connection.allowMsChap = false;
    connection.ipv4DefaultRoute = false;
    connection.ipv6 = true;
    connection.askPasswordWhenDialling = false;
    connection.connectAutomatically = true;
    connection.onlyForThisUser = false;
    Fields fields = providerConnectionFields("petrov");
    fields.erase("connection.permissions");
    fields["ppp.refuse-pap"] = "b true";
    fields["ppp.refuse-chap"] = "b true";
    fields["ppp.refuse-mschap"] = "b true";
    fields["ipv4.never-default"] = "b true";
    fields["ipv6.method"] = "s auto";
    fields["pppoe.password-flags"] = "u 1";
    fields["connection.autoconnect"] = "b true";
    return {"EverythingTurned", connection, fields};
}

void PrintTo(const TranslationCase& c, std::ostream* out) { *out << c.label; }

class TranslationTest : public NetworkManagerDbusTest, public ::testing::WithParamInterface<TranslationCase> {};

TEST_P(TranslationTest, CreatesTheConnectionWithEverySettingAsSent) {
    startMock();
    DbusNetworkManager manager(onPrivateBus());
    ASSERT_TRUE(manager.available());

    const PutConnectionResult result = manager.putPppoeConnection(GetParam().connection);
    EXPECT_EQ(result.outcome, Outcome::Created) << result.error;

    const QList<NmSettings> added = mock->settingsSent(kSettings, QStringLiteral("AddConnection"));
    ASSERT_EQ(added.size(), 1) << mock->log();
    EXPECT_EQ(flattenWithoutUuid(added[0]), GetParam().fields);
    EXPECT_FALSE(QUuid::fromString(uuidOf(added[0])).isNull()) << uuidOf(added[0]).toStdString();
    EXPECT_EQ(result.uuid, uuidOf(added[0]).toStdString());
    EXPECT_TRUE(result.otherTypesOfThatName.empty());
    EXPECT_EQ(mock->connectionPaths().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Connections, TranslationTest,
                         ::testing::Values(TranslationCase{"Provider", providerConnection(),
                                                           providerConnectionFields("ivanov@lorva")},
                                           everythingTurned()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(NetworkManagerDbusTest, ASecondPutReplacesTheFirstAndAddsNothing) {
    startMock();
    DbusNetworkManager manager(onPrivateBus());
    ASSERT_EQ(manager.putPppoeConnection(providerConnection("first")).outcome, Outcome::Created);
    const QStringList paths = mock->connectionPaths();
    ASSERT_EQ(paths.size(), 1);
    const QString uuid = uuidOf(mock->settingsSent(kSettings, QStringLiteral("AddConnection")).value(0));

    const PutConnectionResult result = manager.putPppoeConnection(providerConnection("second"));
    EXPECT_EQ(result.outcome, Outcome::Replaced) << result.error;
    EXPECT_EQ(result.uuid, uuid.toStdString());

    EXPECT_EQ(mock->connectionPaths(), paths);
    EXPECT_EQ(mock->settingsSent(kSettings, QStringLiteral("AddConnection")).size(), 1);
    const QList<NmSettings> updates = mock->settingsSent(paths[0], QStringLiteral("Update"));
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(flattenWithoutUuid(updates[0]), providerConnectionFields("second"));
    EXPECT_EQ(uuidOf(updates[0]), uuid);
}

// Whom a connection made elsewhere is for: nobody named (every user), or named users.
struct MadeElsewhereCase {
    const char* label;
    QStringList permissions;
    std::optional<std::string> kept;  // flattened, as the update has to send it again
};

void PrintTo(const MadeElsewhereCase& c, std::ostream* out) { *out << c.label; }

class MadeElsewhereTest : public NetworkManagerDbusTest, public ::testing::WithParamInterface<MadeElsewhereCase> {};

TEST_P(MadeElsewhereTest, ReplacesEverySettingButWhomTheConnectionIsFor) {
    startMock();
    NmSettings old = otherConnection(QStringLiteral("ЛОРВА-ZTE"), QStringLiteral("pppoe"),
                                     QStringLiteral("0b8f6c1e-3d1a-4c55-9a52-2f8d2c1e7a10"));
    old[QStringLiteral("connection")][QStringLiteral("interface-name")] = QStringLiteral("eth0");
    if (!GetParam().permissions.isEmpty())
        old[QStringLiteral("connection")][QStringLiteral("permissions")] = GetParam().permissions;
    old[QStringLiteral("pppoe")] = {{QStringLiteral("username"), QStringLiteral("old")},
                                    {QStringLiteral("service"), QStringLiteral("old-service")}};
    const QString path = mock->addConnection(old);

    DbusNetworkManager manager(onPrivateBus());
    const PutConnectionResult result = manager.putPppoeConnection(providerConnection());
    EXPECT_EQ(result.outcome, Outcome::Replaced) << result.error;
    EXPECT_EQ(result.uuid, "0b8f6c1e-3d1a-4c55-9a52-2f8d2c1e7a10");

    // Update replaces the whole connection, so what was not sent is gone: no interface-name,
    // no service left over.
    const QList<NmSettings> updates = mock->settingsSent(path, QStringLiteral("Update"));
    ASSERT_EQ(updates.size(), 1);
    Fields expected = providerConnectionFields("ivanov@lorva");
    expected.erase("connection.permissions");
    if (GetParam().kept) expected["connection.permissions"] = *GetParam().kept;
    EXPECT_EQ(flattenWithoutUuid(updates[0]), expected);
    EXPECT_EQ(uuidOf(updates[0]), QStringLiteral("0b8f6c1e-3d1a-4c55-9a52-2f8d2c1e7a10"));
    EXPECT_EQ(mock->connectionPaths(), QStringList{path});
}

INSTANTIATE_TEST_SUITE_P(Permissions, MadeElsewhereTest,
                         ::testing::Values(MadeElsewhereCase{"ForEveryUser", {}, std::nullopt},
                                           MadeElsewhereCase{
                                               "ForNamedUsers",
                                               {QStringLiteral("user:ivanov:"), QStringLiteral("user:petrova:")},
                                               "a [user:ivanov:,user:petrova:]"}),
                         [](const auto& info) { return std::string(info.param.label); });

// A connection of that name is only ours to replace when it is a PPPoE one; one of another
// type stays as it was, wherever it stands in the list, and is told of.
struct OtherTypeCase {
    const char* label;
    bool pppoeFirst;  // a PPPoE connection of that name before the other one
    bool pppoeAfter;  // or after it
    Outcome outcome;
};

void PrintTo(const OtherTypeCase& c, std::ostream* out) { *out << c.label; }

class OtherTypeTest : public NetworkManagerDbusTest, public ::testing::WithParamInterface<OtherTypeCase> {};

TEST_P(OtherTypeTest, IsLeftAloneAndToldOf) {
    const OtherTypeCase& c = GetParam();
    startMock();
    const QString pppoeUuid = QStringLiteral("99999999-9999-4999-8999-999999999999");
    auto addOurs = [&] {
        return mock->addConnection(otherConnection(QStringLiteral("ЛОРВА-ZTE"), QStringLiteral("pppoe"), pppoeUuid));
    };
    const QString before = c.pppoeFirst ? addOurs() : QString();
    const QString wired =
        mock->addConnection(otherConnection(QStringLiteral("ЛОРВА-ZTE"), QStringLiteral("802-3-ethernet"),
                                            QStringLiteral("12121212-1212-4212-8212-121212121212")));
    const QString after = c.pppoeAfter ? addOurs() : QString();
    const Fields wiredBefore = flatten(mock->settingsOf(wired));

    DbusNetworkManager manager(onPrivateBus());
    const PutConnectionResult result = manager.putPppoeConnection(providerConnection());
    EXPECT_EQ(result.outcome, c.outcome) << result.error;
    EXPECT_EQ(result.otherTypesOfThatName, std::vector<std::string>{"802-3-ethernet"});

    for (const QString& method : mock->methodsCalled(wired)) EXPECT_EQ(method, QStringLiteral("GetSettings"));
    EXPECT_EQ(flatten(mock->settingsOf(wired)), wiredBefore);
    QStringList ours = mock->connectionPaths();
    ours.removeAll(wired);
    ASSERT_EQ(ours.size(), 1);
    if (c.outcome == Outcome::Replaced) {
        EXPECT_EQ(ours[0], c.pppoeFirst ? before : after);
        EXPECT_EQ(result.uuid, pppoeUuid.toStdString());
    }
    EXPECT_EQ(flattenWithoutUuid(mock->settingsOf(ours[0])).at("connection.type"), "s pppoe");
    EXPECT_EQ(uuidOf(mock->settingsOf(ours[0])).toStdString(), result.uuid);
}

INSTANTIATE_TEST_SUITE_P(Lists, OtherTypeTest,
                         ::testing::Values(OtherTypeCase{"Alone", false, false, Outcome::Created},
                                           OtherTypeCase{"AfterOurs", true, false, Outcome::Replaced},
                                           OtherTypeCase{"BeforeOurs", false, true, Outcome::Replaced}),
                         [](const auto& info) { return std::string(info.param.label); });

// What other programs may do to the connection between two puts of one run.
struct BetweenPutsCase {
    const char* label;
    std::function<void(MockNetworkManager&, const QString& ours)> meanwhile;
    Outcome second;
    // Whether the second put has to read the other connection. While the connection put first
    // is still the one, it goes straight to it.
    bool readsOthers;
};

void PrintTo(const BetweenPutsCase& c, std::ostream* out) { *out << c.label; }

NmSettings renamedTo(const QString& id) {
    NmSettings settings;
    settings[QStringLiteral("connection")] = {{QStringLiteral("id"), id}};
    return settings;
}

const BetweenPutsCase kBetweenPuts[] = {
    {"Untouched", [](MockNetworkManager&, const QString&) {}, Outcome::Replaced, false},
    {"Renamed",
     [](MockNetworkManager& mock, const QString& ours) {
         mock.updateConnection(ours, renamedTo(QStringLiteral("Старое")));
     },
     Outcome::Created, true},
    {"Removed", [](MockNetworkManager& mock, const QString& ours) { mock.deleteConnection(ours); }, Outcome::Created,
     true},
    // The manager hands the freed path to the next connection (as it does after a restart).
    {"PathNowAnotherConnections",
     [](MockNetworkManager& mock, const QString& ours) {
         mock.deleteConnection(ours);
         const QString wired = mock.addConnection(
             otherConnection(QStringLiteral("Проводное подключение 1"), QStringLiteral("802-3-ethernet"),
                             QStringLiteral("77777777-7777-4777-8777-777777777777")));
         ASSERT_EQ(wired, ours) << "the mock did not reuse the path";
     },
     Outcome::Created, true},
};

class BetweenPutsTest : public NetworkManagerDbusTest, public ::testing::WithParamInterface<BetweenPutsCase> {};

TEST_P(BetweenPutsTest, TheSecondPutFindsTheConnectionOfThatNameAndNoOther) {
    const BetweenPutsCase& c = GetParam();
    startMock();
    const QString elsewhere = mock->addConnection(otherConnection(
        QStringLiteral("Чужое"), QStringLiteral("pppoe"), QStringLiteral("88888888-8888-4888-8888-888888888888")));
    DbusNetworkManager manager(onPrivateBus());
    ASSERT_EQ(manager.putPppoeConnection(providerConnection("first")).outcome, Outcome::Created);
    QStringList firstPaths = mock->connectionPaths();
    ASSERT_EQ(firstPaths.size(), 2);
    firstPaths.removeAll(elsewhere);
    const QString ours = firstPaths.value(0);
    c.meanwhile(*mock, ours);
    if (::testing::Test::HasFatalFailure()) return;
    std::map<QString, Fields> before;
    for (const QString& path : mock->connectionPaths()) before[path] = flatten(mock->settingsOf(path));
    const qsizetype elsewhereReadsBefore = mock->methodsCalled(elsewhere).size();

    const PutConnectionResult result = manager.putPppoeConnection(providerConnection("second"));
    EXPECT_EQ(result.outcome, c.second) << result.error;

    EXPECT_EQ(mock->methodsCalled(elsewhere).size() > elsewhereReadsBefore, c.readsOthers);
    // Exactly one connection of that name, with the second put's settings; every other one as
    // it was, and only read.
    QStringList named;
    for (const QString& path : mock->connectionPaths()) {
        const NmSettings now = mock->settingsOf(path);
        if (now.value(QStringLiteral("connection")).value(QStringLiteral("id")).toString() ==
            QStringLiteral("ЛОРВА-ZTE")) {
            named << path;
            EXPECT_EQ(flattenWithoutUuid(now), providerConnectionFields("second"));
            continue;
        }
        EXPECT_EQ(flatten(now), before[path]) << path.toStdString();
        for (const QString& method : mock->methodsCalled(path))
            EXPECT_EQ(method, QStringLiteral("GetSettings")) << path.toStdString();
    }
    EXPECT_EQ(named.size(), 1) << named.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(mock->connectionPaths().contains(elsewhere));
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, BetweenPutsTest, ::testing::ValuesIn(kBetweenPuts),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(NetworkManagerDbusTest, LeavesConnectionsOfOtherNamesAlone) {
    startMock();
    // Names that come close: another case, a longer name, and an ordinary wired connection.
    const QString wired =
        mock->addConnection(otherConnection(QStringLiteral("Проводное подключение 1"), QStringLiteral("802-3-ethernet"),
                                            QStringLiteral("11111111-1111-4111-8111-111111111111")));
    const QString lowerCase = mock->addConnection(otherConnection(
        QStringLiteral("лорва-zte"), QStringLiteral("pppoe"), QStringLiteral("22222222-2222-4222-8222-222222222222")));
    const QString longer = mock->addConnection(otherConnection(QStringLiteral("ЛОРВА-ZTE 2"), QStringLiteral("pppoe"),
                                                               QStringLiteral("33333333-3333-4333-8333-333333333333")));
    const QStringList others{wired, lowerCase, longer};
    std::vector<Fields> before;
    for (const QString& path : others) before.push_back(flatten(mock->settingsOf(path)));

    DbusNetworkManager manager(onPrivateBus());
    const PutConnectionResult result = manager.putPppoeConnection(providerConnection());
    EXPECT_EQ(result.outcome, Outcome::Created) << result.error;

    EXPECT_EQ(mock->connectionPaths().size(), 4);
    for (int i = 0; i < others.size(); ++i) {
        // Read, and nothing else: no Update, no Delete.
        for (const QString& method : mock->methodsCalled(others[i]))
            EXPECT_TRUE(method == QStringLiteral("GetSettings"))
                << method.toStdString() << " on " << others[i].toStdString();
        EXPECT_EQ(flatten(mock->settingsOf(others[i])), before[i]);
    }
}

TEST_F(NetworkManagerDbusTest, AConnectionThatCannotBeReadIsPassedOver) {
    startMock();
    const QString hidden = mock->addConnection(otherConnection(QStringLiteral("Чужое"), QStringLiteral("pppoe"),
                                                               QStringLiteral("44444444-4444-4444-8444-444444444444")));
    mock->makeFail(hidden, kConnectionInterface, QStringLiteral("GetSettings"), QString(), QStringLiteral("a{sa{sv}}"),
                   QStringLiteral("org.freedesktop.NetworkManager.Settings.PermissionDenied"),
                   QStringLiteral("Insufficient privileges."));

    DbusNetworkManager manager(onPrivateBus());
    const PutConnectionResult result = manager.putPppoeConnection(providerConnection());
    EXPECT_EQ(result.outcome, Outcome::Created) << result.error;
    EXPECT_EQ(mock->connectionPaths().size(), 2);
}

TEST_F(NetworkManagerDbusTest, WithoutNetworkManagerOnTheBusItIsAbsent) {
    DbusNetworkManager manager(onPrivateBus());
    EXPECT_FALSE(manager.available());
    const PutConnectionResult result = manager.putPppoeConnection(providerConnection());
    EXPECT_EQ(result.outcome, Outcome::Absent);
    EXPECT_NE(result.error.find("org.freedesktop.DBus.Error."), std::string::npos) << result.error;
}

TEST_F(NetworkManagerDbusTest, WithoutABusItIsAbsent) {
    DbusNetworkManager manager({"unix:path=" + bus.directory() + "/no-bus-here", 5s, 10s});
    EXPECT_FALSE(manager.available());
    const PutConnectionResult result = manager.putPppoeConnection(providerConnection());
    EXPECT_EQ(result.outcome, Outcome::Absent);
    EXPECT_NE(result.error.find("no connection to the system bus at unix:path="), std::string::npos) << result.error;
}

TEST_F(NetworkManagerDbusTest, ARefusedAddIsAClearError) {
    startMock();
    mock->makeFail(kSettings, kSettingsInterface, QStringLiteral("AddConnection"), QStringLiteral("a{sa{sv}}"),
                   QStringLiteral("o"), QStringLiteral("org.freedesktop.NetworkManager.Settings.PermissionDenied"),
                   QStringLiteral("Insufficient privileges."));

    DbusNetworkManager manager(onPrivateBus());
    EXPECT_TRUE(manager.available());
    const PutConnectionResult result = manager.putPppoeConnection(providerConnection());
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.error, "org.freedesktop.NetworkManager.Settings.PermissionDenied: Insufficient privileges.");
    EXPECT_TRUE(mock->connectionPaths().isEmpty());
}

TEST_F(NetworkManagerDbusTest, ARefusedUpdateIsAClearErrorAndAddsNothing) {
    startMock();
    const QString path = mock->addConnection(otherConnection(QStringLiteral("ЛОРВА-ZTE"), QStringLiteral("pppoe"),
                                                             QStringLiteral("55555555-5555-4555-8555-555555555555")));
    mock->makeFail(path, kConnectionInterface, QStringLiteral("Update"), QStringLiteral("a{sa{sv}}"), QString(),
                   QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection.InvalidProperty"),
                   QStringLiteral("pppoe.username: property is missing"));

    DbusNetworkManager manager(onPrivateBus());
    const PutConnectionResult result = manager.putPppoeConnection(providerConnection());
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(
        result.error,
        "org.freedesktop.NetworkManager.Settings.Connection.InvalidProperty: pppoe.username: property is missing");
    EXPECT_TRUE(mock->settingsSent(kSettings, QStringLiteral("AddConnection")).isEmpty());
    EXPECT_EQ(mock->connectionPaths(), QStringList{path});
}

// Silent from the first call on, the manager is as good as absent, as it would be to a check
// made beforehand.
TEST_F(NetworkManagerDbusTest, AManagerThatDoesNotAnswerEndsWithinTheTimeOut) {
    startMock();
    mock->makeSlow(kSettings, kSettingsInterface, QStringLiteral("ListConnections"), QString(), QStringLiteral("ao"),
                   3s);

    DbusNetworkManager manager(onPrivateBus(300ms));
    const auto started = std::chrono::steady_clock::now();
    const PutConnectionResult result = manager.putPppoeConnection(providerConnection());
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(result.outcome, Outcome::Absent);
    EXPECT_NE(result.error.find("org.freedesktop.DBus.Error.NoReply"), std::string::npos) << result.error;
    EXPECT_LT(elapsed, 2s);
}

TEST_F(NetworkManagerDbusTest, AManagerThatStopsAnsweringMidwayAddsNoSecondConnection) {
    startMock();
    // The connection that does not answer could be the one of that name.
    const QString silent = mock->addConnection(otherConnection(QStringLiteral("ЛОРВА-ZTE"), QStringLiteral("pppoe"),
                                                               QStringLiteral("66666666-6666-4666-8666-666666666666")));
    mock->makeSlow(silent, kConnectionInterface, QStringLiteral("GetSettings"), QString(), QStringLiteral("a{sa{sv}}"),
                   3s);

    DbusNetworkManager manager(onPrivateBus(1s));
    const PutConnectionResult result = manager.putPppoeConnection(providerConnection());
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_NE(result.error.find("org.freedesktop.DBus.Error.NoReply"), std::string::npos) << result.error;
    // Asked once the mock is free again.
    EXPECT_TRUE(mock->methodsCalled(silent).contains(QStringLiteral("GetSettings")));
    EXPECT_TRUE(mock->settingsSent(kSettings, QStringLiteral("AddConnection")).isEmpty());
    EXPECT_EQ(mock->connectionPaths(), QStringList{silent});
}

}  // namespace
}  // namespace qirvel::testing

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
