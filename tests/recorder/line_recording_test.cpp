// SPDX-License-Identifier: GPL-3.0-or-later
// The recording of the windowed program without a toolkit: what it asks of the front-end's
// timers, that it never samples inside another operation, that the switch keeps its file, and
// that it ends for good when the program closes.
#include <gtest/gtest.h>

#include <algorithm>

#include "adapters/sqlite/sqlite_history_store.h"
#include "fakes.h"
#include "recorder/line_recording.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace qirvel::testing {
namespace {

// What the recording asked of the timers, in order.
struct FakeSchedule : SampleSchedule {
    void sampleEvery(int seconds) override { asked.push_back("every " + std::to_string(seconds)); }
    void sampleSoon() override { asked.push_back("soon"); }
    void retryLater() override { asked.push_back("retry"); }
    void cancelRetry() override { asked.push_back("cancel retry"); }
    void stopSampling() override { asked.push_back("stop"); }
    std::vector<std::string> asked;
};

std::string compactLinePage() {
    return tablePage({{"Modulation", "ADSL2+"},
                      {"Uptime", "0:01:00:00"},
                      {"Rate down", "8128", "Rate up", "1023"},
                      {"-"},
                      {"SNR", "12.4", "Attenuation", "31.5"}});
}

struct LineRecordingTest : ::testing::Test {
    LineRecordingTest() {
        test.state.model = "ZXDSL 531BII";
        test.http.answer("/infodsl.html", compactLinePage());
    }
    std::unique_ptr<LineRecording> recording(bool withStore = true) {
        HistoryStoreOpener opener;
        if (withStore)
            opener = [path = dir.file("history.sqlite")](std::string& error) -> std::unique_ptr<HistoryStore> {
                return SqliteHistoryStore::open(path, &error);
            };
        auto made = std::make_unique<LineRecording>(
            test.context, opener, schedule,
            [this](const std::function<void()>& reading) {
                const auto hold = test.context.guard.tryHold(OperationGuard::Holder::Reading);
                if (!hold) return false;
                reading();
                return true;
            },
            [this] { ++afterSamples; });
        made->observe({[this](const LineSample& sample, const std::vector<LineEvent>&) { told.push_back(sample); },
                       [this](bool on) { switched.push_back(on); }});
        return made;
    }

    TempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir.path().c_str()};
    TestContext test;
    FakeSchedule schedule;
    std::vector<LineSample> told;
    std::vector<bool> switched;
    int afterSamples = 0;
};

TEST_F(LineRecordingTest, OffUntilSwitchedOnItAsksForNoTimerAndRequestsNothing) {
    const auto history = recording();
    history->begin();
    history->sampleNow();
    EXPECT_TRUE(schedule.asked.empty());
    EXPECT_TRUE(test.http.calls.empty());
    EXPECT_FALSE(history->lastSample());
}

TEST_F(LineRecordingTest, TheSwitchKeepsItsFileAndSamplesAtOnceThenEveryInterval) {
    auto history = recording();
    history->begin();
    EXPECT_TRUE(history->setRecording(true));
    EXPECT_EQ(schedule.asked, (std::vector<std::string>{"every 60", "soon"}));
    EXPECT_EQ(switched, std::vector<bool>{true});
    history->sampleNow();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].line.rateDownKbps, 8128);
    EXPECT_EQ(history->lastSample(), told[0]);
    EXPECT_EQ(afterSamples, 1);

    // A program started again finds the switch on.
    history = recording();
    schedule.asked.clear();
    history->begin();
    EXPECT_EQ(schedule.asked, (std::vector<std::string>{"every 60", "soon"}));
    history->setRecording(false);
    EXPECT_EQ(schedule.asked.back(), "stop");
    RecordingSettings kept;
    EXPECT_EQ(readRecordingSettings(recordingSettingsPath(), kept), "");
    EXPECT_FALSE(kept.recording);
}

TEST_F(LineRecordingTest, ASampleDueWhileAnotherOperationRunsIsRetriedAfterIt) {
    const auto history = recording();
    history->setRecording(true);
    schedule.asked.clear();
    {
        const auto hold = test.context.guard.tryHold();
        history->sampleNow();
    }
    EXPECT_EQ(schedule.asked, std::vector<std::string>{"retry"});
    EXPECT_TRUE(test.http.calls.empty());
    EXPECT_EQ(afterSamples, 0);
    history->sampleNow();
    EXPECT_EQ(schedule.asked.back(), "cancel retry");
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(LineRecordingTest, AfterTheEndNothingIsSampledNorStartedAndAForgottenObserverHearsNothing) {
    const auto history = recording();
    history->setRecording(true);
    const std::size_t second = history->observe({[](const LineSample&, const std::vector<LineEvent>&) { FAIL(); }, {}});
    history->forget(second);
    history->sampleNow();
    EXPECT_EQ(told.size(), 1u);
    history->end();
    EXPECT_EQ(schedule.asked.back(), "stop");
    history->sampleNow();
    history->setRecording(false);
    history->setRecording(true);
    EXPECT_EQ(schedule.asked.back(), "stop");
    EXPECT_EQ(test.http.calls.size(), 1u);
}

TEST_F(LineRecordingTest, WithoutAStoreNothingIsRecordedAndTheReasonIsKept) {
    const auto history = recording(false);
    history->setRecording(true);
    EXPECT_EQ(history->store(), nullptr);
    EXPECT_EQ(history->storeError(), kNoHistoryInThisBuild);
    history->sampleNow();
    EXPECT_TRUE(test.http.calls.empty());
    EXPECT_EQ(std::count(schedule.asked.begin(), schedule.asked.end(), "soon"), 0);
}

}  // namespace
}  // namespace qirvel::testing
