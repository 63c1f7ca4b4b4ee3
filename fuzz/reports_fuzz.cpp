// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary page tables to every report builder and the traffic meter's arithmetic.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/app_state.h"
#include "base/page_table.h"
#include "base/views.h"
#include "modem/connections_report.h"
#include "modem/line_report.h"
#include "modem/page_reader.h"
#include "modem/traffic_meter.h"
#include "modem/wireless_report.h"
#include "platform/clock.h"
#include "platform/http_transport.h"
#include "platform/toolkit.h"

namespace {

// Rows are separated by LF, cells by "|", so seeds stay readable. The table ignores cells
// outside its grid.
qirvel::PageTable tableFromBytes(std::string_view bytes) {
    qirvel::PageTable table;
    int row = 0;
    int cell = 0;
    std::string text;
    for (const char ch : bytes) {
        if (ch != '|' && ch != '\n') {
            text += ch;
            continue;
        }
        table.setCell(cell, row, std::move(text));
        text.clear();
        if (ch == '|') {
            ++cell;
        } else {
            ++row;
            cell = 0;
        }
    }
    table.setCell(cell, row, std::move(text));
    return table;
}

// The meter's arithmetic needs none of its seams; these refuse to be used.
class NoModem : public qirvel::HttpTransport {
public:
    qirvel::HttpAnswer send(const qirvel::HttpCall&) override { std::abort(); }
};

class NoUser : public qirvel::Toolkit {
public:
    qirvel::MsgAnswer messageBox(const std::string&, const std::string&, qirvel::MsgIcon, qirvel::MsgButtons) override {
        std::abort();
    }
    std::string inputBox(const std::string&, const std::string&, const std::string&) override { std::abort(); }
    void processEvents() override {}
    void endProgram() override { std::abort(); }
};

class NoTime : public qirvel::Clock {
public:
    std::chrono::steady_clock::time_point now() const override { return {}; }
    void sleepFor(std::chrono::milliseconds) override {}
};

class NoView : public qirvel::MainView {
public:
    std::string infoText() const override { return {}; }
    void setInfoText(const std::string&) override {}
    void notice(bool) override {}
    void setModelLabel(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qirvel::PageTable table = tableFromBytes(bytes);

    for (const char* model : {"ZXDSL 531BII", "ZXDSL 831AII", "ZXDSL 831C", "ZXDSL 831", "ZXDSL 831CII", "other"}) {
        qirvel::buildLineReport(model, table);
    }
    qirvel::buildConnectionsReport("ZXDSL 831CII", table);
    qirvel::buildConnectionsReport("ZXDSL 531BII", table);
    qirvel::buildWirelessReport(table);
    qirvel::formatUptime(bytes);

    // A baseline, the same counters at the same instant, then the input's second half as a
    // reading one nanosecond later, so that the pairing, zero-time and rate paths all run.
    qirvel::AppState state;
    qirvel::PageTables tables;
    NoModem modem;
    NoUser user;
    NoTime clock;
    NoView view;
    qirvel::TrafficMeter meter(state, modem, user, clock, tables, view);
    const auto start = std::chrono::steady_clock::time_point{};
    qirvel::buildTrafficReport(meter.takeReading(table, start));
    qirvel::buildTrafficReport(meter.takeReading(table, start));
    const qirvel::PageTable later = tableFromBytes(bytes.substr(size / 2));
    qirvel::buildTrafficReport(meter.takeReading(later, start + std::chrono::nanoseconds(1)));
    return 0;
}
