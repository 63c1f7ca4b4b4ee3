// SPDX-License-Identifier: GPL-3.0-or-later
// "История линии".
#include "gui/qt/history_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "adapters/qt/qt_toolkit.h"
#include "base/app_context.h"
#include "gui/qt/guarded_operation.h"
#include "gui/qt/history_charts.h"
#include "gui/qt/line_history.h"
#include "history/history_export.h"
#include "history/history_text.h"
#include "modem/modem_link.h"
#include "platform/clock.h"
#include "platform/trusted_files.h"
#include "recorder/support_report_source.h"

namespace qirvel {

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
// A window opened on a history that another process records (the headless monitor) looks for
// new samples this often.
constexpr int kPollMs = 15000;
// The size the window asks for; a smaller screen gets what it has free.
constexpr QSize kPreferredSize(980, 800);
// Title bar and borders, which the window manager adds around the window before it is shown.
constexpr QSize kFrameAllowance(16, 40);
// A resize redraws the graphs once it settles: they read as many buckets as they have columns.
constexpr int kRedrawAfterResizeMs = 150;

const QColor kDownColour(0x1F, 0x5F, 0xBF);
const QColor kUpColour(0x2E, 0x9E, 0x4A);

struct SpanButton {
    HistorySpan span;
    const char* name;
    const char* text;
};
const SpanButton kSpanButtons[] = {
    {HistorySpan::Hour, "rangeHour", "Час"},    {HistorySpan::Day, "rangeDay", "День"},
    {HistorySpan::Week, "rangeWeek", "Неделя"}, {HistorySpan::Month, "rangeMonth", "Месяц"},
    {HistorySpan::All, "rangeAll", "Всё"},
};

std::int64_t spanSeconds(HistorySpan span) {
    switch (span) {
        case HistorySpan::Hour: return kHour;
        case HistorySpan::Day: return kDay;
        case HistorySpan::Week: return 7 * kDay;
        case HistorySpan::Month: return 30 * kDay;
        case HistorySpan::All: return 0;
    }
    return kDay;
}

// The moment in the local time of the clock's time zone.
QDateTime localTime(const WallClock& clock, std::int64_t time) {
    return QDateTime::fromSecsSinceEpoch(time, Qt::OffsetFromUTC, clock.utcOffsetAt(time));
}

// "линия-2024-03-07.csv": the name offered for a file saved today.
QString todaysFileName(const WallClock& clock, const char* stem, const char* extension) {
    const QString today = localTime(clock, clock.secondsNow()).toString(QStringLiteral("yyyy-MM-dd"));
    return QString::fromUtf8(stem) + today + QString::fromLatin1(extension);
}

// The history cannot be used: why, in the window's words.
std::string unavailableText(const std::string& reason) {
    return "История недоступна: " + (reason == kNoHistoryHome ? std::string(kNoHistoryHomeText) : reason);
}

QString uptimeText(std::int64_t seconds) {
    const std::int64_t days = seconds / kDay;
    const std::int64_t hours = seconds % kDay / kHour;
    const std::int64_t minutes = seconds % kHour / 60;
    QString text;
    if (days > 0) text += QString::number(days) + QStringLiteral(" дн ");
    return text + QString::number(hours) + QStringLiteral(" ч ") + QString::number(minutes) + QStringLiteral(" мин");
}

// What a marker on a graph says of an event: its kind's name, colour and shape, the value it
// stands at, and which graph it belongs to.
struct MarkStyle {
    int chart;
    const char* name;
    QColor colour;
    QScatterSeries::MarkerShape shape;
};

std::optional<MarkStyle> markStyle(EventKind kind) {
    switch (kind) {
        case EventKind::Resync:
            return MarkStyle{0, "Ресинхронизация", QColor(0xE0, 0x80, 0x00), QScatterSeries::MarkerShapeTriangle};
        // A silent modem shows as a stretch of its own on every graph, not as a marker.
        case EventKind::PasswordRefused:
            return MarkStyle{0, "Пароль не принят", QColor(0x80, 0x00, 0x80), QScatterSeries::MarkerShapeStar};
        // A drop and a recovery differ by shape as well as colour.
        case EventKind::MarginLow:
            return MarkStyle{1, "Ниже порога", QColor(0xD0, 0x20, 0x20), QScatterSeries::MarkerShapeRotatedRectangle};
        case EventKind::MarginRecovered:
            return MarkStyle{1, "Снова выше", QColor(0x20, 0xA0, 0x40), QScatterSeries::MarkerShapeCircle};
        default: return std::nullopt;
    }
}

// The value a marker stands at: the rate after a resync, the margin that crossed.
std::optional<double> markValue(const LineEvent& event) {
    switch (event.kind) {
        case EventKind::Resync: return event.downAfter ? std::optional<double>(*event.downAfter) : std::nullopt;
        case EventKind::MarginLow:
        case EventKind::MarginRecovered:
            if (event.downAfter) return *event.downAfter / 10.0;
            if (event.upAfter) return *event.upAfter / 10.0;
            return std::nullopt;
        default: return std::nullopt;
    }
}

// A screen reader meets the history window as a window of its own, not as a filler inside the
// main one.
QAccessibleInterface* historyWindowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("qirvel::HistoryWindow") && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

QString spanName(HistorySpan span) {
    for (const SpanButton& button : kSpanButtons)
        if (button.span == span) return QString::fromUtf8(button.text);
    return {};
}

}  // namespace

HistoryWindow::HistoryWindow(LineHistory& history, QWidget* parent) : QWidget(parent, Qt::Window), history_(history) {
    [[maybe_unused]] static const bool accessibleAsWindow =
        (QAccessible::installFactory(historyWindowAccessible), true);
    setObjectName(QStringLiteral("frmHistory"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A window beside the main one: the program still ends when the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("История линии"));

    // With large text the content outgrows a small screen: it scrolls, nothing is out of reach.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("historyScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    auto* layout = new QVBoxLayout(content);

    // The switch comes first, where the eye lands: with nothing recorded it is what matters.
    recordingBox_ =
        new QCheckBox(QStringLiteral("Записывать историю линии (раз в %1 с)").arg(history_.intervalSeconds()), content);
    recordingBox_->setObjectName(QStringLiteral("chkRecording"));
    recordingBox_->setChecked(history_.recording());
    connect(recordingBox_, &QCheckBox::toggled, this, &HistoryWindow::onRecordingToggled);
    auto* top = new QHBoxLayout;
    top->addWidget(recordingBox_);
    top->addStretch();
    auto* spanBox = new QGroupBox(QStringLiteral("Период"), content);
    spanBox->setObjectName(QStringLiteral("grpRange"));
    auto* spanRow = new QHBoxLayout(spanBox);
    spanRow->setContentsMargins(6, 2, 6, 2);
    spans_ = new QButtonGroup(this);
    for (const SpanButton& button : kSpanButtons) {
        auto* spanButton = new QRadioButton(QString::fromUtf8(button.text), spanBox);
        spanButton->setObjectName(QString::fromLatin1(button.name));
        spans_->addButton(spanButton, static_cast<int>(button.span));
        spanRow->addWidget(spanButton);
    }
    spans_->button(static_cast<int>(span_))->setChecked(true);
    connect(spans_, &QButtonGroup::idClicked, this, [this](int id) { selectSpan(static_cast<HistorySpan>(id)); });
    top->addWidget(spanBox);
    layout->addLayout(top);

    nowLabel_ = new QLabel(content);
    nowLabel_->setObjectName(QStringLiteral("lblNow"));
    nowLabel_->setTextFormat(Qt::PlainText);
    nowLabel_->setWordWrap(true);
    layout->addWidget(nowLabel_);

    chartArea_ = new QWidget(content);
    chartArea_->setObjectName(QStringLiteral("chartArea"));
    auto* chartLayout = new QVBoxLayout(chartArea_);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->setSpacing(2);
    charts_ = {new LineChart("chartRate", QStringLiteral("Скорость"), QStringLiteral("кбит/с"), chartArea_),
               new LineChart("chartMargin", QStringLiteral("Сигнал/Шум"), QStringLiteral("дБ"), chartArea_),
               new LineChart("chartAttenuation", QStringLiteral("Затухание"), QStringLiteral("дБ"), chartArea_)};
    for (LineChart* chart : charts_) chartLayout->addWidget(chart, 1);
    std::vector<LegendEntry> marksLegend;
    for (const EventKind kind :
         {EventKind::Resync, EventKind::MarginLow, EventKind::MarginRecovered, EventKind::PasswordRefused}) {
        const MarkStyle style = *markStyle(kind);
        marksLegend.push_back(
            {LegendEntry::Marker, QString::fromUtf8(style.name), style.colour, {}, static_cast<int>(style.shape)});
    }
    chartLayout->addWidget(
        new ChartLegend({{{LegendEntry::Line, QStringLiteral("Приём"), kDownColour},
                          {LegendEntry::Line, QStringLiteral("Передача"), kUpColour},
                          {LegendEntry::DashedLine, QStringLiteral("Порог"), kLevelColour},
                          {LegendEntry::Area, gapName(GapKind::NotRecording), {}, GapKind::NotRecording},
                          {LegendEntry::Area, gapName(GapKind::ModemSilent), {}, GapKind::ModemSilent}},
                         marksLegend},
                        chartArea_));
    layout->addWidget(chartArea_, 1);

    auto* eventsTitle = new QLabel(QStringLiteral("События"), content);
    QFont bold = eventsTitle->font();
    bold.setBold(true);
    eventsTitle->setFont(bold);
    layout->addWidget(eventsTitle);
    eventList_ = new QListWidget(content);
    eventList_->setObjectName(QStringLiteral("lstEvents"));
    eventList_->setAccessibleName(QStringLiteral("События"));
    eventsTitle->setBuddy(eventList_);
    eventList_->setMinimumHeight(60);
    eventList_->setMaximumHeight(110);
    layout->addWidget(eventList_);

    auto* bottom = new QHBoxLayout;
    const auto addButton = [&](const char* name, const char* text, void (HistoryWindow::*slot)()) {
        auto* button = new QPushButton(QString::fromUtf8(text), content);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, slot);
        bottom->addWidget(button);
    };
    addButton("btnCsv", "Сохранить CSV", &HistoryWindow::onSaveCsv);
    addButton("btnPng", "Сохранить PNG", &HistoryWindow::onSavePng);
    addButton("btnReport", "Отчёт для поддержки", &HistoryWindow::onSupportReport);
    statusLabel_ = new QLabel(content);
    statusLabel_->setObjectName(QStringLiteral("lblStatus"));
    statusLabel_->setTextFormat(Qt::PlainText);
    statusLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bottom->addWidget(statusLabel_, 1);
    layout->addLayout(bottom);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    connect(&history_, &LineHistory::sampleRecorded, this, &HistoryWindow::onSample);
    connect(&history_, &LineHistory::recordingChanged, recordingBox_, [this](bool on) {
        const QSignalBlocker blocker(recordingBox_);
        recordingBox_->setChecked(on);
    });
    pollTimer_ = new QTimer(this);
    pollTimer_->setInterval(kPollMs);
    connect(pollTimer_, &QTimer::timeout, this, &HistoryWindow::pollStore);
    pollTimer_->start();
    redrawTimer_ = new QTimer(this);
    redrawTimer_->setSingleShot(true);
    redrawTimer_->setInterval(kRedrawAfterResizeMs);
    connect(redrawTimer_, &QTimer::timeout, this, &HistoryWindow::reload);
    placeBesideMainWindow();
    showNow(history_.lastSample());
    // Drawn once the window has its size: the graphs read as many buckets as they have columns.
    QTimer::singleShot(0, this, &HistoryWindow::reload);
}

void HistoryWindow::placeBesideMainWindow() {
    QWidget* main = parentWidget();
    QScreen* screen = main != nullptr ? main->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        resize(kPreferredSize);
        return;
    }
    const QRect free = screen->availableGeometry();
    const QSize size(std::min(kPreferredSize.width(), free.width() - kFrameAllowance.width()),
                     std::min(kPreferredSize.height(), free.height() - kFrameAllowance.height()));
    resize(size);
    const QSize outside = size + kFrameAllowance;
    QPoint place = free.center() - QPoint(outside.width() / 2, outside.height() / 2);
    if (main != nullptr && main->isVisible()) {
        const QRect beside = main->frameGeometry();
        if (beside.right() + 1 + outside.width() <= free.right() + 1) place.setX(beside.right() + 1);
        else if (beside.left() - outside.width() >= free.left()) place.setX(beside.left() - outside.width());
        else place.setX(free.right() + 1 - outside.width());
        place.setY(beside.top());
    }
    place.setX(std::clamp(place.x(), free.left(), std::max(free.left(), free.right() + 1 - outside.width())));
    place.setY(std::clamp(place.y(), free.top(), std::max(free.top(), free.bottom() + 1 - outside.height())));
    move(place);
}

void HistoryWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    redrawTimer_->start();
}

void HistoryWindow::selectSpan(HistorySpan span) {
    span_ = span;
    spans_->button(static_cast<int>(span))->setChecked(true);
    reload();
}

void HistoryWindow::reload() {
    HistoryStore* store = history_.store();
    const std::int64_t now = clock().secondsNow();
    if (span_ == HistorySpan::All) {
        shown_ = wholeHistoryRange(store != nullptr ? store->extent() : std::nullopt, now);
    } else {
        shown_ = {now + 1 - spanSeconds(span_), now + 1};
    }
    std::vector<SampleBucket> buckets;
    std::vector<LineEvent> events;
    if (store != nullptr) {
        buckets = store->buckets(shown_, charts_.front()->plotColumns()).value_or(std::vector<SampleBucket>{});
        events = store->events(shown_).value_or(std::vector<LineEvent>{});
    }
    if (!buckets.empty()) newestShown_ = std::max(newestShown_, buckets.back().lastTime);

    // Joined, broken and told apart by the same rules whatever window draws them.
    const std::int64_t spacing = readingSpacing(buckets, history_.intervalSeconds());
    const std::int64_t join = joinLimit(spacing);
    const std::vector<GraphGap> gaps = graphGaps(buckets, shown_, join, spacing);
    std::vector<std::vector<ChartMarks>> marks(charts_.size());
    std::vector<int> eventCounts(charts_.size(), 0);
    for (const LineEvent& event : events) {
        const auto style = markStyle(event.kind);
        if (!style) continue;
        // Resyncs show on the attenuation too: a new training is where it may change.
        std::vector<int> targets{style->chart};
        if (event.kind == EventKind::Resync) targets.push_back(2);
        for (const int target : targets) {
            auto& kinds = marks[static_cast<std::size_t>(target)];
            auto found = std::find_if(kinds.begin(), kinds.end(),
                                      [&](const ChartMarks& k) { return k.name == QString::fromUtf8(style->name); });
            if (found == kinds.end()) {
                kinds.push_back({QString::fromUtf8(style->name), style->colour, static_cast<int>(style->shape), {}});
                found = kinds.end() - 1;
            }
            found->marks.emplace_back(event.time, target == style->chart ? markValue(event) : std::nullopt);
            ++eventCounts[static_cast<std::size_t>(target)];
        }
    }
    // The newest reading the modem answered, for the summaries' "last".
    std::optional<LineValues> lastReading;
    const auto answered =
        std::find_if(buckets.rbegin(), buckets.rend(), [](const SampleBucket& bucket) { return bucket.answered > 0; });
    if (answered != buckets.rend() && store != nullptr) {
        const auto samples = store->samples({answered->firstTime, answered->lastTime + 1});
        if (samples)
            for (const LineSample& sample : *samples)
                if (sample.answer == ModemAnswer::Answered) lastReading = sample.line;
    }
    struct Graph {
        const char* title;
        const char* unit;
        GraphFigure down;
        GraphFigure up;
        std::optional<std::pair<QString, double>> level;
    };
    const double threshold = EventRules{}.marginThresholdTenths / 10.0;
    const Graph graphs[] = {
        {"Скорость",
         "кбит/с",
         {&LineRanges::rateDownKbps, 1.0, &LineValues::rateDownKbps},
         {&LineRanges::rateUpKbps, 1.0, &LineValues::rateUpKbps},
         std::nullopt},
        {"Сигнал/Шум",
         "дБ",
         {&LineRanges::marginDownTenths, 0.1, &LineValues::marginDownTenths},
         {&LineRanges::marginUpTenths, 0.1, &LineValues::marginUpTenths},
         std::make_pair(QStringLiteral("Порог"), threshold)},
        {"Затухание",
         "дБ",
         {&LineRanges::attenuationDownTenths, 0.1, &LineValues::attenuationDownTenths},
         {&LineRanges::attenuationUpTenths, 0.1, &LineValues::attenuationUpTenths},
         std::nullopt},
    };
    for (std::size_t index = 0; index < charts_.size(); ++index) {
        const Graph& graph = graphs[index];
        LineChart* chart = charts_[index];
        chart->display({shown_,
                        {{QStringLiteral("Приём"), kDownColour, graphLines(buckets, graph.down, join)},
                         {QStringLiteral("Передача"), kUpColour, graphLines(buckets, graph.up, join)}},
                        marks[index],
                        gaps,
                        graph.level},
                       utcOffsetAt());
        const std::vector<CurveSummary> summaries{{"приём", summarizeFigure(buckets, graph.down, lastReading)},
                                                  {"передача", summarizeFigure(buckets, graph.up, lastReading)}};
        chart->setAccessibleDescription(QString::fromStdString(
            graphSummary(graph.title, graph.unit, summaries, chart->decimals(), eventCounts[index])));
    }

    eventList_->clear();
    for (auto event = events.rbegin(); event != events.rend(); ++event)
        eventList_->addItem(localTime(clock(), event->time).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) +
                            QStringLiteral("   ") + QString::fromStdString(eventText(*event)));
    if (events.empty()) eventList_->addItem(QStringLiteral("За этот период событий нет"));
    if (store == nullptr) nowLabel_->setText(QString::fromStdString(unavailableText(history_.storeError())));
}

void HistoryWindow::showNow(const std::optional<LineSample>& sample) {
    if (!sample) {
        nowLabel_->setText(history_.recording() ? QStringLiteral("Сейчас: ждём первого опроса модема")
                                                : QStringLiteral("История линии сейчас не записывается"));
        return;
    }
    const QString at = localTime(clock(), sample->time).toString(QStringLiteral("HH:mm:ss"));
    if (sample->answer != ModemAnswer::Answered) {
        nowLabel_->setText(QStringLiteral("Сейчас (") + at + QStringLiteral("): ") +
                           (sample->answer == ModemAnswer::Refused ? QStringLiteral("модем не принял пароль")
                                                                   : QStringLiteral("модем не отвечает")));
        return;
    }
    const LineValues& line = sample->line;
    QString text = QStringLiteral("Сейчас (") + at +
                   QString::fromStdString("): скорость " + wholePair(line.rateDownKbps, line.rateUpKbps) +
                                          " кбит/с · сигнал/шум " +
                                          tenthsPair(line.marginDownTenths, line.marginUpTenths) + " дБ · затухание " +
                                          tenthsPair(line.attenuationDownTenths, line.attenuationUpTenths) + " дБ");
    if (line.uptimeSeconds) text += QStringLiteral(" · линия работает ") + uptimeText(*line.uptimeSeconds);
    nowLabel_->setText(text);
}

QString HistoryWindow::nowText() const { return nowLabel_->text(); }

QString HistoryWindow::statusText() const { return statusLabel_->text(); }

QStringList HistoryWindow::eventLines() const {
    QStringList lines;
    for (int row = 0; row < eventList_->count(); ++row) lines.append(eventList_->item(row)->text());
    return lines;
}

void HistoryWindow::onSample(const LineSample& sample, const std::vector<LineEvent>&) {
    showNow(sample);
    reload();
}

void HistoryWindow::pollStore() {
    HistoryStore* store = history_.store();
    if (store == nullptr || history_.recording()) return;
    const auto latest = store->latestSamples(1);
    if (!latest || latest->empty() || latest->back().time <= newestShown_) return;
    showNow(latest->back());
    reload();
}

void HistoryWindow::onRecordingToggled(bool on) {
    if (!history_.setRecording(on)) tell("Не удалось сохранить настройку записи в файл " + recordingSettingsPath());
    showNow(history_.lastSample());
}

void HistoryWindow::tell(const std::string& text) {
    const BoxOwner owner(this);
    history_.context().toolkit.messageBox(text, "История линии", MsgIcon::Exclamation, MsgButtons::Ok);
}

std::optional<std::string> HistoryWindow::askPath(const char* title, const QString& suggested, const char* filter) {
    const BoxOwner owner(this);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    std::string path =
        history_.context().toolkit.saveFileDialog(title, (folder + QLatin1Char('/') + suggested).toStdString(), filter);
    if (path.empty()) return std::nullopt;
    return path;
}

bool HistoryWindow::saveCsv(const std::string& path) {
    HistoryStore* store = history_.store();
    if (store == nullptr) return false;
    const auto samples = store->samples(shown_);
    if (!samples) return false;
    return replaceFileAtomically(path, samplesCsv(*samples, utcOffsetAt()));
}

QString HistoryWindow::pictureTitle() const {
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm");
    return QStringLiteral("История линии — ") + spanName(span_) + QStringLiteral(": ") +
           localTime(clock(), shown_.from).toString(format) + QStringLiteral(" — ") +
           localTime(clock(), shown_.to - 1).toString(format) + QStringLiteral(" · ") +
           QString::fromStdString(history_.context().state.model) + QStringLiteral(" · сделано ") +
           localTime(clock(), clock().secondsNow()).toString(format);
}

bool HistoryWindow::savePng(const std::string& path) {
    // The picture says what it shows, since it travels without the window around it.
    const QPixmap graphs = chartArea_->grab();
    QFont font = this->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int band = metrics.height() + 8;
    QImage picture(graphs.width(), graphs.height() + band, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(6, 0, graphs.width() - 12, band), Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(pictureTitle(), Qt::ElideRight, graphs.width() - 12));
        painter.drawPixmap(0, band, graphs);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) return false;
    return replaceFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::optional<std::string> HistoryWindow::supportReportText() {
    HistoryStore* store = history_.store();
    if (store == nullptr) return std::nullopt;
    AppContext& context = history_.context();
    const AppState& state = context.state;
    std::vector<Secrets> secrets{
        {state.adminUser, state.adminPassword, state.pppLogin, state.pppPassword, state.wifiKey}};
    // The main window's boxes hold what the user typed since the start.
    secrets.push_back(history_.typedSecrets());
    std::optional<std::string> report;
    history_.runGuarded(this, [&] {
        report = gatherSupportReport(ModemLink(context.state, context.http), *store, clock().secondsNow(), secrets,
                                     utcOffsetAt());
    });
    return report;
}

void HistoryWindow::saved(const std::string& path) {
    statusLabel_->setText(QStringLiteral("Файл сохранён: ") + QString::fromStdString(path));
}

void HistoryWindow::onSaveCsv() {
    const auto path = askPath("Сохранить CSV", todaysFileName(clock(), "линия-", ".csv"), "CSV (*.csv)");
    if (!path) return;
    if (saveCsv(*path)) saved(*path);
    else tell("Не удалось сохранить файл " + *path);
}

void HistoryWindow::onSavePng() {
    const auto path = askPath("Сохранить PNG", todaysFileName(clock(), "линия-", ".png"), "PNG (*.png)");
    if (!path) return;
    if (savePng(*path)) saved(*path);
    else tell("Не удалось сохранить файл " + *path);
}

void HistoryWindow::onSupportReport() {
    if (deferBehindReading(history_.context().guard, this, [this] { onSupportReport(); })) return;
    // Against a silent modem the report takes its time-outs: the window says it is at work. The
    // button stays enabled, so the focus stays where it is; the guard keeps a second report out.
    statusLabel_->setText(QStringLiteral("Собирается отчёт для поддержки: опрашиваем модем…"));
    setCursor(Qt::BusyCursor);
    const auto report = supportReportText();
    unsetCursor();
    statusLabel_->clear();
    if (!report) {
        tell(history_.store() == nullptr ? unavailableText(history_.storeError())
                                         : "Модем сейчас занят другой операцией, попробуйте ещё раз");
        return;
    }
    const auto path =
        askPath("Отчёт для поддержки", todaysFileName(clock(), "отчёт-для-поддержки-", ".txt"), "Текст (*.txt)");
    if (!path) return;
    if (replaceFileAtomically(*path, *report)) saved(*path);
    else tell("Не удалось сохранить файл " + *path);
}

const WallClock& HistoryWindow::clock() const { return history_.context().wallClock; }

UtcOffsetAt HistoryWindow::utcOffsetAt() const {
    return [&wallClock = clock()](std::int64_t time) { return wallClock.utcOffsetAt(time); };
}

}  // namespace qirvel
