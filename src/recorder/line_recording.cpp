// SPDX-License-Identifier: GPL-3.0-or-later
// Recording the line while the windowed program runs.
#include "recorder/line_recording.h"

#include <cstdio>

#include "base/app_context.h"
#include "modem/modem_link.h"

namespace qirvel {

LineRecording::LineRecording(AppContext& context, HistoryStoreOpener openStore, SampleSchedule& schedule,
                             ReadingRunner runReading, std::function<void()> afterSample)
    : context_(context),
      openStore_(std::move(openStore)),
      schedule_(schedule),
      runReading_(std::move(runReading)),
      afterSample_(std::move(afterSample)) {}

LineRecording::~LineRecording() = default;

void LineRecording::begin() {
    if (const std::string refusal = readRecordingSettings(recordingSettingsPath(), settings_); !refusal.empty())
        std::fprintf(stderr, "qirvel: %s\n", refusal.c_str());
    if (settings_.recording) startRecording();
}

HistoryStore* LineRecording::store() {
    if (!store_ && openStore_) {
        store_ = openStore_(storeError_);
        if (store_) storeError_.clear();
    } else if (!store_ && storeError_.empty()) {
        storeError_ = kNoHistoryInThisBuild;
    }
    return store_.get();
}

void LineRecording::startRecording() {
    HistoryStore* history = store();
    if (history == nullptr) {
        std::fprintf(stderr, "qirvel: the line is not recorded: %s\n", storeError_.c_str());
        return;
    }
    if (!recorder_) {
        recorder_ = std::make_unique<LineRecorder>(*history, context_.wallClock);
        recorder_->resume();
    }
    schedule_.sampleEvery(settings_.intervalSeconds);
    // The first sample at once: a window opened now shows the line as it is.
    schedule_.sampleSoon();
}

bool LineRecording::setRecording(bool on) {
    if (settings_.recording == on) return true;
    RecordingSettings changed = settings_;
    changed.recording = on;
    const bool saved = saveRecordingSettings(recordingSettingsPath(), changed);
    settings_ = changed;
    if (on && !ended_) startRecording();
    else schedule_.stopSampling();
    // A copy: an observer may forget itself while it is told.
    for (const auto& [id, observer] : std::map(observers_))
        if (observer.recordingChanged) observer.recordingChanged(on);
    return saved;
}

void LineRecording::end() {
    ended_ = true;
    schedule_.stopSampling();
}

// Like the traffic meter's tick, a sample never runs inside another operation: it waits for the
// guard instead, a second at a time, and takes the guard itself so nothing starts over it. It
// disables no control, holds none of the user's input and shows no box: a modem that does not
// answer is a sample that says so.
void LineRecording::sampleNow() {
    if (!settings_.recording || !recorder_ || ended_) return;
    std::optional<RecordedSample> recorded;
    const bool ran =
        runReading_([&] { recorded = recorder_->recordOnce(ModemLink(context_.state, context_.http)); });
    if (!ran) {
        schedule_.retryLater();
        return;
    }
    schedule_.cancelRetry();
    // The guard is free again here: a close put off while the sample ran can now go through.
    if (afterSample_) afterSample_();
    if (!recorded) return;
    lastSample_ = recorded->sample;
    for (const auto& [id, observer] : std::map(observers_))
        if (observer.sampleRecorded) observer.sampleRecorded(recorded->sample, recorded->events);
}

std::size_t LineRecording::observe(RecordingObserver observer) {
    observers_.emplace(nextObserver_, std::move(observer));
    return nextObserver_++;
}

void LineRecording::forget(std::size_t observer) { observers_.erase(observer); }

}  // namespace qirvel
