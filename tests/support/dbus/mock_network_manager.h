// SPDX-License-Identifier: GPL-3.0-or-later
// A private D-Bus daemon and python3-dbusmock's NetworkManager on it, for one test each,
// started and stopped by the test and ended by themselves when a test leaves them behind.
#pragma once

#include <sys/types.h>

#include <QDBusConnection>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <map>
#include <string>

namespace qirvel::testing {

// a{sa{sv}} as NetworkManager's settings service takes and gives it.
using NmSettings = QMap<QString, QVariantMap>;

// "setting.property" → "type value", so that two settings compare field by field and a
// difference names the field and its D-Bus type.
std::map<std::string, std::string> flatten(const NmSettings& settings);

// NetworkManager's permission of the user who runs the tests alone: user:NAME:.
std::string thisUserOnly();

// What NetworkManager has to hold for the provider's dial-up entry under that login when the
// program made it, flattened as above, with the uuid left out: each put gets its own, and
// tests check it on their own.
std::map<std::string, std::string> providerConnectionFields(const std::string& login);
std::map<std::string, std::string> flattenWithoutUuid(const NmSettings& settings);

// dbus-daemon with a configuration of its own on a socket in a private directory.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return address_; }
    const std::string& directory() const { return directory_; }

private:
    pid_t pid_ = -1;
    std::string directory_;
    std::string address_;
};

// The NetworkManager template of python3-dbusmock on the bus; tests steer it through the
// mock's own interface and read back what it was sent.
class MockNetworkManager {
public:
    static constexpr char kSettingsPath[] = "/org/freedesktop/NetworkManager/Settings";
    static constexpr char kSettingsInterface[] = "org.freedesktop.NetworkManager.Settings";
    static constexpr char kConnectionInterface[] = "org.freedesktop.NetworkManager.Settings.Connection";

    explicit MockNetworkManager(const PrivateBus& bus);
    ~MockNetworkManager();
    MockNetworkManager(const MockNetworkManager&) = delete;
    MockNetworkManager& operator=(const MockNetworkManager&) = delete;

    // Adds a connection as some other program would; the call is not left in the call log.
    QString addConnection(const NmSettings& settings);
    // Change and remove a connection as some other program would; an update keeps the
    // settings it does not name. The calls are not left in the call log.
    void updateConnection(const QString& path, const NmSettings& settings);
    void deleteConnection(const QString& path);
    QStringList connectionPaths();
    NmSettings settingsOf(const QString& path);
    // The settings (first argument) of each call of the method on that object, in order.
    QList<NmSettings> settingsSent(const QString& path, const QString& method);
    // Every method called on that object, in order.
    QStringList methodsCalled(const QString& path);
    // From now on the method answers with a D-Bus error of that name and message.
    void makeFail(const QString& path, const QString& interface, const QString& method, const QString& inSignature,
                  const QString& outSignature, const QString& errorName, const QString& message);
    // From now on the method answers only after the given time; the mock does nothing else
    // meanwhile.
    void makeSlow(const QString& path, const QString& interface, const QString& method, const QString& inSignature,
                  const QString& outSignature, std::chrono::seconds delay);
    // What the mock wrote about itself, for failure messages.
    std::string log() const;

private:
    QVariant call(const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments = {});
    void clearCalls(const QString& path);

    pid_t pid_ = -1;
    std::string logPath_;
    QString connectionName_;
    QDBusConnection bus_;
};

// A D-Bus value with every container opened into QVariantMap / QVariantList (string lists
// too) and every variant unwrapped; object paths become their text.
QVariant plainValue(const QVariant& value);

}  // namespace qirvel::testing
