// SPDX-License-Identifier: GPL-3.0-or-later
// One graph of the history window.
#include "gui/qt/history_charts.h"

#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace qirvel {

namespace {

constexpr qreal kMsPerSecond = 1000.0;
constexpr qreal kMarkerSize = 10.0;
// What the value axis and the margins take of the view's width (the legend is under the plot).
constexpr int kChartFrameWidth = 70;
constexpr int kFewestColumns = 100;

QString timeFormat(std::int64_t span) {
    if (span <= 2 * 86400) return QStringLiteral("HH:mm");
    if (span <= 8 * 86400) return QStringLiteral("dd.MM HH:mm");
    if (span <= 400 * 86400) return QStringLiteral("dd.MM");
    return QStringLiteral("MM.yyyy");
}

}  // namespace

LineChart::LineChart(const char* name, const QString& title, const QString& unit, QWidget* parent)
    : QChartView(parent), unit_(unit) {
    setObjectName(QString::fromLatin1(name));
    setRenderHint(QPainter::Antialiasing, false);
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    // Under the plot, so the three plots keep one width whatever their legends say.
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 2, 4, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    setChart(chart);
}

int LineChart::plotColumns() const { return std::max(kFewestColumns, width() - kChartFrameWidth); }

int LineChart::pointCount() const {
    int points = 0;
    for (QAbstractSeries* series : chart()->series())
        if (auto* xy = qobject_cast<QXYSeries*>(series)) points += static_cast<int>(xy->count());
    return points;
}

void LineChart::display(std::int64_t from, std::int64_t to, const std::vector<ChartCurve>& curves,
                        const std::vector<ChartMarks>& marks, std::optional<std::pair<QString, double>> level) {
    QChart* chart = this->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* timeAxis = new QDateTimeAxis;
    timeAxis->setFormat(timeFormat(to - from));
    timeAxis->setTickCount(7);
    timeAxis->setRange(QDateTime::fromSecsSinceEpoch(from), QDateTime::fromSecsSinceEpoch(to));
    auto* valueAxis = new QValueAxis;
    valueAxis->setTitleText(unit_);
    valueAxis->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(timeAxis, Qt::AlignBottom);
    chart->addAxis(valueAxis, Qt::AlignLeft);

    double low = INFINITY;
    double high = -INFINITY;
    const auto attach = [&](QXYSeries* series) {
        chart->addSeries(series);
        series->attachAxis(timeAxis);
        series->attachAxis(valueAxis);
    };
    for (const ChartCurve& curve : curves) {
        bool first = true;
        for (const GraphLine& line : curve.lines) {
            QList<QPointF> points;
            points.reserve(static_cast<qsizetype>(line.size()));
            for (const GraphPoint& point : line) {
                points.append(QPointF(static_cast<qreal>(point.time) * kMsPerSecond, point.value));
                low = std::min(low, point.value);
                high = std::max(high, point.value);
            }
            auto* series = new QLineSeries;
            series->setName(curve.name);
            series->setPen(QPen(curve.colour, 1.5));
            series->replace(points);
            attach(series);
            // One legend entry a curve, however many pieces its gaps cut it into.
            if (!first) chart->legend()->markers(series).front()->setVisible(false);
            first = false;
        }
    }
    if (level) {
        low = std::min(low, level->second);
        high = std::max(high, level->second);
    }
    if (!std::isfinite(low)) {
        low = 0;
        high = 1;
    }
    const double pad = std::max((high - low) * 0.08, std::abs(high) * 0.01 + 0.5);
    const double floor = low - pad;
    valueAxis->setRange(floor, high + pad);
    valueAxis->applyNiceNumbers();
    // An event without a value of this graph stands on its floor, raised by half a marker so
    // that the whole marker shows inside the plot.
    const double plotHeight = chart->plotArea().height();
    const double raise = plotHeight > 4 * kMarkerSize ? (kMarkerSize / 2 + 1) / plotHeight : 0.1;
    const double markFloor = valueAxis->min() + (valueAxis->max() - valueAxis->min()) * raise;

    if (level) {
        auto* series = new QLineSeries;
        series->setName(level->first);
        QPen pen(QColor(0xC0, 0x30, 0x30), 1.0, Qt::DashLine);
        series->setPen(pen);
        series->append(static_cast<qreal>(from) * kMsPerSecond, level->second);
        series->append(static_cast<qreal>(to) * kMsPerSecond, level->second);
        attach(series);
    }
    for (const ChartMarks& kind : marks) {
        if (kind.marks.empty()) continue;
        auto* series = new QScatterSeries;
        series->setName(kind.name);
        series->setMarkerShape(static_cast<QScatterSeries::MarkerShape>(kind.shape));
        series->setMarkerSize(kMarkerSize);
        series->setColor(kind.colour);
        series->setBorderColor(kind.colour.darker(150));
        for (const auto& [time, value] : kind.marks)
            series->append(static_cast<qreal>(time) * kMsPerSecond, value.value_or(markFloor));
        attach(series);
    }
}

}  // namespace qirvel
