// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: read once at start, written when the main window closes.
#include "base/settings_file.h"

#include "base/key_value_file.h"
#include "base/text.h"
#include "base/user_directories.h"
#include "platform/host_system.h"
#include "platform/trusted_files.h"

namespace qirvel {

namespace {

constexpr const char* kFileName = "qirvel.txt";

// The file keeps the mode as the index of the mode list and the port as its digit. A value
// that is neither (not a number, or out of range) is ignored rather than guessed at.
std::optional<ConnectionMode> modeFromNumber(std::string_view value) {
    const auto number = parseInt16(value);
    if (number == 0) return ConnectionMode::Bridge;
    if (number == 1) return ConnectionMode::Router;
    return std::nullopt;
}

// -1 says that no port was remembered.
void storeRememberedPort(AppState& state, std::string_view value) {
    const auto number = parseInt16(value);
    if (number == -1) state.rememberedPort.reset();
    if (number == 0) state.rememberedPort = ModemPort::Usb;
    if (number == 1) state.rememberedPort = ModemPort::Ethernet;
}

void storeEntry(AppState& state, const std::string& key, std::string_view value) {
    if (key == "deviceip") state.modemAddress = value;
    else if (key == "uname") state.adminUser = value;
    else if (key == "upasswd") state.adminPassword = value;
    else if (key == "ppplogin") state.pppLogin = value;
    else if (key == "ppppasswd") state.pppPassword = value;
    else if (key == "wlanpasswd") state.wifiKey = value;
    else if (key == "device") state.model = value;
    else if (key == "mode") {
        if (const auto mode = modeFromNumber(value)) state.mode = *mode;
    } else if (key == "ifconfig") {
        storeRememberedPort(state, value);
    }
}

// The file is line based: a value must not be able to start a line of its own.
std::string singleLine(const std::string& value) {
    return value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
}

}  // namespace

std::string settingsFilePath() {
    if (const std::string temp = environmentValue("TEMP"); !temp.empty())
        return pathInDirectory(withoutTrailingSlashes(temp), kFileName);
    const std::string directory = userConfigDirectory();
    if (directory.empty()) return {};
    return pathInDirectory(directory, kFileName);
}

std::string readSettings(const std::string& path, AppState& state) {
    const TrustedFile file = readTrustedFile(path, FileOwners::User);
    if (file.check == FileCheck::Refused)
        return "the settings file " + path + " is ignored and the defaults are used: " + file.reason;
    forEachKeyValueLine(fromSystemCodePage(file.content), [&state](std::string_view key, std::string_view value) {
        storeEntry(state, asciiLower(key), value);
    });
    return {};
}

std::string settingsText(const AppState& state, const SubscriberControls& controls) {
    std::string text;
    const auto line = [&text](const char* key, const std::string& value) {
        text.append(key).append("=").append(singleLine(value)).append("\r\n");
    };
    line("deviceip", state.modemAddress);
    line("uname", state.adminUser);
    line("upasswd", state.adminPassword);
    line("ppplogin", controls.pppLogin);
    line("ppppasswd", controls.pppPassword);
    line("mode", controls.mode == ConnectionMode::Router ? "1" : "0");
    line("wlanpasswd", controls.wifiKey);
    line("device", state.model);
    // The remembered interface is written as the current choice, blanks around the digit.
    if (state.rememberedPort) line("ifconfig", state.port == ModemPort::Ethernet ? " 1 " : " 0 ");
    return text;
}

bool saveSettings(const std::string& path, const AppState& state, const SubscriberControls& controls) {
    return replaceOwnFile(path, toSystemCodePage(settingsText(state, controls)));
}

}  // namespace qirvel
