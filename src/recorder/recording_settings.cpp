// SPDX-License-Identifier: GPL-3.0-or-later
// The recording switch and its interval.
#include "recorder/recording_settings.h"

#include <charconv>

#include "base/key_value_file.h"
#include "base/text.h"
#include "base/user_directories.h"
#include "platform/trusted_files.h"

namespace qirvel {

namespace {

std::string_view withoutBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string recordingSettingsPath() {
    const std::string directory = machineSettingsDirectory();
    return directory.empty() ? std::string() : directory + "/history.ini";
}

std::optional<int> parseSampleSeconds(std::string_view text) {
    text = withoutBlanks(text);
    int seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (seconds < kShortestSampleSeconds || seconds > kLongestSampleSeconds) return std::nullopt;
    return seconds;
}

std::string readRecordingSettings(const std::string& path, RecordingSettings& settings) {
    const TrustedFile file = readTrustedFile(path, FileOwners::User);
    if (file.check == FileCheck::Refused)
        return "the history settings file " + path + " is ignored and the defaults are used: " + file.reason;
    forEachKeyValueLine(file.content, [&settings](std::string_view key, std::string_view value) {
        const std::string name = asciiLower(withoutBlanks(key));
        value = withoutBlanks(value);
        if (name == "recording" && (value == "0" || value == "1")) settings.recording = value == "1";
        else if (name == "interval")
            if (const auto seconds = parseSampleSeconds(value)) settings.intervalSeconds = *seconds;
    });
    return {};
}

std::string recordingSettingsText(const RecordingSettings& settings) {
    return std::string("recording=") + (settings.recording ? "1" : "0") +
           "\ninterval=" + std::to_string(settings.intervalSeconds) + "\n";
}

bool saveRecordingSettings(const std::string& path, const RecordingSettings& settings) {
    return replaceOwnFile(path, recordingSettingsText(settings));
}

}  // namespace qirvel
