// SPDX-License-Identifier: GPL-3.0-or-later
// One graph of the history window.
#include "gui/qt/history_charts.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace qirvel {

namespace {

constexpr qreal kMsPerSecond = 1000.0;
constexpr qreal kMarkerSize = 10.0;
constexpr qreal kPointSize = 7.0;
// What the value axis and the margins take of the view's width (the legend is under the plot).
constexpr int kChartFrameWidth = 70;
constexpr int kFewestColumns = 100;
// Room a label of each axis needs, so that ticks never crowd into one another.
constexpr int kTimeLabelWidth = 64;
constexpr int kValueLabelHeight = 22;

qreal ms(std::int64_t seconds) { return static_cast<qreal>(seconds) * kMsPerSecond; }

// A category axis needs labels that differ: a label that comes again ("06:00" of two days)
// gets an invisible mark.
QString distinct(QString label, QSet<QString>& seen) {
    while (seen.contains(label)) label += QChar(0x200B);
    seen.insert(label);
    return label;
}

QBrush gapBrush(GapKind kind) {
    // Told apart by their hatching as well as by colour.
    return kind == GapKind::NotRecording ? QBrush(QColor(0x80, 0x80, 0x80), Qt::BDiagPattern)
                                         : QBrush(QColor(0xC0, 0x50, 0x00), Qt::DiagCrossPattern);
}

}  // namespace

QString gapName(GapKind kind) {
    return kind == GapKind::NotRecording ? QStringLiteral("Запись не велась") : QStringLiteral("Модем не отвечает");
}

LineChart::LineChart(const char* name, const QString& title, const QString& unit, QWidget* parent)
    : QChartView(parent), unit_(unit) {
    setObjectName(QString::fromLatin1(name));
    setAccessibleName(title);
    setRenderHint(QPainter::Antialiasing, false);
    setMinimumHeight(170);
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    // Under the plot, so the three plots keep one width whatever their legends say.
    chart->legend()->setAlignment(Qt::AlignBottom);
    // A line is shown as a line and a marker as its shape: the threshold and the events below
    // it then differ by more than their colour.
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    chart->setMargins(QMargins(4, 2, 4, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    setChart(chart);
    noData_ = new QGraphicsSimpleTextItem(QStringLiteral("Нет данных"), chart);
    QFont noDataFont = noData_->font();
    noDataFont.setPointSizeF(noDataFont.pointSizeF() * 1.4);
    noData_->setFont(noDataFont);
    noData_->setBrush(QColor(0x50, 0x50, 0x50));
    noData_->setZValue(10);
    noData_->hide();
}

int LineChart::plotColumns() const { return std::max(kFewestColumns, width() - kChartFrameWidth); }

int LineChart::pointCount() const {
    int points = 0;
    for (QAbstractSeries* series : chart()->series())
        if (auto* xy = qobject_cast<QXYSeries*>(series)) points += static_cast<int>(xy->count());
    return points;
}

bool LineChart::showsNoData() const { return noData_->isVisible(); }

void LineChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    placeNoDataText();
}

void LineChart::placeNoDataText() {
    const QRectF plot = chart()->plotArea();
    const QRectF text = noData_->boundingRect();
    noData_->setPos(plot.center() - QPointF(text.width() / 2, text.height() / 2));
}

void LineChart::display(const ChartContent& content, const UtcOffsetAt& utcOffsetAt) {
    QChart* chart = this->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    const TimeRange range = content.range;

    double low = INFINITY;
    double high = -INFINITY;
    for (const ChartCurve& curve : content.curves)
        for (const GraphLine& line : curve.lines)
            for (const GraphPoint& point : line) {
                low = std::min(low, point.value);
                high = std::max(high, point.value);
            }
    const bool noData = !std::isfinite(low);
    if (content.level && !noData) {
        low = std::min(low, content.level->second);
        high = std::max(high, content.level->second);
    }

    const QRectF plot = chart->plotArea();
    auto* timeAxis = new QCategoryAxis;
    timeAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    timeAxis->setStartValue(ms(range.from) - 1);
    QSet<QString> seen;
    const int timeTickCount = std::max(2, static_cast<int>(plot.width()) / kTimeLabelWidth);
    for (const TimeTick& tick : timeTicks(range, utcOffsetAt, timeTickCount))
        timeAxis->append(distinct(QString::fromStdString(tick.label), seen), ms(tick.time));
    timeAxis->setRange(ms(range.from), ms(range.to));

    auto* valueAxis = new QCategoryAxis;
    valueAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    valueAxis->setTitleText(unit_);
    const ValueScale scale =
        noData ? ValueScale{} : valueScale(low, high, std::max(3, static_cast<int>(plot.height()) / kValueLabelHeight));
    decimals_ = scale.decimals;
    valueAxis->setStartValue(scale.low - scale.step / 1000);
    if (!noData) {
        seen.clear();
        for (const double tick : scaleTicks(scale))
            valueAxis->append(distinct(QString::fromStdString(axisNumber(tick, scale.decimals)), seen), tick);
    }
    valueAxis->setRange(scale.low, scale.high);
    chart->addAxis(timeAxis, Qt::AlignBottom);
    chart->addAxis(valueAxis, Qt::AlignLeft);

    const auto attach = [&](QAbstractSeries* series) {
        chart->addSeries(series);
        series->attachAxis(timeAxis);
        series->attachAxis(valueAxis);
    };
    const auto hideFromLegend = [&](QAbstractSeries* series) {
        for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
    };

    // The stretches without readings lie under everything, the full height of the plot.
    for (const GapKind kind : {GapKind::NotRecording, GapKind::ModemSilent}) {
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        for (const GraphGap& gap : content.gaps) {
            if (gap.kind != kind) continue;
            upper->append(ms(gap.from), scale.low);
            upper->append(ms(gap.from), scale.high);
            upper->append(ms(gap.to), scale.high);
            upper->append(ms(gap.to), scale.low);
        }
        if (upper->count() == 0) {
            delete upper;
            delete lower;
            continue;
        }
        lower->append(ms(range.from), scale.low);
        lower->append(ms(range.to), scale.low);
        auto* area = new QAreaSeries(upper, lower);
        area->setName(gapName(kind));
        area->setBrush(gapBrush(kind));
        area->setPen(Qt::NoPen);
        attach(area);
    }

    for (const ChartCurve& curve : content.curves) {
        bool first = true;
        QScatterSeries* lonePoints = nullptr;
        for (const GraphLine& line : curve.lines) {
            if (standsAlone(line)) {
                if (lonePoints == nullptr) {
                    lonePoints = new QScatterSeries;
                    lonePoints->setName(curve.name);
                    lonePoints->setMarkerShape(QScatterSeries::MarkerShapeCircle);
                    lonePoints->setMarkerSize(kPointSize);
                    lonePoints->setColor(curve.colour);
                    lonePoints->setBorderColor(curve.colour);
                }
                for (const GraphPoint& point : line) lonePoints->append(ms(point.time), point.value);
                continue;
            }
            QList<QPointF> points;
            points.reserve(static_cast<qsizetype>(line.size()));
            for (const GraphPoint& point : line) points.append(QPointF(ms(point.time), point.value));
            auto* series = new QLineSeries;
            series->setName(curve.name);
            series->setPen(QPen(curve.colour, 1.5));
            series->replace(points);
            attach(series);
            // One legend entry a curve, however many pieces its gaps cut it into.
            if (!first) hideFromLegend(series);
            first = false;
        }
        if (lonePoints != nullptr) {
            attach(lonePoints);
            if (!first) hideFromLegend(lonePoints);
        }
    }
    if (content.level && !noData) {
        auto* series = new QLineSeries;
        series->setName(content.level->first);
        series->setPen(QPen(QColor(0x30, 0x30, 0x30), 1.0, Qt::DashLine));
        series->append(ms(range.from), content.level->second);
        series->append(ms(range.to), content.level->second);
        attach(series);
    }
    // An event without a value of this graph stands on its floor, raised by half a marker so
    // that the whole marker shows inside the plot.
    const double raise = plot.height() > 4 * kMarkerSize ? (kMarkerSize / 2 + 1) / plot.height() : 0.1;
    const double markFloor = scale.low + (scale.high - scale.low) * raise;
    for (const ChartMarks& kind : content.marks) {
        if (kind.marks.empty()) continue;
        auto* series = new QScatterSeries;
        series->setName(kind.name);
        series->setMarkerShape(static_cast<QScatterSeries::MarkerShape>(kind.shape));
        series->setMarkerSize(kMarkerSize);
        series->setColor(kind.colour);
        series->setBorderColor(kind.colour.darker(150));
        for (const auto& [time, value] : kind.marks) series->append(ms(time), value.value_or(markFloor));
        attach(series);
    }
    noData_->setVisible(noData);
    placeNoDataText();
}

}  // namespace qirvel
