// SPDX-License-Identifier: GPL-3.0-or-later
// One graph of the history window: paints what the history's graph rules give (lines, lone
// points, stretches without readings, ticks, scale) with Qt Charts, and the events as markers.
#pragma once

#include <QChartView>
#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "history/graph_lines.h"

class QGraphicsSimpleTextItem;

namespace qirvel {

// One curve: its name in the legend, its colour and the lines it is drawn as.
struct ChartCurve {
    QString name;
    QColor colour;
    std::vector<GraphLine> lines;
};

// Events of one kind, marked at their time; a marker without a value sits on the graph's floor.
struct ChartMarks {
    QString name;
    QColor colour;
    int shape = 0;  // QScatterSeries::MarkerShape
    std::vector<std::pair<std::int64_t, std::optional<double>>> marks;
};

// What a graph shows over a range.
struct ChartContent {
    TimeRange range;
    std::vector<ChartCurve> curves;
    std::vector<ChartMarks> marks;
    std::vector<GraphGap> gaps;
    // A dashed level line (the margin threshold), when given.
    std::optional<std::pair<QString, double>> level;
};

// The colour of the dashed level line (the margin threshold).
inline const QColor kLevelColour{0x30, 0x30, 0x30};

// The names the legend gives the two kinds of stretch without readings.
QString gapName(GapKind kind);

// What the legend shows for one kind of thing on the graphs: a curve, the dashed threshold, a
// hatched stretch, or an event's marker.
struct LegendEntry {
    enum Kind { Line, DashedLine, Area, Marker } kind = Line;
    QString text;
    QColor colour;
    GapKind gap = GapKind::NotRecording;
    int shape = 0;  // QScatterSeries::MarkerShape
};

// The legend of the three graphs, in rows, each symbol drawn as the graphs draw it.
class ChartLegend : public QWidget {
    Q_OBJECT
public:
    ChartLegend(const std::vector<std::vector<LegendEntry>>& rows, QWidget* parent);
};

class LineChart : public QChartView {
    Q_OBJECT
public:
    LineChart(const char* name, const QString& title, const QString& unit, QWidget* parent);

    // Replaces what the graph shows; times are labelled in the local time utcOffsetAt gives.
    void display(const ChartContent& content, const UtcOffsetAt& utcOffsetAt);

    // The pixel columns of the plot: as many buckets as are worth reading for it.
    int plotColumns() const;

    // Points in all the chart's series, for the tests.
    int pointCount() const;
    // The decimals the value axis shows now: the summary's numbers use the same.
    int decimals() const { return decimals_; }
    bool showsNoData() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF plotRect() const;
    void placeNoDataText();

    QString unit_;
    int decimals_ = 0;
    QGraphicsSimpleTextItem* noData_;
};

}  // namespace qirvel
