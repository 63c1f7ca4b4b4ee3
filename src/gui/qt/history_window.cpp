// SPDX-License-Identifier: GPL-3.0-or-later
// "История линии".
#include "gui/qt/history_window.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScatterSeries>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include "base/app_context.h"
#include "history/history_export.h"
#include "history/history_text.h"
#include "modem/modem_link.h"
#include "platform/clock.h"
#include "adapters/qt/qt_toolkit.h"
#include "platform/trusted_files.h"
#include "recorder/support_report_source.h"
#include "gui/qt/guarded_operation.h"
#include "gui/qt/history_charts.h"
#include "gui/qt/line_history.h"

namespace qirvel {

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
// A window opened on a history that another process records (the headless monitor) looks for
// new samples this often.
constexpr int kPollMs = 15000;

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
        case EventKind::ModemSilent:
            return MarkStyle{0, "Модем не отвечает", QColor(0x60, 0x60, 0x60), QScatterSeries::MarkerShapeRectangle};
        case EventKind::PasswordRefused:
            return MarkStyle{0, "Пароль не принят", QColor(0x80, 0x00, 0x80), QScatterSeries::MarkerShapeRectangle};
        case EventKind::MarginLow:
            return MarkStyle{1, "Ниже порога", QColor(0xD0, 0x20, 0x20), QScatterSeries::MarkerShapeCircle};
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

}  // namespace

HistoryWindow::HistoryWindow(LineHistory& history, QWidget* parent) : QWidget(parent, Qt::Window), history_(history) {
    setObjectName(QStringLiteral("frmHistory"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A window beside the main one: the program still ends when the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("История линии"));
    resize(980, 800);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Период:"), this));
    spans_ = new QButtonGroup(this);
    for (const SpanButton& button : kSpanButtons) {
        auto* spanButton = new QPushButton(QString::fromUtf8(button.text), this);
        spanButton->setObjectName(QString::fromLatin1(button.name));
        spanButton->setCheckable(true);
        spans_->addButton(spanButton, static_cast<int>(button.span));
        top->addWidget(spanButton);
    }
    spans_->button(static_cast<int>(span_))->setChecked(true);
    connect(spans_, &QButtonGroup::idClicked, this, [this](int id) { selectSpan(static_cast<HistorySpan>(id)); });
    top->addStretch();
    recordingBox_ =
        new QCheckBox(QStringLiteral("Записывать историю линии (раз в %1 с)").arg(history_.intervalSeconds()), this);
    recordingBox_->setObjectName(QStringLiteral("chkRecording"));
    recordingBox_->setChecked(history_.recording());
    connect(recordingBox_, &QCheckBox::toggled, this, &HistoryWindow::onRecordingToggled);
    top->addWidget(recordingBox_);
    layout->addLayout(top);

    nowLabel_ = new QLabel(this);
    nowLabel_->setObjectName(QStringLiteral("lblNow"));
    nowLabel_->setTextFormat(Qt::PlainText);
    layout->addWidget(nowLabel_);

    chartArea_ = new QWidget(this);
    chartArea_->setObjectName(QStringLiteral("chartArea"));
    auto* chartLayout = new QVBoxLayout(chartArea_);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->setSpacing(2);
    charts_ = {new LineChart("chartRate", QStringLiteral("Скорость"), QStringLiteral("кбит/с"), chartArea_),
               new LineChart("chartMargin", QStringLiteral("Сигнал/Шум"), QStringLiteral("дБ"), chartArea_),
               new LineChart("chartAttenuation", QStringLiteral("Затухание"), QStringLiteral("дБ"), chartArea_)};
    for (LineChart* chart : charts_) chartLayout->addWidget(chart, 1);
    layout->addWidget(chartArea_, 1);

    auto* eventsTitle = new QLabel(QStringLiteral("События"), this);
    QFont bold = eventsTitle->font();
    bold.setBold(true);
    eventsTitle->setFont(bold);
    layout->addWidget(eventsTitle);
    eventList_ = new QListWidget(this);
    eventList_->setObjectName(QStringLiteral("lstEvents"));
    eventList_->setMaximumHeight(130);
    layout->addWidget(eventList_);

    auto* bottom = new QHBoxLayout;
    const auto addButton = [&](const char* name, const char* text, void (HistoryWindow::*slot)()) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, slot);
        bottom->addWidget(button);
    };
    addButton("btnCsv", "Сохранить CSV", &HistoryWindow::onSaveCsv);
    addButton("btnPng", "Сохранить PNG", &HistoryWindow::onSavePng);
    addButton("btnReport", "Отчёт для поддержки", &HistoryWindow::onSupportReport);
    bottom->addStretch();
    layout->addLayout(bottom);

    connect(&history_, &LineHistory::sampleRecorded, this, &HistoryWindow::onSample);
    connect(&history_, &LineHistory::recordingChanged, recordingBox_, [this](bool on) {
        const QSignalBlocker blocker(recordingBox_);
        recordingBox_->setChecked(on);
    });
    pollTimer_ = new QTimer(this);
    pollTimer_->setInterval(kPollMs);
    connect(pollTimer_, &QTimer::timeout, this, &HistoryWindow::pollStore);
    pollTimer_->start();
    showNow(history_.lastSample());
    // Drawn once the window has its size: the graphs read as many buckets as they have columns.
    QTimer::singleShot(0, this, &HistoryWindow::reload);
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

    // A stretch without samples longer than a few intervals (or than a bucket) is a gap.
    const std::int64_t span = shown_.to - shown_.from;
    const std::int64_t bucketWidth = span / std::max(1, charts_.front()->plotColumns());
    const std::int64_t gap = std::max<std::int64_t>(3 * history_.intervalSeconds(), 2 * bucketWidth + 1);
    const auto curve = [&](const char* name, QColor colour, ValueRange LineRanges::*range, double scale) {
        return ChartCurve{QString::fromUtf8(name), colour, graphLines(buckets, {range, scale}, gap)};
    };
    std::vector<std::vector<ChartMarks>> marks(charts_.size());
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
        }
    }
    const double threshold = EventRules{}.marginThresholdTenths / 10.0;
    charts_[0]->display(shown_.from, shown_.to,
                        {curve("Приём", kDownColour, &LineRanges::rateDownKbps, 1.0),
                         curve("Передача", kUpColour, &LineRanges::rateUpKbps, 1.0)},
                        marks[0]);
    charts_[1]->display(shown_.from, shown_.to,
                        {curve("Приём", kDownColour, &LineRanges::marginDownTenths, 0.1),
                         curve("Передача", kUpColour, &LineRanges::marginUpTenths, 0.1)},
                        marks[1], std::make_pair(QStringLiteral("Порог"), threshold));
    charts_[2]->display(shown_.from, shown_.to,
                        {curve("Приём", kDownColour, &LineRanges::attenuationDownTenths, 0.1),
                         curve("Передача", kUpColour, &LineRanges::attenuationUpTenths, 0.1)},
                        marks[2]);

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

bool HistoryWindow::savePng(const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!chartArea_->grab().save(&buffer, "PNG")) return false;
    return replaceFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::optional<std::string> HistoryWindow::supportReportText() {
    HistoryStore* store = history_.store();
    if (store == nullptr) return std::nullopt;
    AppContext& context = history_.context();
    const AppState& state = context.state;
    std::vector<Secrets> secrets{{state.adminUser, state.adminPassword, state.pppLogin, state.pppPassword, state.wifiKey}};
    // The main window's boxes hold what the user typed since the start.
    secrets.push_back(history_.typedSecrets());
    std::optional<std::string> report;
    history_.runGuarded(this, [&] {
        report = gatherSupportReport(ModemLink(context.state, context.http), *store, clock().secondsNow(), secrets,
                                     utcOffsetAt());
    });
    return report;
}

void HistoryWindow::onSaveCsv() {
    const auto path = askPath("Сохранить CSV", todaysFileName(clock(), "линия-", ".csv"), "CSV (*.csv)");
    if (path && !saveCsv(*path)) tell("Не удалось сохранить файл " + *path);
}

void HistoryWindow::onSavePng() {
    const auto path = askPath("Сохранить PNG", todaysFileName(clock(), "линия-", ".png"), "PNG (*.png)");
    if (path && !savePng(*path)) tell("Не удалось сохранить файл " + *path);
}

void HistoryWindow::onSupportReport() {
    if (deferBehindReading(history_.context().guard, this, [this] { onSupportReport(); })) return;
    const auto report = supportReportText();
    if (!report) {
        tell(history_.store() == nullptr ? unavailableText(history_.storeError())
                                         : "Модем сейчас занят другой операцией, попробуйте ещё раз");
        return;
    }
    const auto path =
        askPath("Отчёт для поддержки", todaysFileName(clock(), "отчёт-для-поддержки-", ".txt"), "Текст (*.txt)");
    if (path && !replaceFileAtomically(*path, *report)) tell("Не удалось сохранить файл " + *path);
}

const WallClock& HistoryWindow::clock() const { return history_.context().wallClock; }

UtcOffsetAt HistoryWindow::utcOffsetAt() const {
    return [&wallClock = clock()](std::int64_t time) { return wallClock.utcOffsetAt(time); };
}

}  // namespace qirvel
