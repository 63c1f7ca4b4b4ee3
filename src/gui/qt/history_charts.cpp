// SPDX-License-Identifier: GPL-3.0-or-later
// One graph of the history window.
#include "gui/qt/history_charts.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBoxLayout>
#include <QCategoryAxis>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qirvel {

namespace {

constexpr qreal kMsPerSecond = 1000.0;
constexpr qreal kMarkerSize = 10.0;
constexpr qreal kPointSize = 7.0;

qreal ms(std::int64_t seconds) { return static_cast<qreal>(seconds) * kMsPerSecond; }

// A category axis needs labels that differ: a label that comes again ("06:00" of two days)
// gets an invisible mark.
QString distinct(QString label, QSet<QString>& seen) {
    while (seen.contains(label)) label += QChar(0x200B);
    seen.insert(label);
    return label;
}

QScatterSeries::MarkerShape scatterShape(MarkShape shape) {
    switch (shape) {
        case MarkShape::Triangle: return QScatterSeries::MarkerShapeTriangle;
        case MarkShape::Star: return QScatterSeries::MarkerShapeStar;
        case MarkShape::Diamond: return QScatterSeries::MarkerShapeRotatedRectangle;
        case MarkShape::Circle: return QScatterSeries::MarkerShapeCircle;
    }
    return QScatterSeries::MarkerShapeCircle;
}

QBrush gapBrush(GapKind kind) {
    // Told apart by their hatching as well as by colour.
    return QBrush(qColour(gapColour(kind)), kind == GapKind::NotRecording ? Qt::BDiagPattern : Qt::DiagCrossPattern);
}

// A marker's shape as the graph draws it, for the legend.
void paintMarker(QPainter& painter, const QRectF& box, MarkShape shape) {
    const QPointF c = box.center();
    const qreal r = box.width() / 2;
    switch (shape) {
        case MarkShape::Circle: painter.drawEllipse(c, r, r); return;
        case MarkShape::Diamond:
            painter.drawPolygon(
                QPolygonF{{c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}});
            return;
        case MarkShape::Triangle:
            painter.drawPolygon(QPolygonF{{c.x(), c.y() - r}, {c.x() + r, c.y() + r}, {c.x() - r, c.y() + r}});
            return;
        case MarkShape::Star: {
            QPolygonF star;
            for (int point = 0; point < 10; ++point) {
                const qreal angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
                const qreal radius = point % 2 == 0 ? r : r * 0.45;
                star.append(QPointF(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle)));
            }
            painter.drawPolygon(star);
        }
    }
}

QPixmap legendSymbol(const LegendEntry& entry, int size) {
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(2 * size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, 2 * size, size);
    switch (entry.kind) {
        case LegendEntry::Line:
        case LegendEntry::DashedLine:
            painter.setPen(QPen(entry.colour, entry.kind == LegendEntry::Line ? 2.0 : 1.2,
                                entry.kind == LegendEntry::Line ? Qt::SolidLine : Qt::DashLine));
            painter.drawLine(QPointF(1, all.center().y()), QPointF(all.right() - 1, all.center().y()));
            break;
        case LegendEntry::Area:
            painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
            painter.setBrush(gapBrush(entry.gap));
            painter.drawRect(all.adjusted(1, 1, -1, -1));
            break;
        case LegendEntry::Marker: {
            painter.setPen(QPen(entry.colour.darker(150), 1));
            painter.setBrush(entry.colour);
            const qreal side = size * 0.8;
            paintMarker(painter, QRectF(all.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), entry.shape);
            break;
        }
    }
    return pixmap;
}

}  // namespace

QString gapName(GapKind kind) { return QString::fromUtf8(gapText(kind)); }

ChartLegend::ChartLegend(const std::vector<std::vector<LegendEntry>>& rows, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chartLegend"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(2);
    const int size = fontMetrics().height();
    for (const auto& entries : rows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        for (const LegendEntry& entry : entries) {
            auto* symbol = new QLabel(this);
            symbol->setPixmap(legendSymbol(entry, size));
            auto* text = new QLabel(entry.text, this);
            row->addWidget(symbol);
            row->addWidget(text);
            row->addSpacing(size);
        }
        row->addStretch();
        layout->addLayout(row);
    }
}

namespace {

QChart* titledChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    // One legend serves the three graphs (see ChartLegend): a curve cut by gaps is many series
    // here, and Qt's legend would share its width among all of them.
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 2, 4, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    return chart;
}

}  // namespace

// The view gets its chart at construction: a chart given later replaces one of the view's own,
// which the view then no longer owns.
LineChart::LineChart(const char* name, const QString& title, const QString& unit, QWidget* parent)
    : QChartView(titledChart(title), parent), unit_(unit) {
    setObjectName(QString::fromLatin1(name));
    setAccessibleName(title);
    setRenderHint(QPainter::Antialiasing, false);
    setMinimumHeight(140);
    QChart* chart = this->chart();
    noData_ = new QGraphicsSimpleTextItem(QString::fromUtf8(kNoDataText), chart);
    QFont noDataFont = noData_->font();
    noDataFont.setPointSizeF(noDataFont.pointSizeF() * 1.4);
    noData_->setFont(noDataFont);
    noData_->setBrush(QColor(0x50, 0x50, 0x50));
    noData_->setZValue(10);
    noData_->hide();
}

// The same plot area in each graph, whatever its numbers, so that one moment stands at one
// column in all three; measured in the fonts of the session, so larger text gets room.
QRectF LineChart::plotRect() const {
    const QFontMetrics labels(font());
    QFont titleFont = chart()->titleFont();
    const QFontMetrics title(titleFont);
    const qreal left = labels.horizontalAdvance(QStringLiteral("-00000")) + labels.height() + 16;
    const qreal right = labels.horizontalAdvance(QStringLiteral("00.00")) / 2.0 + 6;
    const qreal top = title.height() + 6;
    const qreal bottom = labels.height() + 10;
    return QRectF(left, top, std::max<qreal>(10, width() - left - right), std::max<qreal>(10, height() - top - bottom));
}

int LineChart::plotColumns() const { return std::max(kFewestColumns, static_cast<int>(plotRect().width())); }

int LineChart::pointCount() const {
    int points = 0;
    for (QAbstractSeries* series : chart()->series())
        if (auto* xy = qobject_cast<QXYSeries*>(series)) points += static_cast<int>(xy->count());
    return points;
}

bool LineChart::showsNoData() const { return noData_->isVisible(); }

void LineChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    chart()->setPlotArea(plotRect());
    placeNoDataText();
}

void LineChart::placeNoDataText() {
    const QRectF plot = chart()->plotArea();
    const QRectF text = noData_->boundingRect();
    noData_->setPos(plot.center() - QPointF(text.width() / 2, text.height() / 2));
}

void LineChart::display(const GraphContent& content, TimeRange range, const std::vector<GraphGap>& gaps,
                        const UtcOffsetAt& utcOffsetAt) {
    QChart* chart = this->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    std::vector<const GraphLine*> lines;
    for (const GraphCurve& curve : content.curves)
        for (const GraphLine& line : curve.lines) lines.push_back(&line);
    const auto values = valueSpan(lines, content.level);
    const bool noData = !values;

    chart->setPlotArea(plotRect());
    const QRectF plot = chart->plotArea();
    auto* timeAxis = new QCategoryAxis;
    timeAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    timeAxis->setStartValue(ms(range.from) - 1);
    QSet<QString> seen;
    const int timeTickCount = timeTickLimit(static_cast<int>(plot.width()));
    for (const TimeTick& tick : timeTicks(range, utcOffsetAt, timeTickCount))
        timeAxis->append(distinct(QString::fromStdString(tick.label), seen), ms(tick.time));
    timeAxis->setRange(ms(range.from), ms(range.to));

    auto* valueAxis = new QCategoryAxis;
    valueAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    valueAxis->setTitleText(unit_);
    const ValueScale scale =
        noData ? ValueScale{}
               : valueScale(values->first, values->second, valueTickLimit(static_cast<int>(plot.height())));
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

    // The stretches without readings lie under everything, the full height of the plot.
    for (const GapKind kind : {GapKind::NotRecording, GapKind::ModemSilent}) {
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        for (const GraphGap& gap : visibleGaps(gaps, range, static_cast<int>(plot.width()), kFewestGapPixels)) {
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
        // The area draws its edges but does not own them.
        upper->setParent(area);
        lower->setParent(area);
        area->setName(gapName(kind));
        area->setBrush(gapBrush(kind));
        area->setPen(Qt::NoPen);
        attach(area);
    }

    for (const GraphCurve& curve : content.curves) {
        const QColor colour = qColour(curve.colour);
        QScatterSeries* lonePoints = nullptr;
        for (const GraphLine& line : curve.lines) {
            if (standsAlone(line)) {
                if (lonePoints == nullptr) {
                    lonePoints = new QScatterSeries;
                    lonePoints->setName(QString::fromUtf8(curve.name));
                    lonePoints->setMarkerShape(QScatterSeries::MarkerShapeCircle);
                    lonePoints->setMarkerSize(kPointSize);
                    lonePoints->setColor(colour);
                    lonePoints->setBorderColor(colour);
                }
                for (const GraphPoint& point : line) lonePoints->append(ms(point.time), point.value);
                continue;
            }
            QList<QPointF> points;
            points.reserve(static_cast<qsizetype>(line.size()));
            for (const GraphPoint& point : line) points.append(QPointF(ms(point.time), point.value));
            auto* series = new QLineSeries;
            series->setName(QString::fromUtf8(curve.name));
            series->setPen(QPen(colour, 1.5));
            series->replace(points);
            attach(series);
        }
        if (lonePoints != nullptr) attach(lonePoints);
    }
    if (content.level && !noData) {
        auto* series = new QLineSeries;
        series->setName(QString::fromUtf8(content.level->name));
        series->setPen(QPen(qColour(kLevelColour), 1.0, Qt::DashLine));
        series->append(ms(range.from), content.level->value);
        series->append(ms(range.to), content.level->value);
        attach(series);
    }
    const double floor = markFloor(scale, plot.height(), kMarkerSize);
    for (const GraphMarks& kind : content.marks) {
        if (kind.marks.empty()) continue;
        const QColor colour = qColour(kind.style.colour);
        auto* series = new QScatterSeries;
        series->setName(QString::fromUtf8(kind.style.name));
        series->setMarkerShape(scatterShape(kind.style.shape));
        series->setMarkerSize(kMarkerSize);
        series->setColor(colour);
        series->setBorderColor(colour.darker(150));
        for (const auto& [time, value] : kind.marks) series->append(ms(time), value.value_or(floor));
        attach(series);
    }
    noData_->setVisible(noData);
    placeNoDataText();
}

}  // namespace qirvel
