// SPDX-License-Identifier: GPL-3.0-or-later
// "История линии" as a Win32 window.
#include "gui/win32/history_window.h"

#include <shlobj.h>

#include <algorithm>

#include "base/app_context.h"
#include "gui/win32/guarded_operation.h"
#include "gui/win32/history_form.h"
#include "gui/win32/history_picture.h"
#include "gui/win32/line_history.h"
#include "gui/win32/win32_toolkit.h"
#include "history/history_export.h"
#include "modem/modem_link.h"
#include "platform/clock.h"
#include "platform/trusted_files.h"
#include "platform/windows_system.h"
#include "recorder/support_report_source.h"

namespace qirvel {

namespace form = history_form;

namespace {

// A window opened on a history that another process records (the headless monitor) looks for
// new samples this often.
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 15000;

// "C:\Users\…\Documents": where the save dialog starts; empty when the system names none.
std::string documentsFolder() {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path))) folder = toUtf8(path);
    ::CoTaskMemFree(path);
    return folder;
}

}  // namespace

HistoryWindow::HistoryWindow(LineHistory& history, HWND owner)
    : FormWindow(form::form, owner, WindowFrame::Dialog), history_(history), owner_(owner) {
    // A window of its own beside the main one, on the taskbar too.
    ::SetWindowLongPtrW(handle(), GWL_EXSTYLE, ::GetWindowLongPtrW(handle(), GWL_EXSTYLE) | WS_EX_APPWINDOW);
    ::SetWindowLongPtrW(handle(), GWL_STYLE, ::GetWindowLongPtrW(handle(), GWL_STYLE) | WS_MINIMIZEBOX);
    LineRecording& recording = history_.recording();
    setText(form::recordingSwitch, recordingSwitchText(recording.intervalSeconds()));
    setChecked(form::recordingSwitch, recording.recording());
    setChecked(*form::kRangeButtons[static_cast<std::size_t>(span_)], true);
    observer_ = recording.observe(
        {[this](const LineSample& sample, const std::vector<LineEvent>&) { onSample(sample); },
         [this](bool on) { setChecked(form::recordingSwitch, on); }});
}

HistoryWindow::~HistoryWindow() {
    history_.recording().forget(observer_);
    ::KillTimer(handle(), kPollTimer);
    if (graphs_ != nullptr) ::DeleteObject(graphs_);
}

void HistoryWindow::open() {
    const bool wasOpen = isOpen();
    if (!wasOpen) {
        show();
        placeBesideOwner();
        ::SetTimer(handle(), kPollTimer, kPollMs, nullptr);
    }
    ::SetForegroundWindow(handle());
    showNow(history_.recording().lastSample());
    reload();
}

// Fits the window into the free area of the owner's monitor, beside the main window where it
// can: right of it, else left of it, else at the monitor's right edge.
void HistoryWindow::placeBesideOwner() {
    RECT own;
    ::GetWindowRect(handle(), &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(owner_ != nullptr ? owner_ : handle(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT free = monitor.rcWork;
    int x = own.left;
    int y = own.top;
    RECT beside;
    if (owner_ != nullptr && ::IsWindowVisible(owner_) && ::GetWindowRect(owner_, &beside)) {
        if (beside.right + width <= free.right) x = beside.right;
        else if (beside.left - width >= free.left) x = beside.left - width;
        else x = free.right - width;
        y = beside.top;
    }
    x = std::clamp(x, static_cast<int>(free.left), std::max<int>(free.left, free.right - width));
    y = std::clamp(y, static_cast<int>(free.top), std::max<int>(free.top, free.bottom - height));
    ::SetWindowPos(handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void HistoryWindow::selectSpan(HistorySpan span) {
    span_ = span;
    for (const SpanChoice& choice : kSpanChoices)
        setChecked(*form::kRangeButtons[static_cast<std::size_t>(choice.span)], choice.span == span);
    reload();
}

RECT HistoryWindow::graphArea() const {
    const forms::PixelRect pixels = forms::toPixels(form::graphArea, dpi());
    return {pixels.x, pixels.y, pixels.x + pixels.width, pixels.y + pixels.height};
}

// The fonts of the window's own labels, at its DPI.
GraphFonts HistoryWindow::fonts() const {
    return {reinterpret_cast<HFONT>(::SendMessageW(control(form::nowLabel), WM_GETFONT, 0, 0)),
            reinterpret_cast<HFONT>(::SendMessageW(control(form::eventsTitle), WM_GETFONT, 0, 0))};
}

void HistoryWindow::reload() {
    LineRecording& recording = history_.recording();
    HistoryStore* store = recording.store();
    const std::int64_t now = clock().secondsNow();
    const TimeRange range =
        spanRange(span_, span_ == HistorySpan::All && store != nullptr ? store->extent() : std::nullopt, now);
    const RECT area = graphArea();
    HDC dc = ::GetDC(handle());
    const int columns = graphColumns(dc, area, fonts());
    ::ReleaseDC(handle(), dc);
    view_ = readHistoryView(store, range, columns, recording.intervalSeconds());
    newestShown_ = std::max(newestShown_, view_.newestReading);

    HWND list = control(form::eventList);
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const auto add = [list](const std::string& line) {
        const std::wstring wide = toUtf16(line);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    };
    for (auto event = view_.events.rbegin(); event != view_.events.rend(); ++event)
        add(eventLine(*event, clock().utcOffsetAt(event->time)));
    if (view_.events.empty()) add(kNoEventsText);
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
    if (store == nullptr) setText(form::nowLabel, unavailableText(recording.storeError()));

    drawGraphs();
    ::InvalidateRect(handle(), &area, FALSE);
}

void HistoryWindow::drawGraphs() {
    const RECT area = graphArea();
    HDC window = ::GetDC(handle());
    if (graphs_ != nullptr) ::DeleteObject(graphs_);
    graphs_ = ::CreateCompatibleBitmap(window, area.right - area.left, area.bottom - area.top);
    HDC memory = ::CreateCompatibleDC(window);
    const HGDIOBJ previous = ::SelectObject(memory, graphs_);
    painted_ = paintHistoryGraphs(memory, {0, 0, area.right - area.left, area.bottom - area.top}, view_,
                                  utcOffsetAt(), fonts());
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::ReleaseDC(handle(), window);
}

void HistoryWindow::paint() {
    PAINTSTRUCT paintStruct;
    HDC dc = ::BeginPaint(handle(), &paintStruct);
    if (graphs_ == nullptr) drawGraphs();
    const RECT area = graphArea();
    HDC memory = ::CreateCompatibleDC(dc);
    const HGDIOBJ previous = ::SelectObject(memory, graphs_);
    ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::EndPaint(handle(), &paintStruct);
}

bool HistoryWindow::handleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message == WM_PAINT) {
        paint();
        result = 0;
        return true;
    }
    if (message == WM_TIMER && wParam == kPollTimer) {
        pollStore();
        result = 0;
        return true;
    }
    return false;
}

void HistoryWindow::showNow(const std::optional<LineSample>& sample) {
    setText(form::nowLabel, qirvel::nowText(sample, history_.recording().recording(), utcOffsetAt()));
}

std::string HistoryWindow::nowText() const { return text(form::nowLabel); }

std::string HistoryWindow::statusText() const { return text(form::statusLabel); }

std::vector<std::string> HistoryWindow::eventLines() const {
    HWND list = control(form::eventList);
    std::vector<std::string> lines;
    const auto count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        std::wstring line(static_cast<std::size_t>(::SendMessageW(list, LB_GETTEXTLEN, row, 0)) + 1, L'\0');
        const auto length = ::SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(line.data()));
        line.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
        lines.push_back(toUtf8(line));
    }
    return lines;
}

void HistoryWindow::onSample(const LineSample& sample) {
    if (!isOpen()) return;
    showNow(sample);
    reload();
}

void HistoryWindow::pollStore() {
    LineRecording& recording = history_.recording();
    HistoryStore* store = recording.store();
    if (store == nullptr || recording.recording()) return;
    const auto latest = store->latestSamples(1);
    if (!latest || latest->empty() || latest->back().time <= newestShown_) return;
    showNow(latest->back());
    reload();
}

void HistoryWindow::command(const forms::Control& control, int notification) {
    if (notification != BN_CLICKED) return;
    if (&control == &form::recordingSwitch) return onRecordingToggled();
    for (const SpanChoice& choice : kSpanChoices)
        if (&control == form::kRangeButtons[static_cast<std::size_t>(choice.span)]) return selectSpan(choice.span);
    if (&control == &form::csvButton) onSave(kSaveCsvText, ".csv", kCsvFilter);
    else if (&control == &form::pngButton) onSave(kSavePngText, ".png", kPngFilter);
    else if (&control == &form::reportButton) onSupportReport();
}

void HistoryWindow::onRecordingToggled() {
    LineRecording& recording = history_.recording();
    if (!recording.setRecording(checked(form::recordingSwitch))) tell(switchNotSavedText(recordingSettingsPath()));
    showNow(recording.lastSample());
}

void HistoryWindow::tell(const std::string& text) {
    const BoxOwner owner(handle());
    history_.context().toolkit.messageBox(text, kHistoryTitle, MsgIcon::Exclamation, MsgButtons::Ok);
}

void HistoryWindow::saved(const std::string& path) { setText(form::statusLabel, savedText(path)); }

std::optional<std::string> HistoryWindow::askPath(const char* title, const char* stem, const char* extension,
                                                  const char* filter) {
    const BoxOwner owner(handle());
    const std::int64_t now = clock().secondsNow();
    const std::string name = todaysFileName(stem, extension, now, clock().utcOffsetAt(now));
    const std::string folder = documentsFolder();
    std::string path =
        history_.context().toolkit.saveFileDialog(title, folder.empty() ? name : folder + "\\" + name, filter);
    if (path.empty()) return std::nullopt;
    return path;
}

bool HistoryWindow::saveCsv(const std::string& path) {
    HistoryStore* store = history_.recording().store();
    if (store == nullptr) return false;
    const auto samples = store->samples(view_.range);
    if (!samples) return false;
    return replaceFileAtomically(path, samplesCsv(*samples, utcOffsetAt()));
}

// The picture says what it shows, since it travels without the window around it.
bool HistoryWindow::savePng(const std::string& path) {
    if (graphs_ == nullptr) drawGraphs();
    const std::string title = pictureTitle(span_, view_.range, history_.context().state.model,
                                           clock().secondsNow(), utcOffsetAt());
    HDC dc = ::GetDC(handle());
    const std::optional<std::string> png = titledPng(dc, graphs_, title, fonts().bold);
    ::ReleaseDC(handle(), dc);
    return png && replaceFileAtomically(path, *png);
}

std::optional<std::string> HistoryWindow::supportReportText() {
    HistoryStore* store = history_.recording().store();
    if (store == nullptr) return std::nullopt;
    AppContext& context = history_.context();
    const std::vector<Secrets> secrets = history_.secrets();
    std::optional<std::string> report;
    history_.runGuarded(handle(), {control(form::reportButton), control(form::csvButton), control(form::pngButton)},
                        [&] {
                            report = gatherSupportReport(ModemLink(context.state, context.http), *store,
                                                         clock().secondsNow(), secrets, utcOffsetAt());
                        });
    return report;
}

void HistoryWindow::onSave(const char* title, const char* extension, const char* filter) {
    const auto path = askPath(title, kLineFileStem, extension, filter);
    if (!path) return;
    const bool written = std::string_view(extension) == ".png" ? savePng(*path) : saveCsv(*path);
    if (written) saved(*path);
    else tell(notSavedText(*path));
}

void HistoryWindow::onSupportReport() {
    if (deferBehindReading(history_.context().guard, handle(), [this] { onSupportReport(); })) return;
    // Against a silent modem the report takes its time-outs: the window says it is at work.
    setText(form::statusLabel, kGatheringReportText);
    const auto report = supportReportText();
    setText(form::statusLabel, "");
    if (!report) {
        LineRecording& recording = history_.recording();
        tell(recording.store() == nullptr ? unavailableText(recording.storeError()) : kModemBusyText);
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
