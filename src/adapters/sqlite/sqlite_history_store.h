// SPDX-License-Identifier: GPL-3.0-or-later
// The line history in an SQLite file: the adapter behind HistoryStore.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "history/history_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qirvel {

// One connection, used from one thread. Several processes may hold the same file (the window
// and the headless monitor): the file is in WAL mode, readers never wait for the writer, and a
// writer waits up to a few seconds for another.
class SqliteHistoryStore final : public HistoryStore {
public:
    static constexpr int kSchemaVersion = 1;

    // Opens the file, creating it when missing (mode 0600, missing directories 0700), and brings
    // its schema up to date. nullptr and the reason in *error when the file cannot be used: not
    // a regular file of this user, writable by others, in a directory others can write to, not
    // a database, of another application, or written by a newer version of the program. Such a
    // file is left as it was.
    static std::unique_ptr<SqliteHistoryStore> open(const std::string& path, std::string* error);

    ~SqliteHistoryStore() override;
    SqliteHistoryStore(const SqliteHistoryStore&) = delete;
    SqliteHistoryStore& operator=(const SqliteHistoryStore&) = delete;

    bool record(const LineSample& sample, const std::vector<LineEvent>& events) override;
    bool recordMany(const std::vector<LineSample>& samples, const std::vector<LineEvent>& events) override;
    std::optional<std::vector<SampleBucket>> buckets(TimeRange range, int maxBuckets) override;
    std::optional<std::vector<LineSample>> samples(TimeRange range) override;
    std::optional<std::vector<LineSample>> latestSamples(int count) override;
    std::optional<std::vector<LineEvent>> events(TimeRange range) override;
    std::optional<TimeRange> extent() override;
    std::optional<std::vector<DailyRanges>> dailyRanges(TimeRange range, int utcOffsetSeconds) override;
    std::string lastError() const override { return lastError_; }

private:
    class Statement;

    explicit SqliteHistoryStore(sqlite3* db);
    bool prepareStatements();
    bool write(const std::vector<LineSample>& samples, const std::vector<LineEvent>& events);
    bool insertSample(const LineSample& sample);
    bool insertEvent(const LineEvent& event);
    std::optional<std::int64_t> modulationId(const std::string& name);
    std::optional<std::vector<LineSample>> readSamples(Statement& statement);
    bool fail();

    sqlite3* db_;
    std::unique_ptr<Statement> insertSample_;
    std::unique_ptr<Statement> insertEvent_;
    std::unique_ptr<Statement> addModulation_;
    std::unique_ptr<Statement> findModulation_;
    std::unique_ptr<Statement> samplesInRange_;
    std::unique_ptr<Statement> latestSamples_;
    std::unique_ptr<Statement> eventsInRange_;
    std::unique_ptr<Statement> extent_;
    std::unique_ptr<Statement> buckets_;
    std::unique_ptr<Statement> hourBuckets_;
    std::unique_ptr<Statement> refreshHour_;
    std::unique_ptr<Statement> daily_;
    std::map<std::string, std::int64_t> modulationIds_;
    std::string lastError_;
};

}  // namespace qirvel
