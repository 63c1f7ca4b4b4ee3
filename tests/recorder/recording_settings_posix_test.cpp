// SPDX-License-Identifier: GPL-3.0-or-later
// The history settings file on POSIX: refused by mode, written owner-only beside the settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "processes.h"
#include "recorder/recording_settings.h"
#include "scoped_env.h"

namespace qirvel::testing {
namespace {

// The refusal names the file and says what is used instead, which is true for the window (it
// does not record) and for the headless monitor (it records at the default interval) alike.
TEST(RecordingSettingsFile, IsRefusedWhenOthersCanWriteIt) {
    TempDir dir;
    dir.write("history.ini", "recording=1\ninterval=600\n");
    ASSERT_EQ(::chmod(dir.file("history.ini").c_str(), 0666), 0);
    RecordingSettings settings;
    EXPECT_EQ(readRecordingSettings(dir.file("history.ini"), settings),
              "the history settings file " + dir.file("history.ini") +
                  " is ignored and the defaults are used: it is writable by group or others (mode 0666)");
    EXPECT_EQ(settings, RecordingSettings{});
}

TEST(RecordingSettingsFile, IsWrittenOwnerOnlyBesideTheSettingsFile) {
    TempDir dir;
    const ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
    const std::string path = recordingSettingsPath();
    EXPECT_EQ(path, dir.path() + "/qirvel/history.ini");
    ASSERT_TRUE(saveRecordingSettings(path, {true, 120}));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    RecordingSettings settings;
    EXPECT_EQ(readRecordingSettings(path, settings), "");
    EXPECT_EQ(settings, (RecordingSettings{true, 120}));
}

}  // namespace
}  // namespace qirvel::testing
