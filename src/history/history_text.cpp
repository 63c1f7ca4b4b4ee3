// SPDX-License-Identifier: GPL-3.0-or-later
// Times, figures and event texts of the line history.
#include "history/history_text.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace qirvel {

namespace {

std::string twoDigits(long value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02ld", value);
    return buffer;
}

std::string ratePart(const char* direction, const std::optional<std::int32_t>& before,
                     const std::optional<std::int32_t>& after) {
    const auto text = [](const std::optional<std::int32_t>& value) {
        return value ? std::to_string(*value) : std::string("?");
    };
    std::string part = std::string(direction) + " ";
    if (before && before != after) part += text(before) + " → ";
    return part + text(after) + " кбит/с";
}

std::string marginParts(const LineEvent& event) {
    std::string parts;
    const auto add = [&](const char* direction, const std::optional<std::int32_t>& before,
                         const std::optional<std::int32_t>& after) {
        if (!after) return;
        if (!parts.empty()) parts += ", ";
        parts += std::string(direction) + " " + formatTenths(*after) + " дБ";
        if (before) parts += " (было " + formatTenths(*before) + ")";
    };
    add("приём", event.downBefore, event.downAfter);
    add("передача", event.upBefore, event.upAfter);
    return parts;
}

}  // namespace

std::int64_t floorDivide(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0 && a < 0) ? 1 : 0); }

std::int64_t localDayStart(std::int64_t time, int utcOffsetSeconds) {
    return floorDivide(time + utcOffsetSeconds, 86400) * 86400 - utcOffsetSeconds;
}

std::string isoDate(std::int64_t time, int utcOffsetSeconds) {
    const std::int64_t days = floorDivide(time + utcOffsetSeconds, 86400);
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer;
}

std::string isoTime(std::int64_t time, int utcOffsetSeconds) {
    const std::int64_t local = time + utcOffsetSeconds;
    const std::int64_t secondOfDay = local - floorDivide(local, 86400) * 86400;
    const int offsetMinutes = std::abs(utcOffsetSeconds) / 60;
    return isoDate(time, utcOffsetSeconds) + "T" + twoDigits(static_cast<long>(secondOfDay / 3600)) + ":" +
           twoDigits(static_cast<long>(secondOfDay / 60 % 60)) + ":" + twoDigits(static_cast<long>(secondOfDay % 60)) +
           (utcOffsetSeconds < 0 ? "-" : "+") + twoDigits(offsetMinutes / 60) + ":" + twoDigits(offsetMinutes % 60);
}

std::string formatTenths(std::int32_t tenths) {
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(tenths));
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(magnitude / 10);
    text += '.';
    text += std::to_string(magnitude % 10);
    return text;
}

std::string wholeOrDash(const std::optional<std::int32_t>& value) { return value ? std::to_string(*value) : "—"; }

std::string tenthsOrDash(const std::optional<std::int32_t>& tenths) { return tenths ? formatTenths(*tenths) : "—"; }

std::string wholePair(const std::optional<std::int32_t>& down, const std::optional<std::int32_t>& up) {
    return up ? wholeOrDash(down) + " / " + wholeOrDash(up) : wholeOrDash(down);
}

std::string tenthsPair(const std::optional<std::int32_t>& down, const std::optional<std::int32_t>& up) {
    return up ? tenthsOrDash(down) + " / " + tenthsOrDash(up) : tenthsOrDash(down);
}

std::string eventText(const LineEvent& event, const EventRules& rules) {
    const std::string threshold = formatTenths(rules.marginThresholdTenths) + " дБ";
    switch (event.kind) {
        case EventKind::Resync:
            return "Ресинхронизация линии: " + ratePart("приём", event.downBefore, event.downAfter) + ", " +
                   ratePart("передача", event.upBefore, event.upAfter);
        case EventKind::MarginLow: return "Запас сигнал/шум ниже " + threshold + ": " + marginParts(event);
        case EventKind::MarginRecovered: return "Запас сигнал/шум снова выше " + threshold + ": " + marginParts(event);
        case EventKind::ModemSilent: return "Модем не отвечает";
        case EventKind::ModemBack: return "Модем снова отвечает";
        case EventKind::PasswordRefused: return "Модем не принял пароль администратора";
        case EventKind::PasswordAccepted: return "Модем снова принимает пароль администратора";
    }
    return "Неизвестное событие";
}

}  // namespace qirvel
