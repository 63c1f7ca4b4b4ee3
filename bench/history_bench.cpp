// SPDX-License-Identifier: GPL-3.0-or-later
// The line history at a year of one-minute samples: the cost of recording one, the file size
// per sample, and the time of the graph queries (month and year reduced to pixel columns).
//
// No simulator: the samples are generated, as a year of a line with noise, daily resyncs,
// margin drops and short silences would give them.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "history/line_events.h"
#include "platform/sqlite/sqlite_history_store.h"
#include "year_of_samples.h"

using namespace qirvel;
using namespace qirvel::bench;

namespace {

constexpr int kTimedRecords = 20'000;  // recorded one by one, as the recorder does
constexpr int kBuckets = 1600;         // pixel columns of a wide graph
constexpr int kQueryRuns = 15;

long long fileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, message != nullptr ? message : "?");
        std::exit(1);
    }
}

// Another way to lay out the same rows, written with plain SQL in one transaction, for the size
// comparison: its bytes per sample after a checkpoint, and the year query on it.
struct Layout {
    const char* name;
    const char* schema;
    const char* insert;  // ?1 time ... ?10 modulation text
    const char* yearQuery;
};

const char* const kRangeSql =
    "MIN(rate_down), MAX(rate_down), MIN(rate_up), MAX(rate_up), MIN(margin_down), MAX(margin_down), "
    "MIN(margin_up), MAX(margin_up), MIN(attenuation_down), MAX(attenuation_down), MIN(attenuation_up), "
    "MAX(attenuation_up)";

void measureLayout(const ScratchDirectory& scratch, const Layout& layout, const std::vector<LineSample>& samples) {
    const std::string path = scratch.file((std::string("layout-") + layout.name + ".sqlite").c_str());
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, layout.schema);
    exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, layout.insert, -1, &insert, nullptr);
    const auto bindOptional = [&](int index, const auto& value) {
        if (value) sqlite3_bind_int64(insert, index, *value);
        else sqlite3_bind_null(insert, index);
    };
    for (const auto& sample : samples) {
        sqlite3_reset(insert);
        sqlite3_bind_int64(insert, 1, sample.time);
        sqlite3_bind_int64(insert, 2, static_cast<int>(sample.answer));
        bindOptional(3, sample.line.rateDownKbps);
        bindOptional(4, sample.line.rateUpKbps);
        bindOptional(5, sample.line.marginDownTenths);
        bindOptional(6, sample.line.marginUpTenths);
        bindOptional(7, sample.line.attenuationDownTenths);
        bindOptional(8, sample.line.attenuationUpTenths);
        bindOptional(9, sample.line.uptimeSeconds);
        if (sample.line.modulation.empty()) sqlite3_bind_null(insert, 10);
        else sqlite3_bind_text(insert, 10, sample.line.modulation.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            std::fprintf(stderr, "%s: %s\n", layout.name, sqlite3_errmsg(db));
            std::exit(1);
        }
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");

    std::vector<double> times;
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, layout.yearQuery, -1, &query, nullptr);
    for (int run = 0; run < kQueryRuns; ++run) {
        const auto started = Stopwatch::now();
        sqlite3_reset(query);
        sqlite3_bind_int64(query, 1, kYearStart);
        sqlite3_bind_int64(query, 2, kYearStart + std::int64_t{kSamples} * 60);
        sqlite3_bind_int64(query, 3, kBuckets);
        int rows = 0;
        while (sqlite3_step(query) == SQLITE_ROW) ++rows;
        times.push_back(milliseconds(Stopwatch::now() - started));
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    std::printf("layout %-26s %6.1f bytes/sample, year from the samples median %6.1f ms\n", layout.name,
                static_cast<double>(fileSize(path)) / kSamples, median(times));
}

template <typename Query>
void timeQuery(const char* name, Query query) {
    std::vector<double> times;
    std::size_t rows = 0;
    for (int run = 0; run < kQueryRuns; ++run) {
        const auto started = Stopwatch::now();
        rows = query();
        times.push_back(milliseconds(Stopwatch::now() - started));
    }
    std::printf("%-44s median %7.1f ms, slowest %7.1f ms (%zu rows, %d runs)\n", name, median(times),
                *std::max_element(times.begin(), times.end()), rows, kQueryRuns);
}

}  // namespace

int main() {
    ScratchDirectory scratch;
    const std::string path = scratch.file("history.sqlite");
    const auto samples = generateYear();
    std::string error;
    auto store = SqliteHistoryStore::open(path, &error);
    if (!store) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // Recording as the recorder does it: detection, then one transaction per sample.
    EventMemory memory;
    std::size_t events = 0;
    const double cpuBefore = cpuSeconds();
    const auto wallBefore = Stopwatch::now();
    for (int i = 0; i < kTimedRecords; ++i) {
        auto detection = detectEvents(memory, samples[static_cast<std::size_t>(i)]);
        if (!store->record(samples[static_cast<std::size_t>(i)], detection.events)) {
            std::fprintf(stderr, "record: %s\n", store->lastError().c_str());
            return 1;
        }
        events += detection.events.size();
        memory = detection.memory;
    }
    const double cpuPerSampleMs = (cpuSeconds() - cpuBefore) * 1000.0 / kTimedRecords;
    const double wallPerSampleMs = milliseconds(Stopwatch::now() - wallBefore) / kTimedRecords;

    // The rest in batches, so that the year is there in seconds rather than minutes.
    constexpr std::size_t kBatch = 10'000;
    for (std::size_t first = kTimedRecords; first < samples.size(); first += kBatch) {
        const std::size_t last = std::min(first + kBatch, samples.size());
        const std::vector<LineSample> batch(samples.begin() + static_cast<std::ptrdiff_t>(first),
                                            samples.begin() + static_cast<std::ptrdiff_t>(last));
        std::vector<LineEvent> batchEvents;
        for (const auto& sample : batch) {
            auto detection = detectEvents(memory, sample);
            batchEvents.insert(batchEvents.end(), detection.events.begin(), detection.events.end());
            memory = detection.memory;
        }
        events += batchEvents.size();
        if (!store->recordMany(batch, batchEvents)) {
            std::fprintf(stderr, "recordMany: %s\n", store->lastError().c_str());
            return 1;
        }
    }
    store.reset();  // the last connection moves the log into the file and removes it
    const long long bytes = fileSize(path);

    std::printf("samples: %d (one a minute for 365 days), events detected: %zu\n", kSamples, events);
    std::printf("record one sample (detection + its own transaction): CPU %.3f ms, wall %.3f ms (goal: CPU < 1 ms)\n",
                cpuPerSampleMs, wallPerSampleMs);
    std::printf("file: %.1f MB, %.1f bytes/sample\n", static_cast<double>(bytes) / 1e6,
                static_cast<double>(bytes) / kSamples);

    store = SqliteHistoryStore::open(path, &error);
    const std::int64_t yearEnd = kYearStart + std::int64_t{kSamples} * 60;
    const TimeRange year{kYearStart, yearEnd};
    const TimeRange month{yearEnd - 30 * 86400, yearEnd};
    const TimeRange week{yearEnd - 7 * 86400, yearEnd};
    timeQuery("month reduced to 1600 buckets", [&] { return store->buckets(month, kBuckets)->size(); });
    timeQuery("year reduced to 1600 buckets", [&] { return store->buckets(year, kBuckets)->size(); });
    timeQuery("month of raw samples (CSV)", [&] { return store->samples(month)->size(); });
    timeQuery("events of the year", [&] { return store->events(year)->size(); });
    timeQuery("daily ranges of the last 7 days", [&] { return store->dailyRanges(week, 10800)->size(); });
    store.reset();

    const std::string bucketSql = std::string("SELECT (time - ?1) * ?3 / (?2 - ?1) AS b, COUNT(*), ") + kRangeSql +
                                  " FROM sample WHERE time >= ?1 AND time < ?2 GROUP BY b";
    const std::string columns =
        "answer INTEGER NOT NULL, rate_down INTEGER, rate_up INTEGER, margin_down INTEGER, margin_up INTEGER, "
        "attenuation_down INTEGER, attenuation_up INTEGER, uptime INTEGER, ";
    const std::string insertSql =
        "INSERT INTO sample (time, answer, rate_down, rate_up, margin_down, margin_up, attenuation_down, "
        "attenuation_up, uptime, modulation) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ";
    const std::string rowidSchema =
        "CREATE TABLE modulation (id INTEGER PRIMARY KEY, name TEXT UNIQUE);"
        "CREATE TABLE sample (time INTEGER PRIMARY KEY, " +
        columns + "modulation INTEGER)";
    const std::string withoutRowidSchema =
        "CREATE TABLE sample (time INTEGER PRIMARY KEY, " + columns + "modulation INTEGER) WITHOUT ROWID";
    const std::string textSchema = "CREATE TABLE sample (time INTEGER PRIMARY KEY, " + columns + "modulation TEXT)";
    const std::string indexSchema = "CREATE TABLE sample (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, " + columns +
                                    "modulation TEXT); CREATE INDEX sample_by_time ON sample(time)";
    const std::string idInsert = insertSql + "(SELECT 1 WHERE ?10 IS NOT NULL))";
    const std::string textInsert = insertSql + "?10)";
    const Layout layouts[] = {
        {"time-as-rowid (ours)", rowidSchema.c_str(), idInsert.c_str(), bucketSql.c_str()},
        {"WITHOUT ROWID", withoutRowidSchema.c_str(), idInsert.c_str(), bucketSql.c_str()},
        {"modulation as text", textSchema.c_str(), textInsert.c_str(), bucketSql.c_str()},
        {"rowid + index on time", indexSchema.c_str(), textInsert.c_str(), bucketSql.c_str()},
    };
    for (const auto& layout : layouts) measureLayout(scratch, layout, samples);
    return 0;
}
