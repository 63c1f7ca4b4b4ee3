// SPDX-License-Identifier: GPL-3.0-or-later
// The line parameters report.
#include "modem/line_report.h"

#include <vector>

#include "base/text.h"
#include "base/views.h"
#include "modem/model_traits.h"
#include "modem/modem_failure.h"
#include "modem/modem_link.h"
#include "modem/report_text.h"

namespace qirvel {

namespace {

constexpr std::size_t kRulerWidth = 34;

std::string fieldText(const PageTable& table, const LineField& field) {
    std::string text = table.cell(field.cell, field.row);
    if (field.paired()) text += " / " + table.cell(field.pairedCell, field.row);
    return text;
}

}  // namespace

std::string formatUptime(std::string_view text) {
    if (text.empty() || text == "N/A") return {};
    const std::vector<std::string_view> parts = splitAt(text, ":");
    if (parts.size() < 4) return {};
    std::string words(parts[0]);
    words.append(" дней ").append(parts[1]).append(" часов ").append(parts[2]).append(" минут ");
    return words.append(parts[3]).append(" секунд");
}

LineCells readLineCells(const ModelTraits& traits, const PageTable& lineTable) {
    if (!traits.hasLinePage()) return {};
    const LineLayout& layout = traits.lineLayout;
    return {fieldText(lineTable, layout.uptime), fieldText(lineTable, layout.modulation),
            fieldText(lineTable, layout.speed), fieldText(lineTable, layout.signalNoise),
            fieldText(lineTable, layout.attenuation)};
}

bool holdsLineValues(const LineCells& cells) {
    for (const std::string* text :
         {&cells.uptime, &cells.modulation, &cells.speed, &cells.signalNoise, &cells.attenuation})
        if (text->find_first_not_of(" /") != std::string::npos) return true;
    return false;
}

PageRead readLinePage(const ModemLink& link, const ModelTraits& traits, PageTable& lineTable) {
    if (!traits.hasLinePage()) {
        lineTable.clear();
        return {PageReply::NoAnswer, 0};
    }
    if (traits.lineFallbackPage.empty()) return readPageTable(link, std::string(traits.linePage), lineTable);
    return readPageOrFallback(link, std::string(traits.linePage), std::string(traits.lineFallbackPage), lineTable);
}

std::string buildLineReport(std::string_view model, const PageTable& lineTable, bool withUnits) {
    LineCells cells = readLineCells(traitsOf(model), lineTable);
    if (withUnits) {
        const auto unit = [](std::string& text, const char* name) {
            if (text.find_first_not_of(" /") != std::string::npos) text += name;
        };
        unit(cells.speed, " кбит/с");
        unit(cells.signalNoise, " дБ");
        unit(cells.attenuation, " дБ");
    }
    return boundedReport(joinLines({
        "Параметры линии",
        ruler(kRulerWidth),
        "Продолжительность:",
        formatUptime(cells.uptime),
        "",
        "Модуляция:\t\t" + cells.modulation,
        "Скорость:\t\t" + cells.speed,
        "Сигнал/Шум:\t\t" + cells.signalNoise,
        "Затухание сигнала:\t" + cells.attenuation,
        ruler(kRulerWidth),
    }));
}

void showLineParameters(const ModemLink& link, Toolkit& toolkit, MainView& view, PageTable& lineTable) {
    announcePolling(toolkit, view);
    // Read after the events ran: a traffic tick there may have re-read the model.
    const std::string model = link.model();
    const ModelTraits& traits = traitsOf(model);
    // A model without a statistics page asks nothing and gets its report of empty values.
    if (traits.hasLinePage()) {
        const PageReply reply = readLinePage(link, traits, lineTable).reply;
        const std::string failure = unreadPageInfo(reply, link.state());
        if (!failure.empty()) {
            view.setInfoText(failure);
            return;
        }
        // An empty page stands as the report of empty values; a page with something in it but
        // nothing of the line is not the line page at all.
        if (reply == PageReply::Answered && !holdsLineValues(readLineCells(traits, lineTable))) {
            view.setInfoText(kLinePageUnreadableInfo);
            return;
        }
    }
    view.setInfoText(buildLineReport(model, lineTable));
}

}  // namespace qirvel
