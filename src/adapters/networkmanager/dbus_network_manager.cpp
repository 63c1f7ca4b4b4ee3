// SPDX-License-Identifier: GPL-3.0-or-later
// NetworkManager's settings service over QtDBus: one PPPoE connection found by its id, then
// replaced or added, in as few round trips as the manager's interface allows.
#include "adapters/networkmanager/dbus_network_manager.h"

#include <pwd.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <vector>

namespace qirvel {

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kSettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString kConnectionInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

const QString kPppoeType = QStringLiteral("pppoe");

// NMSettingSecretFlags.
constexpr uint kSecretAgentOwned = 0x1;
constexpr uint kSecretNotSaved = 0x2;

// a{sa{sv}}: setting name → property name → value.
using ConnectionSettings = QMap<QString, QVariantMap>;

void registerTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<ConnectionSettings>();
        return true;
    }();
    (void)registered;
}

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

std::string describe(const QDBusError& error) {
    return (error.name() + QStringLiteral(": ") + error.message()).toStdString();
}

// Errors that say the manager or the bus itself is gone or stuck, as opposed to one object
// refusing one request.
bool isTransportError(const QDBusError& error) {
    switch (error.type()) {
        case QDBusError::NoReply:
        case QDBusError::Timeout:
        case QDBusError::TimedOut:
        case QDBusError::Disconnected:
        case QDBusError::ServiceUnknown:
        case QDBusError::NoServer:
        case QDBusError::NoNetwork: return true;
        default: return error.name() == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");
    }
}

// Every setting of a PPPoE connection that NetworkManager would otherwise fill with defaults
// of its own choosing is written out, so that replacing an old connection leaves nothing of it
// but whom it is for. No 802-3-ethernet setting: PPPoE does without one, and without it the
// connection may run over any Ethernet device, as the entry names none.
ConnectionSettings settingsFor(const PppoeConnection& connection, const QString& uuid, const QStringList& permissions) {
    ConnectionSettings settings;
    settings[QStringLiteral("connection")] = {
        {QStringLiteral("id"), text(connection.name)},
        {QStringLiteral("uuid"), uuid},
        {QStringLiteral("type"), kPppoeType},
        {QStringLiteral("autoconnect"), connection.connectAutomatically},
    };
    // No permissions at all is a connection of every user.
    if (!permissions.isEmpty()) settings[QStringLiteral("connection")][QStringLiteral("permissions")] = permissions;
    settings[QStringLiteral("pppoe")] = {
        {QStringLiteral("username"), text(connection.userName)},
        {QStringLiteral("password-flags"), connection.askPasswordWhenDialling ? kSecretNotSaved : kSecretAgentOwned},
    };
    settings[QStringLiteral("ppp")] = {
        {QStringLiteral("refuse-eap"), true},
        {QStringLiteral("refuse-pap"), !connection.allowPap},
        {QStringLiteral("refuse-chap"), !connection.allowChap},
        {QStringLiteral("refuse-mschap"), !connection.allowMsChap},
        {QStringLiteral("refuse-mschapv2"), !connection.allowMsChapV2},
    };
    settings[QStringLiteral("ipv4")] = {
        {QStringLiteral("method"), QStringLiteral("auto")},
        {QStringLiteral("never-default"), !connection.ipv4DefaultRoute},
    };
    // "ignore" rather than "disabled": older managers know only the former, and on a PPP link
    // both leave IPv6 alone.
    settings[QStringLiteral("ipv6")] = {
        {QStringLiteral("method"), connection.ipv6 ? QStringLiteral("auto") : QStringLiteral("ignore")},
    };
    return settings;
}

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// NetworkManager's form of "this user alone": user:NAME: (the last field is reserved). Empty
// when the user has no name, which no connection can then be limited to.
QString thisUserPermission() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
    return QStringLiteral("user:%1:").arg(QString::fromLocal8Bit(found->pw_name));
}

// Whom a new connection is for: this user alone, or every user (no permissions at all).
// Nothing when it is to be this user's alone and the user has no name: made for every user
// instead, it would show the login this user typed to all.
std::optional<QStringList> permissionsOfNew(const PppoeConnection& connection) {
    if (!connection.onlyForThisUser) return QStringList();
    const QString user = thisUserPermission();
    if (user.isEmpty()) return std::nullopt;
    return QStringList{user};
}

// An "as" inside a variant arrives as a string list or, depending on how the sender typed
// it, as an argument still to be read.
QStringList stringList(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) return qdbus_cast<QStringList>(value);
    return value.toStringList();
}

// A connection whose settings were read, of the id and the type looked for.
struct Found {
    QDBusObjectPath path;
    QString uuid;
    QStringList permissions;
};

// What the settings of one connection say about the id looked for.
struct Reading {
    std::optional<Found> ours;
    // The connection's type, when it has the id but is no PPPoE connection.
    std::optional<std::string> otherType;
};

Reading readingOf(const QDBusObjectPath& path, const ConnectionSettings& settings, const QString& wantedId) {
    const QVariantMap general = settings.value(QStringLiteral("connection"));
    if (general.value(QStringLiteral("id")).toString() != wantedId) return {};
    const QString type = general.value(QStringLiteral("type")).toString();
    if (type != kPppoeType) return {std::nullopt, type.toStdString()};
    return {Found{path, general.value(QStringLiteral("uuid")).toString(),
                  stringList(general.value(QStringLiteral("permissions")))},
            std::nullopt};
}

std::atomic<unsigned> connectionCounter{0};

}  // namespace

std::string systemBusAddress() {
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return address;
    return "unix:path=/var/run/dbus/system_bus_socket";
}

// One private connection to the bus. Private, so that the address is read when this adapter
// is made and not cached for the whole process as the shared system-bus connection is.
class DbusNetworkManager::Session {
public:
    explicit Session(const NetworkManagerBus& bus)
        : bus_(bus),
          name_(QStringLiteral("qirvel-networkmanager-%1").arg(++connectionCounter)),
          connection_(QDBusConnection::connectToBus(text(bus.address), name_)) {}
    ~Session() { QDBusConnection::disconnectFromBus(name_); }

    bool isConnected() const { return connection_.isConnected(); }
    std::string connectError() const {
        return "no connection to the system bus at " + bus_.address + ": " + describe(connection_.lastError());
    }

    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments, std::chrono::milliseconds timeout, bool mayAskUser = false) {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
        message.setArguments(arguments);
        // A manager that is not running stays so: this program never starts one.
        message.setAutoStartService(false);
        message.setInteractiveAuthorizationAllowed(mayAskUser);
        return connection_.call(message, QDBus::Block, static_cast<int>(timeout.count()));
    }

private:
    NetworkManagerBus bus_;
    QString name_;
    QDBusConnection connection_;
};

DbusNetworkManager::DbusNetworkManager(NetworkManagerBus bus) : bus_(std::move(bus)) { registerTypes(); }

DbusNetworkManager::~DbusNetworkManager() = default;

DbusNetworkManager::Session& DbusNetworkManager::session() {
    if (!session_ || !session_->isConnected()) {
        session_.reset();
        session_ = std::make_unique<Session>(bus_);
    }
    return *session_;
}

bool DbusNetworkManager::available() {
    Session& bus = session();
    if (!bus.isConnected()) return false;
    const QDBusMessage reply = bus.call(kManagerPath, kPropertiesInterface, QStringLiteral("Get"),
                                        {kService, QStringLiteral("Version")}, bus_.readTimeout);
    return reply.type() == QDBusMessage::ReplyMessage;
}

PutConnectionResult DbusNetworkManager::putPppoeConnection(const PppoeConnection& connection) {
    auto failed = [](const QDBusError& error) {
        return PutConnectionResult{PutConnectionResult::Outcome::Failed, describe(error)};
    };
    // Until the manager has answered once, its silence means there is none to put into: no
    // separate question beforehand, the first real call asks it.
    bool answered = false;
    auto unanswered = [&](const QDBusError& error) {
        if (answered || !isTransportError(error)) return failed(error);
        return PutConnectionResult{PutConnectionResult::Outcome::Absent, describe(error)};
    };
    Session& bus = session();
    if (!bus.isConnected()) return {PutConnectionResult::Outcome::Absent, bus.connectError()};

    const QString wantedId = text(connection.name);
    std::optional<Found> existing;
    std::vector<std::string> otherTypes;
    // The connection put last time is most likely still the one of that name: read it first,
    // and list every connection only when it is gone, renamed or its path now names another.
    // NetworkManager has no look-up by name, and a path says nothing about its connection's.
    const QString lastPut = text(lastPut_);
    if (!lastPut.isEmpty()) {
        const QDBusReply<ConnectionSettings> read =
            bus.call(lastPut, kConnectionInterface, QStringLiteral("GetSettings"), {}, bus_.readTimeout);
        if (!read.isValid() && isTransportError(read.error())) return unanswered(read.error());
        answered = true;
        if (read.isValid()) {
            Reading reading = readingOf(QDBusObjectPath(lastPut), read.value(), wantedId);
            if (reading.otherType) otherTypes.push_back(*reading.otherType);
            existing = std::move(reading.ours);
        }
    }
    if (!existing) {
        const QDBusReply<QList<QDBusObjectPath>> listed =
            bus.call(kSettingsPath, kSettingsInterface, QStringLiteral("ListConnections"), {}, bus_.readTimeout);
        if (!listed.isValid()) return unanswered(listed.error());
        answered = true;
        // Read to the end even once ours is found: a connection of that name and another
        // type further on is to be told of.
        for (const QDBusObjectPath& path : listed.value()) {
            if (path.path() == lastPut) continue;  // read above
            const QDBusReply<ConnectionSettings> read =
                bus.call(path.path(), kConnectionInterface, QStringLiteral("GetSettings"), {}, bus_.readTimeout);
            if (!read.isValid()) {
                // A connection this user may not read is not one to replace; a manager that
                // stopped answering leaves no way to be sure there is no such connection.
                if (isTransportError(read.error())) return failed(read.error());
                continue;
            }
            Reading reading = readingOf(path, read.value(), wantedId);
            if (reading.otherType) otherTypes.push_back(*reading.otherType);
            if (reading.ours && !existing) existing = std::move(reading.ours);
        }
    }

    if (existing) {
        // The connection stays the same one under its uuid, which NetworkManager and other
        // programs know it by, and stays for whom it was for; only its settings change.
        const QString uuid = existing->uuid.isEmpty() ? newUuid() : existing->uuid;
        const QDBusMessage reply = bus.call(existing->path.path(), kConnectionInterface, QStringLiteral("Update"),
                                            {QVariant::fromValue(settingsFor(connection, uuid, existing->permissions))},
                                            bus_.writeTimeout, true);
        if (reply.type() != QDBusMessage::ReplyMessage) return failed(QDBusError(reply));
        lastPut_ = existing->path.path().toStdString();
        return {PutConnectionResult::Outcome::Replaced, {}, uuid.toStdString(), otherTypes};
    }

    const std::optional<QStringList> permissions = permissionsOfNew(connection);
    if (!permissions)
        return {PutConnectionResult::Outcome::Failed, "no user name for uid " + std::to_string(::geteuid())};
    const QString uuid = newUuid();
    const QDBusReply<QDBusObjectPath> added =
        bus.call(kSettingsPath, kSettingsInterface, QStringLiteral("AddConnection"),
                 {QVariant::fromValue(settingsFor(connection, uuid, *permissions))}, bus_.writeTimeout, true);
    if (!added.isValid()) return failed(added.error());
    lastPut_ = added.value().path().toStdString();
    return {PutConnectionResult::Outcome::Created, {}, uuid.toStdString(), otherTypes};
}

}  // namespace qirvel
