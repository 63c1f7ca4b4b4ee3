// SPDX-License-Identifier: GPL-3.0-or-later
// One graph of the history window: paints what the history's view gives (lines, lone points,
// stretches without readings, ticks, scale) with Qt Charts, and the events as markers.
#pragma once

#include <QChartView>
#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "history/graph_lines.h"
#include "history/history_view.h"

class QGraphicsSimpleTextItem;

namespace qirvel {

// The core's colour as Qt's.
inline QColor qColour(Colour colour) { return QColor(colour.red, colour.green, colour.blue); }

// The names the legend gives the two kinds of stretch without readings.
QString gapName(GapKind kind);

// What the legend shows for one kind of thing on the graphs: a curve, the dashed threshold, a
// hatched stretch, or an event's marker.
struct LegendEntry {
    enum Kind { Line, DashedLine, Area, Marker } kind = Line;
    QString text;
    QColor colour;
    GapKind gap = GapKind::NotRecording;
    MarkShape shape = MarkShape::Circle;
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

    // Replaces what the graph shows over the range; times are labelled in the local time
    // utcOffsetAt gives.
    void display(const GraphContent& content, TimeRange range, const std::vector<GraphGap>& gaps,
                 const UtcOffsetAt& utcOffsetAt);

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
