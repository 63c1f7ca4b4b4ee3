// The settings file: read once at start, written when the main window closes.
#include "app/settings_file.h"

#include <cstdlib>
#include <filesystem>

#include "app/key_value_file.h"
#include "app/text.h"

namespace qirvel {

namespace {

constexpr const char* kFileName = "qirvel.txt";

void storeEntry(AppState& state, const std::string& key, std::string_view value) {
    if (key == "deviceip") state.deviceip = value;
    else if (key == "uname") state.uname = value;
    else if (key == "upasswd") state.upasswd = value;
    else if (key == "ppplogin") state.ppplogin = value;
    else if (key == "ppppasswd") state.ppppasswd = value;
    else if (key == "wlanpasswd") state.wlanpasswd = value;
    else if (key == "device") state.device = value;
    else if (key == "mode" || key == "ifconfig") {
        // A value that is not a number is ignored rather than read as 0.
        const auto number = parseInt16(value);
        if (!number) return;
        (key == "mode" ? state.mode : state.ifconfig) = *number;
    }
}

}  // namespace

std::string settingsFilePath() {
    std::string directory;
    if (const char* temp = std::getenv("TEMP"); temp != nullptr && *temp != '\0') {
        directory = temp;
    } else {
        std::error_code error;
        directory = std::filesystem::temp_directory_path(error).string();
        if (error) directory = "/tmp";
    }
    if (!directory.empty() && directory.back() == '/') directory.pop_back();
    return directory + "/" + kFileName;
}

void readSettings(const std::string& path, AppState& state) {
    readKeyValueLines(path, [&state](std::string_view key, std::string_view value) {
        storeEntry(state, asciiLower(key), value);
    });
}

std::string settingsText(const AppState& state, const SubscriberControls& controls) {
    std::string text;
    const auto line = [&text](const char* key, const std::string& value) {
        text.append(key).append("=").append(value).append("\r\n");
    };
    line("deviceip", state.deviceip);
    line("uname", state.uname);
    line("upasswd", state.upasswd);
    line("ppplogin", controls.ppplogin);
    line("ppppasswd", controls.ppppasswd);
    line("mode", std::to_string(controls.mode));
    line("wlanpasswd", controls.wlanpasswd);
    line("device", state.device);
    // The remembered interface is written as the current choice, blanks around the digit.
    if (state.ifconfig != -1) line("ifconfig", " " + std::to_string(state.ifcfg) + " ");
    return text;
}

bool saveSettings(const std::string& path, const AppState& state, const SubscriberControls& controls) {
    return replaceFileAtomically(path, settingsText(state, controls));
}

}  // namespace qirvel
