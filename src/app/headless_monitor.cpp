// SPDX-License-Identifier: GPL-3.0-or-later
// The program started with a "monitor" token: the line recorded without any window.
#include "app/headless_monitor.h"

#include <cstdio>

#include "base/app_state.h"
#include "base/operation_guard.h"
#include "base/provider_profile.h"
#include "base/run_start.h"
#include "base/settings_file.h"
#include "base/views.h"
#include "history/history_store.h"
#include "modem/model_traits.h"
#include "modem/modem_link.h"
#include "platform/clock.h"
#include "adapters/curl/curl_transport.h"
#include "adapters/sqlite/sqlite_history_store.h"
#include "platform/toolkit.h"
#include "recorder/line_monitor.h"
#include "recorder/line_recorder.h"
#include "recorder/recording_settings.h"

namespace qirvel {

namespace {

void say(const std::string& text) { std::fprintf(stderr, "qirvel: %s\n", text.c_str()); }

// Nobody is there to answer a box: its text goes to the journal and the answer is "no".
class ConsoleToolkit final : public Toolkit {
public:
    MsgAnswer messageBox(const std::string& text, const std::string&, MsgIcon, MsgButtons buttons) override {
        say(text);
        return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
    std::string inputBox(const std::string&, const std::string&, const std::string&) override { return {}; }
    void processEvents() override {}
    // The run ends by itself once the command line is done.
    void endProgram() override {}
};

// Without a selection window "dev:MODEL" names the model to record, listed or not: whether
// it can be recorded is for its line page to say.
class ModelByName final : public SelectionView {
public:
    explicit ModelByName(AppState& state) : state_(state) {}
    bool selectByText(const std::string& text) override {
        state_.model = text;
        return true;
    }
    void next() override {}

private:
    AppState& state_;
};

class Monitor final : public LineMonitorRunner {
public:
    Monitor(LineRecorder& recorder, const ModemLink& link, StopRequest& stop, int configuredSeconds)
        : recorder_(recorder), link_(link), stop_(stop), configuredSeconds_(configuredSeconds) {}

    void monitor(std::optional<int> seconds) override {
        const int interval = seconds.value_or(configuredSeconds_);
        say("recording the line of " + link_.model() + " every " + std::to_string(interval) + " s");
        OperationGuard guard;
        SteadyClock clock;
        run = runMonitor(recorder_, link_, guard, clock, stop_, std::chrono::seconds(interval), say);
        ran = true;
    }

    MonitorRun run;
    bool ran = false;

private:
    LineRecorder& recorder_;
    const ModemLink& link_;
    StopRequest& stop_;
    int configuredSeconds_;
};

}  // namespace

int runHeadlessMonitor(const std::string& commandLine, const MonitorToken& token, const MonitorSystem& system) {
    if (!token.valid) {
        say("monitor: the interval must be a whole number of seconds from " + std::to_string(kShortestSampleSeconds) +
            " to " + std::to_string(kLongestSampleSeconds));
        return 2;
    }
    ProviderProfile profile;
    AppState state;  // this run's own, alive until the run ends
    const RunStart start = startRun(profile, state, settingsFilePath(), system.systemProfilePath);
    for (const std::string& note : start.notes) say(note);
    if (!start.usable) {
        say(start.refusal);
        return 2;
    }
    RecordingSettings recording;
    if (const std::string refusal = readRecordingSettings(recordingSettingsPath(), recording); !refusal.empty())
        say(refusal);

    const std::string path = historyDatabasePath();
    std::string error;
    auto store = SqliteHistoryStore::open(path, &error);
    if (!store) {
        say("the line history " + path + " cannot be used: " + error);
        return 1;
    }
    CurlTransport http(profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs);
    const ModemLink link(state, http);
    LineRecorder recorder(*store, systemWallClock());
    if (!recorder.resume()) say("the stored history could not be read: " + store->lastError());

    ConsoleToolkit toolkit;
    ModelByName selection(state);
    Monitor monitor(recorder, link, system.stop, recording.intervalSeconds);
    executeCommandLine(commandLine, link, toolkit, selection, say, &monitor);
    if (!monitor.ran) return 0;  // an "exit" before it
    if (!monitor.run.recordable) {
        say("the model \"" + state.model +
            "\" has no line page to record: choose the model in the window first, or name it with --dev:MODEL");
        return 2;
    }
    if (monitor.run.unstored > 0)
        say(std::to_string(monitor.run.unstored) + " of " + std::to_string(monitor.run.samples) +
            " samples could not be stored: " + store->lastError());
    return 0;
}

}  // namespace qirvel
