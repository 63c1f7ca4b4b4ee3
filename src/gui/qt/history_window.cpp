// SPDX-License-Identifier: GPL-3.0-or-later
// "История линии".
#include "gui/qt/history_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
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

// A window opened on a history that another process records (the headless monitor) looks for
// new samples this often.
constexpr int kPollMs = 15000;
// The size the window asks for; a smaller screen gets what it has free.
constexpr QSize kPreferredSize(980, 800);
// Title bar and borders, which the window manager adds around the window before it is shown.
constexpr QSize kFrameAllowance(16, 40);
// A resize redraws the graphs once it settles: they read as many buckets as they have columns.
constexpr int kRedrawAfterResizeMs = 150;

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// A screen reader meets the history window as a window of its own, not as a filler inside the
// main one.
QAccessibleInterface* historyWindowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("qirvel::HistoryWindow") && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

}  // namespace

HistoryWindow::HistoryWindow(LineHistory& history, QWidget* parent) : QWidget(parent, Qt::Window), history_(history) {
    [[maybe_unused]] static const bool accessibleAsWindow =
        (QAccessible::installFactory(historyWindowAccessible), true);
    setObjectName(QStringLiteral("frmHistory"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A window beside the main one: the program still ends when the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QString::fromUtf8(kHistoryTitle));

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
    recordingBox_ = new QCheckBox(fromUtf8(recordingSwitchText(history_.intervalSeconds())), content);
    recordingBox_->setObjectName(QStringLiteral("chkRecording"));
    recordingBox_->setChecked(history_.recording());
    connect(recordingBox_, &QCheckBox::toggled, this, &HistoryWindow::onRecordingToggled);
    auto* top = new QHBoxLayout;
    top->addWidget(recordingBox_);
    top->addStretch();
    auto* spanBox = new QGroupBox(QString::fromUtf8(kSpanGroupText), content);
    spanBox->setObjectName(QStringLiteral("grpRange"));
    auto* spanRow = new QHBoxLayout(spanBox);
    spanRow->setContentsMargins(6, 2, 6, 2);
    spans_ = new QButtonGroup(this);
    for (const SpanChoice& button : kSpanChoices) {
        auto* spanButton = new QRadioButton(QString::fromUtf8(button.text), spanBox);
        spanButton->setObjectName(QString::fromLatin1(button.designName));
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
    // The graphs as the view names them, before anything is read.
    const HistoryView empty = readHistoryView(nullptr, {}, kFewestColumns, history_.intervalSeconds());
    for (const GraphContent& graph : empty.graphs) {
        charts_.push_back(
            new LineChart(graph.name, QString::fromUtf8(graph.title), QString::fromUtf8(graph.unit), chartArea_));
        chartLayout->addWidget(charts_.back(), 1);
    }
    std::vector<LegendEntry> marksLegend;
    for (const EventKind kind : kMarkedKinds) {
        const MarkStyle style = *markStyle(kind);
        marksLegend.push_back(
            {LegendEntry::Marker, QString::fromUtf8(style.name), qColour(style.colour), {}, style.shape});
    }
    chartLayout->addWidget(
        new ChartLegend({{{LegendEntry::Line, QString::fromUtf8(kDownName), qColour(kDownColour)},
                          {LegendEntry::Line, QString::fromUtf8(kUpName), qColour(kUpColour)},
                          {LegendEntry::DashedLine, QString::fromUtf8(kLevelName), qColour(kLevelColour)},
                          {LegendEntry::Area, gapName(GapKind::NotRecording), {}, GapKind::NotRecording},
                          {LegendEntry::Area, gapName(GapKind::ModemSilent), {}, GapKind::ModemSilent}},
                         marksLegend},
                        chartArea_));
    layout->addWidget(chartArea_, 1);

    auto* eventsTitle = new QLabel(QString::fromUtf8(kEventsTitle), content);
    QFont bold = eventsTitle->font();
    bold.setBold(true);
    eventsTitle->setFont(bold);
    layout->addWidget(eventsTitle);
    eventList_ = new QListWidget(content);
    eventList_->setObjectName(QStringLiteral("lstEvents"));
    eventList_->setAccessibleName(QString::fromUtf8(kEventsTitle));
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
    addButton("btnCsv", kSaveCsvText, &HistoryWindow::onSaveCsv);
    addButton("btnPng", kSavePngText, &HistoryWindow::onSavePng);
    addButton("btnReport", kSupportReportText, &HistoryWindow::onSupportReport);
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
    shown_ = spanRange(span_, span_ == HistorySpan::All && store != nullptr ? store->extent() : std::nullopt, now);
    const HistoryView view =
        readHistoryView(store, shown_, charts_.front()->plotColumns(), history_.intervalSeconds());
    newestShown_ = std::max(newestShown_, view.newestReading);
    for (std::size_t index = 0; index < charts_.size(); ++index) {
        const GraphContent& graph = view.graphs[index];
        LineChart* chart = charts_[index];
        chart->display(graph, shown_, view.gaps, utcOffsetAt());
        chart->setAccessibleDescription(
            fromUtf8(graphSummary(graph.title, graph.unit, graph.summaries, chart->decimals(), graph.events)));
    }

    eventList_->clear();
    for (auto event = view.events.rbegin(); event != view.events.rend(); ++event)
        eventList_->addItem(fromUtf8(eventLine(*event, clock().utcOffsetAt(event->time))));
    if (view.events.empty()) eventList_->addItem(QString::fromUtf8(kNoEventsText));
    if (store == nullptr) nowLabel_->setText(fromUtf8(unavailableText(history_.storeError())));
}

void HistoryWindow::showNow(const std::optional<LineSample>& sample) {
    nowLabel_->setText(fromUtf8(qirvel::nowText(sample, history_.recording(), utcOffsetAt())));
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
    if (!history_.setRecording(on)) tell(switchNotSavedText(recordingSettingsPath()));
    showNow(history_.lastSample());
}

void HistoryWindow::tell(const std::string& text) {
    const BoxOwner owner(this);
    history_.context().toolkit.messageBox(text, kHistoryTitle, MsgIcon::Exclamation, MsgButtons::Ok);
}

std::optional<std::string> HistoryWindow::askPath(const char* title, const char* stem, const char* extension,
                                                  const char* filter) {
    const BoxOwner owner(this);
    const std::int64_t now = clock().secondsNow();
    const QString suggested = fromUtf8(todaysFileName(stem, extension, now, clock().utcOffsetAt(now)));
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
    return fromUtf8(qirvel::pictureTitle(span_, shown_, history_.context().state.model, clock().secondsNow(),
                                         utcOffsetAt()));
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
    const std::vector<Secrets> secrets =
        runSecrets(context.state, [this] { return history_.typedSecrets(); });
    std::optional<std::string> report;
    history_.runGuarded(this, [&] {
        report = gatherSupportReport(ModemLink(context.state, context.http), *store, clock().secondsNow(), secrets,
                                     utcOffsetAt());
    });
    return report;
}

void HistoryWindow::saved(const std::string& path) {
    statusLabel_->setText(fromUtf8(savedText(path)));
}

void HistoryWindow::onSaveCsv() {
    const auto path = askPath(kSaveCsvText, kLineFileStem, ".csv", kCsvFilter);
    if (!path) return;
    if (saveCsv(*path)) saved(*path);
    else tell(notSavedText(*path));
}

void HistoryWindow::onSavePng() {
    const auto path = askPath(kSavePngText, kLineFileStem, ".png", kPngFilter);
    if (!path) return;
    if (savePng(*path)) saved(*path);
    else tell(notSavedText(*path));
}

void HistoryWindow::onSupportReport() {
    if (deferBehindReading(history_.context().guard, this, [this] { onSupportReport(); })) return;
    // Against a silent modem the report takes its time-outs: the window says it is at work. The
    // button stays enabled, so the focus stays where it is; the guard keeps a second report out.
    statusLabel_->setText(QString::fromUtf8(kGatheringReportText));
    setCursor(Qt::BusyCursor);
    const auto report = supportReportText();
    unsetCursor();
    statusLabel_->clear();
    if (!report) {
        tell(history_.store() == nullptr ? unavailableText(history_.storeError())
                                         : kModemBusyText);
        return;
    }
    const auto path = askPath(kSupportReportText, kReportFileStem, ".txt", kReportFilter);
    if (!path) return;
    if (replaceFileAtomically(*path, *report)) saved(*path);
    else tell(notSavedText(*path));
}

const WallClock& HistoryWindow::clock() const { return history_.context().wallClock; }

UtcOffsetAt HistoryWindow::utcOffsetAt() const {
    return [&wallClock = clock()](std::int64_t time) { return wallClock.utcOffsetAt(time); };
}

}  // namespace qirvel
