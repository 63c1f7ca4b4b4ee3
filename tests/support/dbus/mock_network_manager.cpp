// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and steering a private bus and the mock NetworkManager, each bounded in time.
#include "dbus/mock_network_manager.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMetaType>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qirvel::testing {

namespace {

// A test that crashes or hangs leaves nothing running for longer than this.
constexpr char kLifetimeSeconds[] = "120";
constexpr auto kStartLimit = std::chrono::seconds(15);
constexpr int kControlCallTimeoutMs = 5000;

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

std::atomic<unsigned> counter{0};

// The default policy of a session bus: anyone may own any name and call anything.
constexpr char kBusConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=@SOCKET@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Starts argv in a process group of its own with stdout to outFd and stderr to errFd.
pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment, int outFd,
            int errFd) {
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::setpgid(0, 0);
        ::dup2(outFd, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(-pid, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(-pid, SIGKILL);  // whatever the group still holds
}

bool hasExited(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

QString pythonText(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QVariant readElement(const QDBusArgument& argument) {
    switch (argument.currentType()) {
        case QDBusArgument::MapType: {
            QVariantMap map;
            argument.beginMap();
            while (!argument.atEnd()) {
                argument.beginMapEntry();
                const QString key = readElement(argument).toString();
                map.insert(key, readElement(argument));
                argument.endMapEntry();
            }
            argument.endMap();
            return map;
        }
        case QDBusArgument::ArrayType: {
            QVariantList list;
            argument.beginArray();
            while (!argument.atEnd()) list.append(readElement(argument));
            argument.endArray();
            return list;
        }
        case QDBusArgument::StructureType: {
            QVariantList fields;
            argument.beginStructure();
            while (!argument.atEnd()) fields.append(readElement(argument));
            argument.endStructure();
            return fields;
        }
        default: return plainValue(argument.asVariant());
    }
}

QString dbusType(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::QString: return QStringLiteral("s");
        case QMetaType::Bool: return QStringLiteral("b");
        case QMetaType::UInt: return QStringLiteral("u");
        case QMetaType::Int: return QStringLiteral("i");
        case QMetaType::ULongLong: return QStringLiteral("t");
        case QMetaType::LongLong: return QStringLiteral("x");
        case QMetaType::UChar: return QStringLiteral("y");
        case QMetaType::Double: return QStringLiteral("d");
        case QMetaType::QVariantList: return QStringLiteral("a");
        case QMetaType::QVariantMap: return QStringLiteral("a{}");
        default: return QString::fromLatin1(value.typeName());
    }
}

QString describe(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QVariantList) {
        QStringList items;
        for (const auto& item : value.toList()) items << describe(item);
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (value.metaType().id() == QMetaType::QVariantMap) {
        QStringList items;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) items << it.key() + QLatin1Char('=') + describe(it.value());
        return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    return value.toString();
}

NmSettings asSettings(const QVariant& plain) {
    NmSettings settings;
    const QVariantMap outer = plain.toMap();
    for (auto it = outer.begin(); it != outer.end(); ++it) settings.insert(it.key(), it.value().toMap());
    return settings;
}

}  // namespace

QVariant plainValue(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return plainValue(value.value<QDBusVariant>().variant());
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) return readElement(value.value<QDBusArgument>());
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) return value.value<QDBusObjectPath>().path();
    // An "as" may arrive already read into a string list: the same array as any other.
    if (value.metaType() == QMetaType::fromType<QStringList>()) {
        QVariantList items;
        for (const QString& item : value.toStringList()) items << item;
        return items;
    }
    return value;
}

std::map<std::string, std::string> flatten(const NmSettings& settings) {
    std::map<std::string, std::string> fields;
    for (auto setting = settings.begin(); setting != settings.end(); ++setting)
        for (auto property = setting->begin(); property != setting->end(); ++property) {
            const QVariant value = plainValue(property.value());
            fields[(setting.key() + QLatin1Char('.') + property.key()).toStdString()] =
                (dbusType(value) + QLatin1Char(' ') + describe(value)).toStdString();
        }
    return fields;
}

std::string thisUserOnly() {
    const passwd* user = ::getpwuid(::geteuid());
    return "user:" + std::string(user != nullptr ? user->pw_name : "") + ":";
}

std::map<std::string, std::string> providerConnectionFields(const std::string& login) {
    return {
        {"connection.autoconnect", "b false"}, {"connection.id", "s ЛОРВА-ZTE"},
        {"connection.type", "s pppoe"},        {"ipv4.method", "s auto"},
        {"ipv4.never-default", "b false"},     {"ipv6.method", "s ignore"},
        {"ppp.refuse-chap", "b false"},        {"ppp.refuse-eap", "b true"},
        {"ppp.refuse-mschap", "b false"},      {"ppp.refuse-mschapv2", "b false"},
        {"ppp.refuse-pap", "b false"},         {"pppoe.password-flags", "u 2"},
        {"pppoe.username", "s " + login},
        // Made by the program: this user's alone.
        {"connection.permissions", "a [" + thisUserOnly() + "]"},
    };
}

std::map<std::string, std::string> flattenWithoutUuid(const NmSettings& settings) {
    std::map<std::string, std::string> fields = flatten(settings);
    fields.erase("connection.uuid");
    return fields;
}

PrivateBus::PrivateBus() {
    char pattern[] = "/tmp/qirvel-bus-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    std::string config = kBusConfig;
    config.replace(config.find("@SOCKET@"), 8, directory_ + "/bus");
    std::ofstream(directory_ + "/bus.conf") << config;

    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const int errFd = ::open((directory_ + "/bus.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_ = spawn({"/usr/bin/timeout", kLifetimeSeconds, "/usr/bin/dbus-daemon",
                  "--config-file=" + directory_ + "/bus.conf", "--nofork", "--print-address=1"},
                 {}, fds[1], errFd);
    ::close(fds[1]);
    ::close(errFd);

    // The daemon prints its address once it listens.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd descriptor{fds[0], POLLIN, 0};
        if (::poll(&descriptor, 1, 100) <= 0) continue;
        char ch;
        if (::read(fds[0], &ch, 1) != 1) break;
        line += ch;
    }
    ::close(fds[0]);
    if (line.find('\n') == std::string::npos) {
        const std::string errors = readFile(directory_ + "/bus.err");
        stop(pid_);
        pid_ = -1;
        throw std::runtime_error("dbus-daemon did not start: " + errors);
    }
    address_ = line.substr(0, line.find('\n'));
}

PrivateBus::~PrivateBus() {
    stop(pid_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

MockNetworkManager::MockNetworkManager(const PrivateBus& bus)
    : logPath_(bus.directory() + "/networkmanager-" + std::to_string(++counter) + ".log"),
      connectionName_(QStringLiteral("qirvel-test-control-%1").arg(counter.load())),
      bus_(QDBusConnection::connectToBus(QString::fromStdString(bus.address()), connectionName_)) {
    qDBusRegisterMetaType<NmSettings>();
    if (!bus_.isConnected()) throw std::runtime_error("no connection to the private bus " + bus.address());
    const int logFd = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_ = spawn(
        {"/usr/bin/timeout", kLifetimeSeconds, "/usr/bin/python3", "-m", "dbusmock", "--template", "networkmanager"},
        {{"DBUS_SYSTEM_BUS_ADDRESS", bus.address()}}, logFd, logFd);
    ::close(logFd);

    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!bus_.interface()->isServiceRegistered(kService)) {
        if (hasExited(pid_) || std::chrono::steady_clock::now() > deadline) {
            const std::string output = log();
            stop(pid_);
            pid_ = -1;
            QDBusConnection::disconnectFromBus(connectionName_);
            throw std::runtime_error("the mock NetworkManager did not come up: " + output);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

MockNetworkManager::~MockNetworkManager() {
    QDBusConnection::disconnectFromBus(connectionName_);
    stop(pid_);
}

QVariant MockNetworkManager::call(const QString& path, const QString& interface, const QString& method,
                                  const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus_.call(message, QDBus::Block, kControlCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw std::runtime_error("mock call " + method.toStdString() + " failed: " + reply.errorName().toStdString() +
                                 ": " + reply.errorMessage().toStdString());
    return reply.arguments().isEmpty() ? QVariant() : reply.arguments().first();
}

void MockNetworkManager::clearCalls(const QString& path) { call(path, kMockInterface, QStringLiteral("ClearCalls")); }

QString MockNetworkManager::addConnection(const NmSettings& settings) {
    const QVariant path = call(QString::fromLatin1(kSettingsPath), QString::fromLatin1(kSettingsInterface),
                               QStringLiteral("AddConnection"), {QVariant::fromValue(settings)});
    clearCalls(QString::fromLatin1(kSettingsPath));
    return plainValue(path).toString();
}

void MockNetworkManager::updateConnection(const QString& path, const NmSettings& settings) {
    call(path, QString::fromLatin1(kConnectionInterface), QStringLiteral("Update"), {QVariant::fromValue(settings)});
    clearCalls(path);
}

void MockNetworkManager::deleteConnection(const QString& path) {
    // The object goes, and its call log with it.
    call(path, QString::fromLatin1(kConnectionInterface), QStringLiteral("Delete"));
}

QStringList MockNetworkManager::connectionPaths() {
    return plainValue(call(QString::fromLatin1(kSettingsPath), QString::fromLatin1(kSettingsInterface),
                           QStringLiteral("ListConnections")))
        .toStringList();
}

NmSettings MockNetworkManager::settingsOf(const QString& path) {
    return asSettings(plainValue(call(path, QString::fromLatin1(kConnectionInterface), QStringLiteral("GetSettings"))));
}

QList<NmSettings> MockNetworkManager::settingsSent(const QString& path, const QString& method) {
    QList<NmSettings> sent;
    // a(tav): a time stamp and the arguments of each call.
    const QVariantList calls =
        plainValue(call(path, kMockInterface, QStringLiteral("GetMethodCalls"), {method})).toList();
    for (const QVariant& entry : calls) {
        const QVariantList arguments = entry.toList().value(1).toList();
        sent.append(asSettings(arguments.value(0)));
    }
    return sent;
}

QStringList MockNetworkManager::methodsCalled(const QString& path) {
    QStringList methods;
    // a(tsav): a time stamp, the method name and its arguments.
    for (const QVariant& entry : plainValue(call(path, kMockInterface, QStringLiteral("GetCalls"))).toList())
        methods << entry.toList().value(1).toString();
    return methods;
}

void MockNetworkManager::makeFail(const QString& path, const QString& interface, const QString& method,
                                  const QString& inSignature, const QString& outSignature, const QString& errorName,
                                  const QString& message) {
    const QString code = QStringLiteral("raise dbus.exceptions.DBusException(%1, name=%2)")
                             .arg(pythonText(message), pythonText(errorName));
    call(path, kMockInterface, QStringLiteral("AddMethod"), {interface, method, inSignature, outSignature, code});
}

void MockNetworkManager::makeSlow(const QString& path, const QString& interface, const QString& method,
                                  const QString& inSignature, const QString& outSignature, std::chrono::seconds delay) {
    const QString code = QStringLiteral("time.sleep(%1)").arg(delay.count());
    call(path, kMockInterface, QStringLiteral("AddMethod"), {interface, method, inSignature, outSignature, code});
}

std::string MockNetworkManager::log() const { return readFile(logPath_); }

}  // namespace qirvel::testing
