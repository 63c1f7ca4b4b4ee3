// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the line history is recorded, and how often: a small file of its own beside the
// settings file, so that the settings file keeps its lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qirvel {

inline constexpr int kDefaultSampleSeconds = 60;
inline constexpr int kShortestSampleSeconds = 10;
inline constexpr int kLongestSampleSeconds = 86400;

// Off until the user switches it on: while off, the program sends and shows nothing more than
// it always did.
struct RecordingSettings {
    bool recording = false;
    int intervalSeconds = kDefaultSampleSeconds;

    bool operator==(const RecordingSettings&) const = default;
};

// "$XDG_CONFIG_HOME/qirvel/history.ini"; empty when there is no home to put it in.
std::string recordingSettingsPath();

// A whole number of seconds from kShortestSampleSeconds to kLongestSampleSeconds, blanks
// around it allowed; anything else nullopt.
std::optional<int> parseSampleSeconds(std::string_view text);

// The file's values over the defaults; a missing file gives the defaults. A value that cannot
// be read keeps its default. A file another user could have planted is not read: the result
// then says why, in one line that names the path. What the defaults then mean is the caller's:
// the window does not record until switched on, the headless monitor records all the same.
std::string readRecordingSettings(const std::string& path, RecordingSettings& settings);

// "recording=1\ninterval=60\n"
std::string recordingSettingsText(const RecordingSettings& settings);

// Owner-only and atomic, like the settings file.
bool saveRecordingSettings(const std::string& path, const RecordingSettings& settings);

}  // namespace qirvel
