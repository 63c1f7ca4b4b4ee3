// SPDX-License-Identifier: GPL-3.0-or-later
// A year of one-minute samples as a line with noise, daily resyncs, margin drops and short
// silences would give them: what the line history benchmarks store and draw.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <random>
#include <vector>

#include "history/history_store.h"
#include "history/line_events.h"
#include "history/line_sample.h"

namespace qirvel::bench {

constexpr std::int64_t kYearStart = 1677628800;  // 2023-03-01T00:00:00Z
constexpr int kSamples = 525'600;                // 365 days of one a minute

inline std::vector<LineSample> generateYear() {
    std::mt19937 random(2023);
    std::normal_distribution<double> noise(0.0, 4.0);
    std::vector<LineSample> samples;
    samples.reserve(kSamples);
    std::int64_t upSince = kYearStart - 3600;
    std::int32_t rateDown = 8128, rateUp = 1023;
    int dropLeft = 0, silentLeft = 0;
    for (int i = 0; i < kSamples; ++i) {
        const std::int64_t time = kYearStart + std::int64_t{i} * 60;
        if (random() % 1440 == 0) {  // about one resync a day
            upSince = time - 30;
            rateDown = 8128 - 32 * static_cast<std::int32_t>(random() % 40);
            rateUp = 1023 - 32 * static_cast<std::int32_t>(random() % 8);
        }
        if (dropLeft == 0 && random() % 5000 == 0) dropLeft = 30 + static_cast<int>(random() % 120);
        if (silentLeft == 0 && random() % 10000 == 0) silentLeft = 1 + static_cast<int>(random() % 10);
        LineSample sample;
        sample.time = time;
        if (silentLeft > 0) {
            --silentLeft;
            sample.answer = ModemAnswer::NoAnswer;
            samples.push_back(sample);
            continue;
        }
        const std::int32_t marginDown =
            (dropLeft > 0 ? 35 : 124) + static_cast<std::int32_t>(std::lround(noise(random)));
        if (dropLeft > 0) --dropLeft;
        sample.line = {rateDown,
                       rateUp,
                       marginDown,
                       150 + static_cast<std::int32_t>(std::lround(noise(random))),
                       315 + static_cast<std::int32_t>(random() % 3),
                       182,
                       time - upSince,
                       "ADSL2+"};
        samples.push_back(sample);
    }
    return samples;
}

// The year stored with its events, in batches as a long recording would have stored them.
inline void fillYear(HistoryStore& store) {
    const auto samples = generateYear();
    EventMemory memory;
    constexpr std::size_t kBatch = 20'000;
    for (std::size_t first = 0; first < samples.size(); first += kBatch) {
        const std::vector<LineSample> batch(
            samples.begin() + static_cast<std::ptrdiff_t>(first),
            samples.begin() + static_cast<std::ptrdiff_t>(std::min(first + kBatch, samples.size())));
        std::vector<LineEvent> events;
        for (const auto& sample : batch) {
            auto detection = detectEvents(memory, sample);
            events.insert(events.end(), detection.events.begin(), detection.events.end());
            memory = detection.memory;
        }
        if (!store.recordMany(batch, events)) {
            std::fprintf(stderr, "recordMany: %s\n", store.lastError().c_str());
            std::exit(1);
        }
    }
}

}  // namespace qirvel::bench
