// SPDX-License-Identifier: GPL-3.0-or-later
// One graph of the history window: a figure over time as Qt Charts draws it, from the lines of
// the history's buckets, with the events marked where they happened.
#pragma once

#include <QChartView>
#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "history/graph_lines.h"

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

class LineChart : public QChartView {
    Q_OBJECT
public:
    LineChart(const char* name, const QString& title, const QString& unit, QWidget* parent);

    // Replaces what the graph shows: the time range [from, to) in seconds, the curves, the marks
    // and, when given, a dashed level line (the margin threshold).
    void display(std::int64_t from, std::int64_t to, const std::vector<ChartCurve>& curves,
                 const std::vector<ChartMarks>& marks, std::optional<std::pair<QString, double>> level = std::nullopt);

    // The pixel columns of the plot: as many buckets as are worth reading for it.
    int plotColumns() const;

    // Points in all the chart's series, for the tests.
    int pointCount() const;

private:
    QString unit_;
};

}  // namespace qirvel
