// SPDX-License-Identifier: GPL-3.0-or-later
// Geometry and lookup shared by the window descriptions.
#include "forms/form.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qirvel::forms {

int twipsToPixels(int twips, int dpi) {
    return static_cast<int>(std::lround(double(twips) * dpi / (double(kTwipsPerPixel) * kDesignDpi)));
}

PixelRect toPixels(const TwipRect& rect, int dpi) {
    const int x = twipsToPixels(rect.left, dpi);
    const int y = twipsToPixels(rect.top, dpi);
    return {x, y, twipsToPixels(rect.left + rect.width, dpi) - x, twipsToPixels(rect.top + rect.height, dpi) - y};
}

const Control* findControl(const Form& form, std::string_view designName, int element) {
    for (const Control* control : form.controls)
        if (control->designName == designName && control->element == element) return control;
    return nullptr;
}

double fittedPoints(double designPoints, const std::function<bool(double points)>& fits) {
    double points = designPoints;
    while (points > kSmallestFontPoints && !fits(points)) points -= kFontStepPoints;
    return points;
}

namespace {

// The reports were laid out for tab stops every eight average characters of a fixed face; in
// a proportional one the words run wider or narrower than the stops they were counted for.
constexpr double kTabStopCharacters = 8;
constexpr double kFewestTabCharacters = 5;
constexpr double kMostTabCharacters = 16;
constexpr double kTabStopStep = 0.25;
// A text ending this close before a stop could fall either side of it once laid out.
constexpr double kTabClearance = 2;

// Where each column begins on a line of text pieces between tabs, with stops every `stop`;
// empty when some piece ends too close to its stop to say.
std::vector<double> columnStarts(const std::vector<double>& pieceWidths, double stop) {
    std::vector<double> starts;
    double x = pieceWidths.front();
    for (std::size_t piece = 1; piece < pieceWidths.size(); ++piece) {
        const double next = (std::floor(x / stop) + 1) * stop;
        if (next - x < kTabClearance) return {};
        x = next;
        // Several tabs in a row make one gap; the column starts after the last of them.
        if (pieceWidths[piece] > 0 || piece + 1 == pieceWidths.size()) starts.push_back(x);
        x += pieceWidths[piece];
    }
    return starts;
}

std::vector<std::string_view> piecesBetween(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, start)) {
        pieces.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// The widths of the pieces between tabs of each line that has tabs.
std::vector<std::vector<double>> tabbedLines(std::string_view text, const TextWidth& width) {
    std::vector<std::vector<double>> lines;
    for (const std::string_view line : piecesBetween(text, '\n')) {
        if (line.find('\t') == std::string_view::npos) continue;
        std::vector<double> widths;
        for (const std::string_view piece : piecesBetween(line, '\t')) widths.push_back(width(piece));
        lines.push_back(std::move(widths));
    }
    return lines;
}

}  // namespace

double averageCharacterWidth(const TextWidth& width) {
    constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return width(kAlphabet) / static_cast<double>(kAlphabet.size());
}

double reportTabStop(std::string_view text, const TextWidth& width) {
    const std::vector<std::vector<double>> lines = tabbedLines(text, width);
    const double character = averageCharacterWidth(width);
    const double preferred = kTabStopCharacters * character;
    if (lines.size() < 2) return preferred;
    const auto linesUp = [&lines](double stop) {
        const std::vector<double> first = columnStarts(lines.front(), stop);
        if (first.empty()) return false;
        return std::all_of(lines.begin() + 1, lines.end(),
                           [&](const std::vector<double>& line) { return columnStarts(line, stop) == first; });
    };
    const double fewest = kFewestTabCharacters * character;
    const double most = kMostTabCharacters * character;
    for (double offset = 0; preferred - offset >= fewest || preferred + offset <= most; offset += kTabStopStep) {
        if (preferred - offset >= fewest && linesUp(preferred - offset)) return preferred - offset;
        if (preferred + offset <= most && linesUp(preferred + offset)) return preferred + offset;
    }
    return preferred;
}

}  // namespace qirvel::forms
