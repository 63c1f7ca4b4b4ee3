// SPDX-License-Identifier: GPL-3.0-or-later
// Recording the line while the windowed program runs, whatever toolkit it has: the switch kept
// in its file, the store opened on first use, when to sample and when to try again, the last
// sample, and who hears of each one. A front-end gives it timers and its way of taking the
// guard for a reading; the rest is here.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "recorder/line_recorder.h"
#include "recorder/recording_settings.h"

namespace qirvel {

struct AppContext;

// Opens the history's store; nullptr and the reason when it cannot be used.
using HistoryStoreOpener = std::function<std::unique_ptr<HistoryStore>(std::string& error)>;

// What the recording asks of the front-end's timers.
class SampleSchedule {
public:
    virtual ~SampleSchedule() = default;
    // A sample every so many seconds from now on.
    virtual void sampleEvery(int seconds) = 0;
    // One sample as soon as the window thread is free again.
    virtual void sampleSoon() = 0;
    // One more try a second from now: another operation held the guard.
    virtual void retryLater() = 0;
    virtual void cancelRetry() = 0;
    // No more samples, neither the regular ones nor a retry.
    virtual void stopSampling() = 0;
};

// Runs the reading while holding the guard, as the front-end runs its readings; false, without
// running it, while another operation holds the guard.
using ReadingRunner = std::function<bool(const std::function<void()>& reading)>;

// Who hears of the recording: each part may be empty.
struct RecordingObserver {
    std::function<void(const LineSample& sample, const std::vector<LineEvent>& events)> sampleRecorded;
    std::function<void(bool on)> recordingChanged;
};

class LineRecording {
public:
    // Samples are stored under the context's wall clock. Without an opener there is no history,
    // and nothing is recorded. afterSample runs after each sample has let the guard go, for a
    // window that put off its closing while the sample held it.
    LineRecording(AppContext& context, HistoryStoreOpener openStore, SampleSchedule& schedule,
                  ReadingRunner runReading, std::function<void()> afterSample = {});
    ~LineRecording();
    LineRecording(const LineRecording&) = delete;
    LineRecording& operator=(const LineRecording&) = delete;

    // Reads the switch from its file; while it is off nothing is requested. A file that cannot
    // be trusted is said on stderr and leaves the defaults.
    void begin();

    bool recording() const { return settings_.recording; }
    int intervalSeconds() const { return settings_.intervalSeconds; }
    // The switch of the history window: kept in its file, and recording starts or stops. False
    // when the file could not be written (the switch is turned all the same).
    bool setRecording(bool on);
    // Ends the samples for good, the switch's file left as it is: the program is closing.
    void end();

    // The store, opened on first use; nullptr (the reason in storeError()) when it cannot be.
    HistoryStore* store();
    const std::string& storeError() const { return storeError_; }
    const std::optional<LineSample>& lastSample() const { return lastSample_; }

    // The timers' action: one sample when no other operation runs, else a retry a second later.
    void sampleNow();

    // Observers are told in the order they were added; the number forgets one again.
    std::size_t observe(RecordingObserver observer);
    void forget(std::size_t observer);

private:
    void startRecording();

    AppContext& context_;
    HistoryStoreOpener openStore_;
    SampleSchedule& schedule_;
    ReadingRunner runReading_;
    std::function<void()> afterSample_;
    RecordingSettings settings_;
    std::unique_ptr<HistoryStore> store_;
    std::string storeError_;
    std::unique_ptr<LineRecorder> recorder_;
    std::optional<LineSample> lastSample_;
    std::map<std::size_t, RecordingObserver> observers_;
    std::size_t nextObserver_ = 1;
    bool ended_ = false;
};

// What the history says when this build keeps none.
inline constexpr char kNoHistoryInThisBuild[] = "история линии в этой сборке не ведётся";

}  // namespace qirvel
