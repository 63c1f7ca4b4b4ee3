// The line parameters report.
#include "modem/line_report.h"

#include <array>
#include <vector>

#include "base/app_context.h"
#include "base/views.h"
#include "modem/page_table.h"
#include "modem/report_text.h"

namespace qirvel {

namespace {

constexpr std::size_t kRulerWidth = 34;
constexpr int kNoPair = -1;

// One value of the report: a cell of a row, or two cells of that row shown as "a / b".
struct LineField {
    int row;
    int cell;
    int pairedCell = kNoPair;
};

struct LineLayout {
    LineField uptime;
    LineField modulation;
    LineField speed;
    LineField signalNoise;
    LineField attenuation;
};

struct LineModel {
    std::string_view model;
    std::string_view page;
    std::string_view fallback;
    LineLayout layout;
};

// The "/statsadsl.html"-style pages of the 531BII and 831AII put the speed pair in cells 1
// and 3 and give signal/noise and attenuation as single cells of one row.
constexpr LineLayout kSplitRowLayout{{1, 1}, {0, 1}, {2, 1, 3}, {4, 1}, {4, 3}};

// The other pages carry every value as a pair in cells 1 and 2 of its own row.
constexpr LineLayout pairedLayout(int speedRow, int signalNoiseRow, int attenuationRow) {
    return {{1, 3}, {0, 1}, {speedRow, 1, 2}, {signalNoiseRow, 1, 2}, {attenuationRow, 1, 2}};
}

// Matched in this order, each by exact equality ("ZXDSL 831C" is not a prefix of "ZXDSL 831CII").
constexpr std::array kLineModels{
    LineModel{"ZXDSL 531BII", "/infodsl.html", "", kSplitRowLayout},
    LineModel{"ZXDSL 831AII", "/statsadsl.html", "", kSplitRowLayout},
    LineModel{"ZXDSL 831C", "/infodsl.html", "", pairedLayout(4, 6, 7)},
    LineModel{"ZXDSL 831", "/infodsl.htm", "/infodsl.html", pairedLayout(4, 6, 7)},
    LineModel{"ZXDSL 831CII", "/statsadsl.html", "", pairedLayout(11, 7, 8)},
};

const LineModel* findLineModel(std::string_view model) {
    for (const LineModel& entry : kLineModels) {
        if (entry.model == model) return &entry;
    }
    return nullptr;
}

std::string fieldText(const PageTable& table, const LineField& field) {
    std::string text = table.cell(field.cell, field.row);
    if (field.pairedCell != kNoPair) text += " / " + table.cell(field.pairedCell, field.row);
    return text;
}

std::vector<std::string> splitAtColons(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t colon = text.find(':'); colon != std::string_view::npos;
         colon = text.find(':', start)) {
        parts.emplace_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

}  // namespace

std::string formatUptime(std::string_view text) {
    if (text.empty() || text == "N/A") return {};
    const std::vector<std::string> parts = splitAtColons(text);
    if (parts.size() < 4) return {};
    return parts[0] + " дней " + parts[1] + " часов " + parts[2] + " минут " + parts[3] + " секунд";
}

std::optional<LinePages> linePagesFor(std::string_view model) {
    const LineModel* entry = findLineModel(model);
    if (!entry) return std::nullopt;
    return LinePages{std::string(entry->page), std::string(entry->fallback)};
}

std::string buildLineReport(std::string_view model, const PageTable& lineTable) {
    std::string duration, modulation, speed, signalNoise, attenuation;
    if (const LineModel* entry = findLineModel(model)) {
        const LineLayout& layout = entry->layout;
        duration = formatUptime(fieldText(lineTable, layout.uptime));
        modulation = fieldText(lineTable, layout.modulation);
        speed = fieldText(lineTable, layout.speed);
        signalNoise = fieldText(lineTable, layout.signalNoise);
        attenuation = fieldText(lineTable, layout.attenuation);
    }
    return joinLines({
        "Параметры линии",
        ruler(kRulerWidth),
        "Продолжительность:",
        duration,
        "",
        "Модуляция:\t\t" + modulation,
        "Скорость:\t\t" + speed,
        "Сигнал/Шум:\t\t" + signalNoise,
        "Затухание сигнала:\t" + attenuation,
        ruler(kRulerWidth),
    });
}

void showLineParameters(AppContext& context, MainView& view) {
    announcePolling(context, view);
    // Read after the events ran: a traffic tick there may have re-read the model.
    const std::string model = context.state.device;
    if (const auto pages = linePagesFor(model)) {
        getTableWithFallback(context.link(), pages->page, pages->fallback, context.tables.lineTable);
    }
    view.setInfoText(buildLineReport(model, context.tables.lineTable));
}

}  // namespace qirvel
