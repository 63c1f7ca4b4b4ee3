// SPDX-License-Identifier: GPL-3.0-or-later
// What the tray icon of either edition says: its tooltip with the line as last recorded, and
// the notices it pops up for the events worth hearing of at once. UTF-8, toolkit-free.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/line_events.h"
#include "history/line_sample.h"

namespace qirvel {

// A title line, then "Скорость: 8128 / 1023 кбит/с" and "Сигнал/Шум: 12.4 / 15.0 дБ", or why
// the modem gave no figures.
std::string lineTooltip(const LineSample& sample);

// The tooltip once recording is switched on or off: the last sample's while recording with one,
// otherwise whether the history is being recorded.
std::string recordingTooltip(bool recording, const std::optional<LineSample>& lastSample);

// Whether a notice can wait to be read or asks the subscriber to look at the line now.
enum class NoticeLevel { Information, Warning };

struct TrayNotice {
    std::string title;
    std::string text;
    NoticeLevel level = NoticeLevel::Information;

    bool operator==(const TrayNotice&) const = default;
};

// The notices for a sample's events, in their order: a resync, a margin drop and a modem that
// stopped answering; the other events only go into the history.
std::vector<TrayNotice> trayNotices(const std::vector<LineEvent>& events);

}  // namespace qirvel
