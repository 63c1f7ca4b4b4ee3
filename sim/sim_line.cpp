// SPDX-License-Identifier: GPL-3.0-or-later
// How the simulated line moves: margins wander around their set value, resyncs restart the
// uptime and settle on a rate drawn from the seed.
#include "sim_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "json_object.h"

namespace zxdsl {

namespace {

constexpr int kBaseRateDown = 8128;
constexpr int kBaseRateUp = 1023;
// The margin wanders smoothly between knots this far apart, as a real one drifts.
constexpr std::int64_t kNoiseKnotSeconds = 60;

std::uint64_t mix(std::uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

std::uint64_t draw(std::uint64_t seed, std::uint64_t stream, std::uint64_t index) {
    return mix(mix(seed ^ (stream * 0x632be59bd9b4e019ULL)) ^ index);
}

// -1 .. 1
double unitNoise(std::uint64_t seed, std::uint64_t stream, std::int64_t knot) {
    return static_cast<double>(draw(seed, stream, static_cast<std::uint64_t>(knot)) >> 11) / 4503599627370496.0 - 1.0;
}

std::int64_t millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

}  // namespace

SimLine::SimLine(LineSettings settings, Clock::time_point start)
    : settings_(settings), start_(start), upSince_(start) {}

void SimLine::restart(Clock::time_point now) {
    catchUpSchedule(now);
    upSince_ = now;
}

void SimLine::resync(Clock::time_point now, std::optional<int> rateDownKbps, std::optional<int> rateUpKbps) {
    catchUpSchedule(now);
    upSince_ = now;
    ++resyncs_;
    settleRate(resyncs_);
    if (rateDownKbps) rateDown_ = *rateDownKbps;
    if (rateUpKbps) rateUp_ = *rateUpKbps;
}

void SimLine::setMargins(std::optional<int> downTenths, std::optional<int> upTenths) {
    if (downTenths) marginDown_ = *downTenths;
    if (upTenths) marginUp_ = *upTenths;
}

// A few steps of 32 kbit/s below the line's best, as a line that trains again lands a little
// differently each time.
void SimLine::settleRate(int resyncNumber) {
    const auto value = draw(settings_.seed, 3, static_cast<std::uint64_t>(resyncNumber));
    rateDown_ = kBaseRateDown - 32 * static_cast<int>(value % 8);
    rateUp_ = kBaseRateUp - 32 * static_cast<int>((value >> 8) % 4);
}

void SimLine::catchUpSchedule(Clock::time_point now) {
    if (settings_.resyncEverySeconds <= 0 || now < start_) return;
    const std::int64_t due = millisecondsBetween(start_, now) / (settings_.resyncEverySeconds * 1000);
    if (due <= scheduledApplied_) return;
    // Only the last one that fell due shows; the ones before it are counted.
    resyncs_ += static_cast<int>(due - scheduledApplied_);
    scheduledApplied_ = due;
    const Clock::time_point last = start_ + std::chrono::seconds(due * settings_.resyncEverySeconds);
    if (last > upSince_) {
        upSince_ = last;
        settleRate(resyncs_);
    }
}

int SimLine::noisyMargin(int setTenths, std::uint64_t stream, Clock::time_point now) const {
    if (settings_.marginNoiseTenths == 0) return setTenths;
    const double seconds = static_cast<double>(millisecondsBetween(start_, now)) / 1000.0;
    const double position = seconds / static_cast<double>(kNoiseKnotSeconds);
    const auto knot = static_cast<std::int64_t>(std::floor(position));
    const double fraction = position - static_cast<double>(knot);
    const double noise = unitNoise(settings_.seed, stream, knot) * (1.0 - fraction) +
                         unitNoise(settings_.seed, stream, knot + 1) * fraction;
    return setTenths + static_cast<int>(std::lround(noise * settings_.marginNoiseTenths));
}

LineReading SimLine::read(Clock::time_point now) {
    catchUpSchedule(now);
    LineReading reading;
    reading.uptimeSeconds = std::max<std::int64_t>(0, millisecondsBetween(upSince_, now) / 1000);
    reading.rateDownKbps = rateDown_;
    reading.rateUpKbps = rateUp_;
    reading.marginDownTenths = noisyMargin(marginDown_, 1, now);
    reading.marginUpTenths = noisyMargin(marginUp_, 2, now);
    reading.attenuationDownTenths = attenuationDown_;
    reading.attenuationUpTenths = attenuationUp_;
    reading.resyncs = resyncs_;
    return reading;
}

std::string SimLine::toJson(Clock::time_point now) {
    const LineReading reading = read(now);
    return JsonObject()
        .add("uptime_seconds", reading.uptimeSeconds)
        .add("rate_down", reading.rateDownKbps)
        .add("rate_up", reading.rateUpKbps)
        .addJson("snr_down", formatTenths(reading.marginDownTenths))
        .addJson("snr_up", formatTenths(reading.marginUpTenths))
        .addJson("attenuation_down", formatTenths(reading.attenuationDownTenths))
        .addJson("attenuation_up", formatTenths(reading.attenuationUpTenths))
        .add("resyncs", reading.resyncs)
        .str();
}

std::string formatTenths(int tenths) {
    const long long magnitude = std::llabs(static_cast<long long>(tenths));
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(magnitude / 10);
    text += '.';
    text += std::to_string(magnitude % 10);
    return text;
}

}  // namespace zxdsl
