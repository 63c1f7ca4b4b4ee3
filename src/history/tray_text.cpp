// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/tray_text.h"

#include "history/history_text.h"

namespace qirvel {

namespace {

const std::string kTooltipTitle = "QIRVEL — история линии";

// What the subscriber would want to hear of at once: the line retrained, its margin dropped, or
// the modem stopped answering (the line may be down with it). A resync is over by the time it is
// seen and the line works again; the other two may need the subscriber's hand.
std::optional<NoticeLevel> noticeLevel(EventKind kind) {
    switch (kind) {
        case EventKind::Resync: return NoticeLevel::Information;
        case EventKind::MarginLow:
        case EventKind::ModemSilent: return NoticeLevel::Warning;
        default: return std::nullopt;
    }
}

}  // namespace

std::string lineTooltip(const LineSample& sample) {
    if (sample.answer == ModemAnswer::NoAnswer) return kTooltipTitle + "\nМодем не отвечает";
    if (sample.answer == ModemAnswer::Refused) return kTooltipTitle + "\nМодем не принял пароль";
    const LineValues& line = sample.line;
    return kTooltipTitle + "\nСкорость: " + wholeOrDash(line.rateDownKbps) + " / " + wholeOrDash(line.rateUpKbps) +
           " кбит/с\nСигнал/Шум: " + tenthsPair(line.marginDownTenths, line.marginUpTenths) + " дБ";
}

std::string recordingTooltip(bool recording, const std::optional<LineSample>& lastSample) {
    if (recording && lastSample) return lineTooltip(*lastSample);
    return recording ? kTooltipTitle + " записывается" : kTooltipTitle + " не записывается";
}

std::vector<TrayNotice> trayNotices(const std::vector<LineEvent>& events) {
    std::vector<TrayNotice> notices;
    for (const LineEvent& event : events) {
        if (const auto level = noticeLevel(event.kind)) notices.push_back({"QIRVEL — линия", eventText(event), *level});
    }
    return notices;
}

}  // namespace qirvel
