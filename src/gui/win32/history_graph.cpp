// SPDX-License-Identifier: GPL-3.0-or-later
// The history window's graphs, painted with GDI.
#include "gui/win32/history_graph.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/windows_system.h"

namespace qirvel {

namespace {

constexpr int kMarkerSize = 10;
constexpr int kPointRadius = 3;
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kGrid = RGB(0xE4, 0xE4, 0xE4);
constexpr COLORREF kFrame = RGB(0xA0, 0xA0, 0xA0);
constexpr COLORREF kLabels = RGB(0x30, 0x30, 0x30);
constexpr COLORREF kNoDataColour = RGB(0x50, 0x50, 0x50);

COLORREF rgb(Colour colour) { return RGB(colour.red, colour.green, colour.blue); }
COLORREF darker(Colour colour) { return RGB(colour.red * 2 / 3, colour.green * 2 / 3, colour.blue * 2 / 3); }

// A pen or brush selected for as long as it lives, deleted after.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), previous_(::SelectObject(dc, object)) {}
    ~Selected() {
        ::SelectObject(dc_, previous_);
        ::DeleteObject(object_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ previous_;
};

int textWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int lineHeight(HDC dc, HFONT font) {
    const HGDIOBJ previous = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, previous);
    return metrics.tmHeight;
}

void drawText(HDC dc, const std::string& text, RECT box, UINT format) {
    const std::wstring wide = toUtf16(text);
    ::DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &box, format | DT_SINGLELINE | DT_NOPREFIX);
}

// The same plot area in each graph, whatever its numbers, so that one moment stands at one
// column in all three; measured in the window's fonts, as Qt's graphs measure theirs.
RECT plotIn(HDC dc, const RECT& graph, const GraphFonts& fonts) {
    const HGDIOBJ previous = ::SelectObject(dc, fonts.text);
    const int line = lineHeight(dc, fonts.text);
    const int left = textWidth(dc, L"-00000") + line + 16;
    const int right = textWidth(dc, L"00.00") / 2 + 6;
    ::SelectObject(dc, previous);
    const int top = lineHeight(dc, fonts.bold) + 6;
    const int bottom = line + 10;
    RECT plot{graph.left + left, graph.top + top, graph.right - right, graph.bottom - bottom};
    plot.right = std::max(plot.right, plot.left + 10);
    plot.bottom = std::max(plot.bottom, plot.top + 10);
    return plot;
}

int legendHeight(HDC dc, const GraphFonts& fonts) { return 2 * (lineHeight(dc, fonts.text) + 4) + 4; }

std::array<RECT, 3> graphAreas(HDC dc, const RECT& area, const GraphFonts& fonts) {
    const int height = (area.bottom - area.top - legendHeight(dc, fonts)) / 3;
    std::array<RECT, 3> graphs{};
    for (int index = 0; index < 3; ++index)
        graphs[static_cast<std::size_t>(index)] = {area.left, area.top + index * height, area.right,
                                                   area.top + (index + 1) * height};
    return graphs;
}

void drawMark(HDC dc, int x, int y, int radius, MarkShape shape) {
    switch (shape) {
        case MarkShape::Circle: ::Ellipse(dc, x - radius, y - radius, x + radius + 1, y + radius + 1); return;
        case MarkShape::Diamond: {
            const POINT corners[] = {{x, y - radius}, {x + radius, y}, {x, y + radius}, {x - radius, y}};
            ::Polygon(dc, corners, 4);
            return;
        }
        case MarkShape::Triangle: {
            const POINT corners[] = {{x, y - radius}, {x + radius, y + radius}, {x - radius, y + radius}};
            ::Polygon(dc, corners, 3);
            return;
        }
        case MarkShape::Star: {
            POINT corners[10];
            for (int point = 0; point < 10; ++point) {
                const double angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
                const double reach = point % 2 == 0 ? radius : radius * 0.45;
                corners[point] = {x + static_cast<int>(std::lround(reach * std::cos(angle))),
                                  y + static_cast<int>(std::lround(reach * std::sin(angle)))};
            }
            ::Polygon(dc, corners, 10);
            return;
        }
    }
}

HBRUSH gapBrush(GapKind kind) {
    return ::CreateHatchBrush(kind == GapKind::NotRecording ? HS_BDIAGONAL : HS_DIAGCROSS, rgb(gapColour(kind)));
}

// Moments and values to pixels of one plot.
struct PlotMap {
    RECT plot;
    TimeRange range;
    ValueScale scale;

    int x(std::int64_t time) const {
        const double share = static_cast<double>(time - range.from) / static_cast<double>(range.to - range.from);
        return plot.left + static_cast<int>(std::lround(share * (plot.right - plot.left)));
    }
    int y(double value) const {
        const double share = (value - scale.low) / (scale.high - scale.low);
        return plot.bottom - static_cast<int>(std::lround(share * (plot.bottom - plot.top)));
    }
};

void paintGaps(HDC dc, const PlotMap& map, const std::vector<GraphGap>& gaps) {
    const int width = map.plot.right - map.plot.left;
    ::SetBkMode(dc, TRANSPARENT);
    for (const GraphGap& gap : visibleGaps(gaps, map.range, width, kFewestGapPixels)) {
        const HBRUSH brush = gapBrush(gap.kind);
        const RECT stretch{map.x(gap.from), map.plot.top, std::max(map.x(gap.to), map.x(gap.from) + 1),
                           map.plot.bottom};
        ::FillRect(dc, &stretch, brush);
        ::DeleteObject(brush);
    }
}

void paintAxes(HDC dc, const PlotMap& map, bool noData, const UtcOffsetAt& utcOffsetAt, const GraphFonts& fonts) {
    const Selected pen(dc, ::CreatePen(PS_SOLID, 1, kGrid));
    const HGDIOBJ previousFont = ::SelectObject(dc, fonts.text);
    ::SetTextColor(dc, kLabels);
    const int line = lineHeight(dc, fonts.text);
    if (!noData) {
        for (const double tick : scaleTicks(map.scale)) {
            const int y = map.y(tick);
            ::MoveToEx(dc, map.plot.left, y, nullptr);
            ::LineTo(dc, map.plot.right, y);
            drawText(dc, axisNumber(tick, map.scale.decimals), {0, y - line, map.plot.left - 4, y + line},
                     DT_RIGHT | DT_VCENTER);
        }
    }
    const int width = map.plot.right - map.plot.left;
    for (const TimeTick& tick : timeTicks(map.range, utcOffsetAt, timeTickLimit(width))) {
        const int x = map.x(tick.time);
        ::MoveToEx(dc, x, map.plot.top, nullptr);
        ::LineTo(dc, x, map.plot.bottom);
        drawText(dc, tick.label, {x - kTimeLabelPixels, map.plot.bottom + 3, x + kTimeLabelPixels,
                                  map.plot.bottom + 3 + line}, DT_CENTER | DT_TOP);
    }
    ::SelectObject(dc, previousFont);
}

void paintUnit(HDC dc, const RECT& graph, const RECT& plot, const char* unit, const GraphFonts& fonts) {
    LOGFONTW turned{};
    ::GetObjectW(fonts.text, sizeof turned, &turned);
    turned.lfEscapement = 900;
    turned.lfOrientation = 900;
    const Selected font(dc, ::CreateFontIndirectW(&turned));
    const std::wstring text = toUtf16(unit);
    const int middle = (plot.top + plot.bottom) / 2 + textWidth(dc, text) / 2;
    ::TextOutW(dc, graph.left + 2, middle, text.c_str(), static_cast<int>(text.size()));
}

int paintCurves(HDC dc, const PlotMap& map, const GraphContent& graph) {
    int points = 0;
    for (const GraphCurve& curve : graph.curves) {
        const Selected pen(dc, ::CreatePen(PS_SOLID, 2, rgb(curve.colour)));
        const Selected brush(dc, ::CreateSolidBrush(rgb(curve.colour)));
        for (const GraphLine& line : curve.lines) {
            points += static_cast<int>(line.size());
            if (standsAlone(line)) {
                for (const GraphPoint& point : line)
                    ::Ellipse(dc, map.x(point.time) - kPointRadius, map.y(point.value) - kPointRadius,
                              map.x(point.time) + kPointRadius + 1, map.y(point.value) + kPointRadius + 1);
                continue;
            }
            std::vector<POINT> pixels;
            pixels.reserve(line.size());
            for (const GraphPoint& point : line) pixels.push_back({map.x(point.time), map.y(point.value)});
            ::Polyline(dc, pixels.data(), static_cast<int>(pixels.size()));
        }
    }
    return points;
}

int paintMarks(HDC dc, const PlotMap& map, const GraphContent& graph) {
    int marks = 0;
    const double floor = markFloor(map.scale, map.plot.bottom - map.plot.top, kMarkerSize);
    for (const GraphMarks& kind : graph.marks) {
        const Selected pen(dc, ::CreatePen(PS_SOLID, 1, darker(kind.style.colour)));
        const Selected brush(dc, ::CreateSolidBrush(rgb(kind.style.colour)));
        for (const auto& [time, value] : kind.marks) {
            drawMark(dc, map.x(time), map.y(value.value_or(floor)), kMarkerSize / 2, kind.style.shape);
            ++marks;
        }
    }
    return marks;
}

PaintedGraph paintGraph(HDC dc, const RECT& area, const GraphContent& graph, const HistoryView& view,
                        const UtcOffsetAt& utcOffsetAt, const GraphFonts& fonts) {
    PaintedGraph painted;
    painted.plot = plotIn(dc, area, fonts);
    std::vector<const GraphLine*> lines;
    for (const GraphCurve& curve : graph.curves)
        for (const GraphLine& line : curve.lines) lines.push_back(&line);
    const auto values = valueSpan(lines, graph.level);
    painted.noData = !values;
    const PlotMap map{painted.plot, view.range,
                      values ? valueScale(values->first, values->second,
                                          valueTickLimit(painted.plot.bottom - painted.plot.top))
                             : ValueScale{}};
    painted.decimals = map.scale.decimals;

    ::SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ previousFont = ::SelectObject(dc, fonts.bold);
    ::SetTextColor(dc, kLabels);
    drawText(dc, graph.title, {area.left, area.top + 2, area.right, painted.plot.top}, DT_CENTER | DT_TOP);
    ::SelectObject(dc, previousFont);
    paintUnit(dc, area, painted.plot, graph.unit, fonts);
    paintGaps(dc, map, view.gaps);
    paintAxes(dc, map, painted.noData, utcOffsetAt, fonts);

    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, painted.plot.left, painted.plot.top, painted.plot.right + 1, painted.plot.bottom + 1);
    if (graph.level && !painted.noData) {
        const Selected pen(dc, ::CreatePen(PS_DASH, 1, rgb(kLevelColour)));
        const int y = map.y(graph.level->value);
        ::MoveToEx(dc, painted.plot.left, y, nullptr);
        ::LineTo(dc, painted.plot.right, y);
    }
    painted.points = paintCurves(dc, map, graph);
    painted.marks = paintMarks(dc, map, graph);
    ::RestoreDC(dc, saved);

    {
        const Selected pen(dc, ::CreatePen(PS_SOLID, 1, kFrame));
        const HGDIOBJ previousBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, painted.plot.left, painted.plot.top, painted.plot.right + 1, painted.plot.bottom + 1);
        ::SelectObject(dc, previousBrush);
    }
    if (painted.noData) {
        const HGDIOBJ font = ::SelectObject(dc, fonts.bold);
        ::SetTextColor(dc, kNoDataColour);
        drawText(dc, kNoDataText, painted.plot, DT_CENTER | DT_VCENTER);
        ::SelectObject(dc, font);
    }
    return painted;
}

// One entry of the legend: its symbol drawn as the graphs draw it, then its name. Answers where
// the next one starts.
struct LegendEntry {
    enum Kind { Line, DashedLine, Area, Marker } kind;
    std::string text;
    Colour colour;
    GapKind gap = GapKind::NotRecording;
    MarkShape shape = MarkShape::Circle;
};

int paintLegendEntry(HDC dc, int x, int top, int size, const LegendEntry& entry) {
    const RECT symbol{x, top, x + 2 * size, top + size};
    const int middle = (symbol.top + symbol.bottom) / 2;
    switch (entry.kind) {
        case LegendEntry::Line:
        case LegendEntry::DashedLine: {
            const Selected pen(dc, ::CreatePen(entry.kind == LegendEntry::Line ? PS_SOLID : PS_DASH,
                                               entry.kind == LegendEntry::Line ? 2 : 1, rgb(entry.colour)));
            ::MoveToEx(dc, symbol.left + 1, middle, nullptr);
            ::LineTo(dc, symbol.right - 1, middle);
            break;
        }
        case LegendEntry::Area: {
            const HBRUSH brush = gapBrush(entry.gap);
            const RECT inside{symbol.left + 1, symbol.top + 1, symbol.right - 1, symbol.bottom - 1};
            ::FillRect(dc, &inside, brush);
            ::DeleteObject(brush);
            ::FrameRect(dc, &inside, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
            break;
        }
        case LegendEntry::Marker: {
            const Selected pen(dc, ::CreatePen(PS_SOLID, 1, darker(entry.colour)));
            const Selected brush(dc, ::CreateSolidBrush(rgb(entry.colour)));
            drawMark(dc, (symbol.left + symbol.right) / 2, middle, size * 2 / 5, entry.shape);
            break;
        }
    }
    const std::wstring text = toUtf16(entry.text);
    ::TextOutW(dc, symbol.right + 4, top, text.c_str(), static_cast<int>(text.size()));
    return symbol.right + 4 + textWidth(dc, text) + size;
}

void paintLegend(HDC dc, const RECT& area, const GraphFonts& fonts) {
    const HGDIOBJ previousFont = ::SelectObject(dc, fonts.text);
    ::SetTextColor(dc, kLabels);
    ::SetBkMode(dc, TRANSPARENT);
    const int size = lineHeight(dc, fonts.text);
    std::vector<LegendEntry> curves{{LegendEntry::Line, kDownName, kDownColour},
                                    {LegendEntry::Line, kUpName, kUpColour},
                                    {LegendEntry::DashedLine, kLevelName, kLevelColour},
                                    {LegendEntry::Area, gapText(GapKind::NotRecording), {}, GapKind::NotRecording},
                                    {LegendEntry::Area, gapText(GapKind::ModemSilent), {}, GapKind::ModemSilent}};
    std::vector<LegendEntry> marks;
    for (const EventKind kind : kMarkedKinds) {
        const MarkStyle style = *markStyle(kind);
        marks.push_back({LegendEntry::Marker, style.name, style.colour, {}, style.shape});
    }
    int top = area.bottom - legendHeight(dc, fonts) + 2;
    for (const auto* row : {&curves, &marks}) {
        int x = area.left + 6;
        for (const LegendEntry& entry : *row) x = paintLegendEntry(dc, x, top, size, entry);
        top += size + 4;
    }
    ::SelectObject(dc, previousFont);
}

}  // namespace

std::array<PaintedGraph, 3> paintHistoryGraphs(HDC dc, const RECT& area, const HistoryView& view,
                                               const UtcOffsetAt& utcOffsetAt, const GraphFonts& fonts) {
    const HBRUSH white = ::CreateSolidBrush(kWhite);
    ::FillRect(dc, &area, white);
    ::DeleteObject(white);
    std::array<PaintedGraph, 3> painted;
    const std::array<RECT, 3> graphs = graphAreas(dc, area, fonts);
    for (std::size_t index = 0; index < graphs.size(); ++index)
        painted[index] = paintGraph(dc, graphs[index], view.graphs[index], view, utcOffsetAt, fonts);
    paintLegend(dc, area, fonts);
    return painted;
}

int graphColumns(HDC dc, const RECT& area, const GraphFonts& fonts) {
    const RECT plot = plotIn(dc, graphAreas(dc, area, fonts).front(), fonts);
    return std::max(kFewestColumns, static_cast<int>(plot.right - plot.left));
}

}  // namespace qirvel
