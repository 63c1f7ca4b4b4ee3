// SPDX-License-Identifier: GPL-3.0-or-later
// The SQLite line history: schema and migrations, the file's safety checks, the queries.
#include "adapters/sqlite/sqlite_history_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <set>

#include "history/history_text.h"
#include "adapters/sqlite/store_file.h"
#include "platform/trusted_files.h"

namespace qirvel {

namespace {

// "QIRV": marks the file as ours, so a database of another program at this path is left alone.
constexpr int kApplicationId = 0x51495256;

// One row a sample, kept small: the time is the row id (no second index), figures are whole
// numbers (kbit/s, tenths of a dB, seconds), the modulation a number in a table of its own, and
// missing values NULL, which take no space. A 0 or 1 in "answer" takes no space either.
constexpr const char* kSchemaVersion1 = R"sql(
CREATE TABLE modulation (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE
);
CREATE TABLE sample (
    time INTEGER PRIMARY KEY,          -- seconds since the Unix epoch
    answer INTEGER NOT NULL,           -- 0 answered, 1 no answer, 2 admin password refused
    rate_down INTEGER,                 -- kbit/s
    rate_up INTEGER,
    margin_down INTEGER,               -- signal/noise margin, tenths of a dB
    margin_up INTEGER,
    attenuation_down INTEGER,          -- tenths of a dB
    attenuation_up INTEGER,
    uptime INTEGER,                    -- seconds
    modulation INTEGER REFERENCES modulation(id)
);
CREATE TABLE event (
    id INTEGER PRIMARY KEY,
    time INTEGER NOT NULL,
    kind INTEGER NOT NULL,             -- 1 resync, 2/3 margin low/back, 4/5 modem silent/back,
                                       -- 6/7 admin password refused/accepted
    down_before INTEGER,               -- resync: kbit/s; margin events: tenths of a dB
    down_after INTEGER,
    up_before INTEGER,
    up_after INTEGER
);
CREATE INDEX event_by_time ON event(time);
-- Each hour's figures, rebuilt from its samples whenever one is written, so that a graph of
-- months or a year reads thousands of hours instead of hundreds of thousands of samples.
CREATE TABLE sample_hour (
    hour INTEGER PRIMARY KEY,          -- time / 3600, rounded down
    samples INTEGER NOT NULL,
    answered INTEGER NOT NULL,
    first_time INTEGER NOT NULL,
    last_time INTEGER NOT NULL,
    rate_down_min INTEGER, rate_down_max INTEGER,
    rate_up_min INTEGER, rate_up_max INTEGER,
    margin_down_min INTEGER, margin_down_max INTEGER,
    margin_up_min INTEGER, margin_up_max INTEGER,
    attenuation_down_min INTEGER, attenuation_down_max INTEGER,
    attenuation_up_min INTEGER, attenuation_up_max INTEGER
);
)sql";

struct Migration {
    int version;
    const char* sql;
};

// Each step brings the schema from the version before it to its own; never edit a step that
// was released, add one.
constexpr Migration kMigrations[] = {{1, kSchemaVersion1}};

constexpr int kBusyTimeoutMs = 5000;
// Bucket counts beyond this are clamped, as ranges are to kTimeLimit, so the bucket arithmetic
// stays in 64 bits.
constexpr int kMaxBuckets = 1 << 20;

constexpr std::int64_t kHour = 3600;

constexpr const char* kSampleColumns =
    "s.time, s.answer, s.rate_down, s.rate_up, s.margin_down, s.margin_up, s.attenuation_down, "
    "s.attenuation_up, s.uptime, m.name FROM sample s LEFT JOIN modulation m ON m.id = s.modulation";

// min and max of each figure, in the order of LineRanges.
constexpr const char* kRangeColumns =
    "MIN(rate_down), MAX(rate_down), MIN(rate_up), MAX(rate_up), MIN(margin_down), MAX(margin_down), "
    "MIN(margin_up), MAX(margin_up), MIN(attenuation_down), MAX(attenuation_down), MIN(attenuation_up), "
    "MAX(attenuation_up)";

std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool checkDirectory(const std::string& path, std::string* error) {
    const FileDirectory directory = checkDirectoryOf(path, DirectoryUse::WithSideFiles);
    if (directory.check == FileDirectory::Check::Uncreatable)
        *error = systemError("cannot create the directory", directory.path);
    else if (directory.check == FileDirectory::Check::OpenToOthers)
        *error = "the directory " + directory.path + " is open to other users";
    return directory.check == FileDirectory::Check::Safe;
}

std::optional<std::int32_t> optionalInt32(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
    const auto value = sqlite3_column_int64(statement, column);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int64_t> optionalInt64(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(statement, column);
}

ValueRange rangeAt(sqlite3_stmt* statement, int column) {
    return {optionalInt32(statement, column), optionalInt32(statement, column + 1)};
}

LineRanges rangesFrom(sqlite3_stmt* statement, int firstColumn) {
    return {rangeAt(statement, firstColumn),     rangeAt(statement, firstColumn + 2),
            rangeAt(statement, firstColumn + 4), rangeAt(statement, firstColumn + 6),
            rangeAt(statement, firstColumn + 8), rangeAt(statement, firstColumn + 10)};
}

std::optional<EventKind> eventKind(std::int64_t stored) {
    if (stored < 1 || stored > 7) return std::nullopt;
    return static_cast<EventKind>(stored);
}

// One entry of sqlite_schema.
struct SchemaObject {
    std::string type;
    std::string name;
    std::string table;
    std::string sql;  // empty for the indexes SQLite makes itself

    bool operator==(const SchemaObject&) const = default;
};

std::optional<std::vector<SchemaObject>> schemaOf(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name", -1,
                           &statement, nullptr) != SQLITE_OK)
        return std::nullopt;
    const auto text = [&](int column) {
        const auto* value = sqlite3_column_text(statement, column);
        return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    std::vector<SchemaObject> objects;
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) objects.push_back({text(0), text(1), text(2), text(3)});
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE) return std::nullopt;
    return objects;
}

// What the migrations up to a version make, built in memory.
std::optional<std::vector<SchemaObject>> schemaOfVersion(int version) {
    sqlite3* db = nullptr;
    std::optional<std::vector<SchemaObject>> schema;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        bool made = true;
        for (const Migration& step : kMigrations)
            if (made && step.version <= version)
                made = sqlite3_exec(db, step.sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        if (made) schema = schemaOf(db);
    }
    sqlite3_close(db);
    return schema;
}

// Empty when both hold the same objects; else the first that is not as the program makes it.
std::string schemaDifference(const std::vector<SchemaObject>& found, const std::vector<SchemaObject>& expected) {
    const auto holds = [](const std::vector<SchemaObject>& objects, const SchemaObject& object) {
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    };
    for (const SchemaObject& object : found) {
        if (holds(expected, object)) continue;
        const bool known = std::any_of(expected.begin(), expected.end(), [&](const SchemaObject& ours) {
            return ours.type == object.type && ours.name == object.name;
        });
        return object.type + " " + object.name + (known ? " is changed" : " is not the program's");
    }
    for (const SchemaObject& object : expected)
        if (!holds(found, object)) return object.type + " " + object.name + " is missing";
    return {};
}

std::int64_t clampTime(std::int64_t time) { return std::clamp(time, -kTimeLimit, kTimeLimit); }

std::int64_t ceilDivide(std::int64_t a, std::int64_t b) { return -floorDivide(-a, b); }

}  // namespace

class SqliteHistoryStore::Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK)
            statement_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }

    // Every binding of a run goes through here; the statement is reset first.
    Statement& start() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        ok_ = true;
        return *this;
    }
    Statement& bind(int index, std::int64_t value) {
        if (ok_) ok_ = sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
        return *this;
    }
    template <typename T>
    Statement& bind(int index, const std::optional<T>& value) {
        if (!value) {
            if (ok_) ok_ = sqlite3_bind_null(statement_, index) == SQLITE_OK;
            return *this;
        }
        return bind(index, static_cast<std::int64_t>(*value));
    }
    Statement& bind(int index, const std::string& text) {
        if (ok_)
            ok_ = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
                  SQLITE_OK;
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE, or an error code.
    int step() {
        if (!ok_) {
            ok_ = true;
            return SQLITE_MISUSE;
        }
        return sqlite3_step(statement_);
    }
    // Runs a statement that returns no rows to its end.
    bool run() {
        const int result = step();
        sqlite3_reset(statement_);
        return result == SQLITE_DONE;
    }

private:
    sqlite3_stmt* statement_ = nullptr;
    bool ok_ = true;
};

std::unique_ptr<SqliteHistoryStore> SqliteHistoryStore::open(const std::string& path, std::string* error) {
    std::string ignored;
    if (error == nullptr) error = &ignored;
    if (path.empty()) {
        *error = kNoHistoryHome;
        return nullptr;
    }
    if (!checkDirectory(path, error) || !checkStoreFile(path, error)) return nullptr;

    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    std::unique_ptr<SqliteHistoryStore> store(new SqliteHistoryStore(db));
    if (opened != SQLITE_OK) {
        *error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The file may come from anywhere the user copied it from: no schema tricks, and neither
    // triggers nor views, which the program never makes, even if one slipped past the check.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);

    const auto fail = [&](const std::string& why) {
        *error = path + ": " + why;
        return nullptr;
    };
    const auto pragmaInt = [&](const char* sql) -> std::optional<std::int64_t> {
        Statement statement(db, sql);
        if (!statement.prepared() || statement.step() != SQLITE_ROW) return std::nullopt;
        return sqlite3_column_int64(statement.get(), 0);
    };

    // Read before anything is written, so a file that is not ours stays untouched.
    const auto version = pragmaInt("PRAGMA user_version");
    const auto application = pragmaInt("PRAGMA application_id");
    if (!version || !application) return fail(sqlite3_errmsg(db));
    if (*application != 0 && *application != kApplicationId) return fail("a database of another application");
    if (*version > kSchemaVersion)
        return fail("written by a newer version of the program (schema " + std::to_string(*version) + ")");
    // A trigger, view or index of its own would run, or be read, with every sample: the file
    // holds what the program's migrations make up to its version, and nothing else.
    const auto found = schemaOf(db);
    if (!found) return fail(sqlite3_errmsg(db));
    if (*application == 0 && (*version != 0 || !found->empty())) return fail("a database of another application");
    const auto expected = schemaOfVersion(static_cast<int>(*version));
    if (!expected) return fail("cannot build the program's own tables to compare");
    if (const std::string difference = schemaDifference(*found, *expected); !difference.empty())
        return fail("not the program's tables: " + difference);

    {
        // WAL: a sample's commit is one append, and the window reads while the monitor writes.
        // NORMAL: a commit survives the process being killed; only a power cut may lose the last
        // few, never the file.
        Statement journal(db, "PRAGMA journal_mode=WAL");
        if (!journal.prepared() || journal.step() != SQLITE_ROW) return fail(sqlite3_errmsg(db));
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
        if (mode == nullptr || std::strcmp(mode, "wal") != 0) return fail("cannot use write-ahead logging");
    }
    if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db));

    if (*version < kSchemaVersion) {
        // Another process may be migrating the same file: decide inside the write transaction.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(sqlite3_errmsg(db));
        const auto current = pragmaInt("PRAGMA user_version");
        bool migrated = current.has_value();
        for (const Migration& step : kMigrations) {
            if (!migrated || step.version <= *current) continue;
            const std::string setVersion = "PRAGMA user_version=" + std::to_string(step.version);
            migrated = sqlite3_exec(db, step.sql, nullptr, nullptr, nullptr) == SQLITE_OK &&
                       sqlite3_exec(db, setVersion.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        const std::string setApplication = "PRAGMA application_id=" + std::to_string(kApplicationId);
        migrated = migrated && sqlite3_exec(db, setApplication.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                   sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!migrated) {
            const std::string why = sqlite3_errmsg(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail("cannot create or update the tables: " + why);
        }
    }
    if (!store->prepareStatements()) return fail(sqlite3_errmsg(db));
    return store;
}

SqliteHistoryStore::SqliteHistoryStore(sqlite3* db) : db_(db) {}

SqliteHistoryStore::~SqliteHistoryStore() {
    // Statements first: a connection with live statements does not close.
    insertSample_.reset();
    insertEvent_.reset();
    addModulation_.reset();
    findModulation_.reset();
    samplesInRange_.reset();
    latestSamples_.reset();
    eventsInRange_.reset();
    extent_.reset();
    buckets_.reset();
    hourBuckets_.reset();
    refreshHour_.reset();
    daily_.reset();
    sqlite3_close(db_);
}

bool SqliteHistoryStore::prepareStatements() {
    const std::string sampleColumns = kSampleColumns;
    const std::string rangeColumns = kRangeColumns;
    const auto make = [&](const std::string& sql) {
        auto statement = std::make_unique<Statement>(db_, sql);
        return statement->prepared() ? std::move(statement) : nullptr;
    };
    insertSample_ = make(
        "INSERT OR REPLACE INTO sample (time, answer, rate_down, rate_up, margin_down, margin_up, attenuation_down, "
        "attenuation_up, uptime, modulation) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    insertEvent_ = make(
        "INSERT INTO event (time, kind, down_before, down_after, up_before, up_after) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    addModulation_ = make("INSERT OR IGNORE INTO modulation (name) VALUES (?1)");
    findModulation_ = make("SELECT id FROM modulation WHERE name = ?1");
    samplesInRange_ = make("SELECT " + sampleColumns + " WHERE s.time >= ?1 AND s.time < ?2 ORDER BY s.time");
    latestSamples_ = make("SELECT " + sampleColumns + " ORDER BY s.time DESC LIMIT ?1");
    eventsInRange_ = make(
        "SELECT time, kind, down_before, down_after, up_before, up_after FROM event "
        "WHERE time >= ?1 AND time < ?2 ORDER BY time, id");
    // The time is the row id: both ends come from the tree without a scan.
    extent_ = make("SELECT MIN(time), MAX(time) FROM sample");
    // The bucket of a sample is its offset in the range scaled to the bucket count; integer
    // division, so each bucket is a share [ceil(b*span/n), ceil((b+1)*span/n)) of the range.
    buckets_ = make(
        "SELECT (time - ?1) * ?3 / (?2 - ?1) AS bucket, MIN(time), MAX(time), COUNT(*), "
        "SUM(answer = 0), " +
        rangeColumns + " FROM sample WHERE time >= ?1 AND time < ?2 GROUP BY bucket ORDER BY bucket");
    refreshHour_ =
        make("INSERT OR REPLACE INTO sample_hour SELECT ?1, COUNT(*), SUM(answer = 0), MIN(time), MAX(time), " +
             rangeColumns + " FROM sample WHERE time >= ?1 * 3600 AND time < ?1 * 3600 + 3600");
    // Buckets of whole hours, W = ?3 seconds from the aligned origin ?4: the whole hours of the
    // range [?5, ?6) from their summaries, the parts of an hour at its ends from the samples.
    const std::string rawPart =
        "SELECT (time - ?4) / ?3 AS bucket, time AS first_time, time AS last_time, "
        "1 AS samples, answer = 0 AS answered, rate_down, rate_down, rate_up, rate_up, "
        "margin_down, margin_down, margin_up, margin_up, attenuation_down, attenuation_down, "
        "attenuation_up, attenuation_up FROM sample WHERE ";
    hourBuckets_ = make(
        "SELECT bucket, MIN(first_time), MAX(last_time), SUM(samples), SUM(answered), MIN(rate_down_min), "
        "MAX(rate_down_max), MIN(rate_up_min), MAX(rate_up_max), MIN(margin_down_min), MAX(margin_down_max), "
        "MIN(margin_up_min), MAX(margin_up_max), MIN(attenuation_down_min), MAX(attenuation_down_max), "
        "MIN(attenuation_up_min), MAX(attenuation_up_max) FROM ("
        "SELECT (hour * 3600 - ?4) / ?3 AS bucket, first_time, last_time, samples, answered, rate_down_min, "
        "rate_down_max, rate_up_min, rate_up_max, margin_down_min, margin_down_max, margin_up_min, margin_up_max, "
        "attenuation_down_min, attenuation_down_max, attenuation_up_min, attenuation_up_max FROM sample_hour "
        "WHERE hour >= ?5 / 3600 AND hour < ?6 / 3600 "
        "UNION ALL " +
        rawPart +
        "time >= ?1 AND time < ?5 "
        "UNION ALL " +
        rawPart +
        "time >= ?6 AND time < ?2"
        ") GROUP BY bucket ORDER BY bucket");
    // Local days: the offset moves midnight; the floor keeps days before 1970 whole too.
    daily_ = make(
        "SELECT ((time + ?3) - (((time + ?3) % 86400) + 86400) % 86400) / 86400 AS day, COUNT(*), "
        "SUM(answer = 0), " +
        rangeColumns + " FROM sample WHERE time >= ?1 AND time < ?2 GROUP BY day ORDER BY day");
    return insertSample_ && insertEvent_ && addModulation_ && findModulation_ && samplesInRange_ && latestSamples_ &&
           eventsInRange_ && extent_ && buckets_ && hourBuckets_ && refreshHour_ && daily_;
}

bool SqliteHistoryStore::fail() {
    lastError_ = sqlite3_errmsg(db_);
    return false;
}

std::optional<std::int64_t> SqliteHistoryStore::modulationId(const std::string& name) {
    if (const auto known = modulationIds_.find(name); known != modulationIds_.end()) return known->second;
    if (!addModulation_->start().bind(1, name).run()) return std::nullopt;
    Statement& find = findModulation_->start().bind(1, name);
    if (find.step() != SQLITE_ROW) return std::nullopt;
    const std::int64_t id = sqlite3_column_int64(find.get(), 0);
    sqlite3_reset(find.get());
    modulationIds_.emplace(name, id);
    return id;
}

bool SqliteHistoryStore::insertSample(const LineSample& sample) {
    std::optional<std::int64_t> modulation;
    if (!sample.line.modulation.empty()) {
        modulation = modulationId(sample.line.modulation);
        if (!modulation) return false;
    }
    const LineValues& line = sample.line;
    return insertSample_->start()
        .bind(1, sample.time)
        .bind(2, static_cast<std::int64_t>(sample.answer))
        .bind(3, line.rateDownKbps)
        .bind(4, line.rateUpKbps)
        .bind(5, line.marginDownTenths)
        .bind(6, line.marginUpTenths)
        .bind(7, line.attenuationDownTenths)
        .bind(8, line.attenuationUpTenths)
        .bind(9, line.uptimeSeconds)
        .bind(10, modulation)
        .run();
}

bool SqliteHistoryStore::insertEvent(const LineEvent& event) {
    return insertEvent_->start()
        .bind(1, event.time)
        .bind(2, static_cast<std::int64_t>(event.kind))
        .bind(3, event.downBefore)
        .bind(4, event.downAfter)
        .bind(5, event.upBefore)
        .bind(6, event.upAfter)
        .run();
}

bool SqliteHistoryStore::write(const std::vector<LineSample>& samples, const std::vector<LineEvent>& events) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    bool written = true;
    std::set<std::int64_t> hours;
    for (const auto& sample : samples) {
        written = written && insertSample(sample);
        hours.insert(floorDivide(sample.time, kHour));
    }
    for (const auto hour : hours) written = written && refreshHour_->start().bind(1, hour).run();
    for (const auto& event : events) written = written && insertEvent(event);
    if (written && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    fail();
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // A modulation added in the lost transaction is gone with it.
    modulationIds_.clear();
    return false;
}

bool SqliteHistoryStore::record(const LineSample& sample, const std::vector<LineEvent>& events) {
    return write({sample}, events);
}

bool SqliteHistoryStore::recordMany(const std::vector<LineSample>& samples, const std::vector<LineEvent>& events) {
    return write(samples, events);
}

std::optional<std::vector<LineSample>> SqliteHistoryStore::readSamples(Statement& statement) {
    std::vector<LineSample> samples;
    int result;
    while ((result = statement.step()) == SQLITE_ROW) {
        sqlite3_stmt* row = statement.get();
        LineSample sample;
        sample.time = sqlite3_column_int64(row, 0);
        const auto answer = sqlite3_column_int64(row, 1);
        sample.answer = answer == 1   ? ModemAnswer::NoAnswer
                        : answer == 2 ? ModemAnswer::Refused
                                      : ModemAnswer::Answered;
        sample.line.rateDownKbps = optionalInt32(row, 2);
        sample.line.rateUpKbps = optionalInt32(row, 3);
        sample.line.marginDownTenths = optionalInt32(row, 4);
        sample.line.marginUpTenths = optionalInt32(row, 5);
        sample.line.attenuationDownTenths = optionalInt32(row, 6);
        sample.line.attenuationUpTenths = optionalInt32(row, 7);
        sample.line.uptimeSeconds = optionalInt64(row, 8);
        if (const auto* name = sqlite3_column_text(row, 9))
            sample.line.modulation = reinterpret_cast<const char*>(name);
        samples.push_back(std::move(sample));
    }
    sqlite3_reset(statement.get());
    if (result != SQLITE_DONE) {
        fail();
        return std::nullopt;
    }
    return samples;
}

std::optional<std::vector<LineSample>> SqliteHistoryStore::samples(TimeRange range) {
    return readSamples(samplesInRange_->start().bind(1, range.from).bind(2, range.to));
}

std::optional<std::vector<LineSample>> SqliteHistoryStore::latestSamples(int count) {
    auto samples = readSamples(latestSamples_->start().bind(1, std::max(count, 0)));
    if (samples) std::reverse(samples->begin(), samples->end());
    return samples;
}

std::optional<TimeRange> SqliteHistoryStore::extent() {
    Statement& statement = extent_->start();
    if (statement.step() != SQLITE_ROW) {
        fail();
        return std::nullopt;
    }
    sqlite3_stmt* row = statement.get();
    TimeRange extent;
    if (sqlite3_column_type(row, 0) != SQLITE_NULL) {
        const std::int64_t last = sqlite3_column_int64(row, 1);
        extent = {sqlite3_column_int64(row, 0), last < std::numeric_limits<std::int64_t>::max() ? last + 1 : last};
    }
    // Reset at once: a statement left on its row would hold its read snapshot open.
    sqlite3_reset(row);
    return extent;
}

std::optional<std::vector<LineEvent>> SqliteHistoryStore::events(TimeRange range) {
    Statement& statement = eventsInRange_->start().bind(1, range.from).bind(2, range.to);
    std::vector<LineEvent> events;
    int result;
    while ((result = statement.step()) == SQLITE_ROW) {
        sqlite3_stmt* row = statement.get();
        // A kind this version does not know (written by a newer one) is not shown.
        const auto kind = eventKind(sqlite3_column_int64(row, 1));
        if (!kind) continue;
        events.push_back(LineEvent{sqlite3_column_int64(row, 0), *kind, optionalInt32(row, 2), optionalInt32(row, 3),
                                   optionalInt32(row, 4), optionalInt32(row, 5)});
    }
    sqlite3_reset(statement.get());
    if (result != SQLITE_DONE) {
        fail();
        return std::nullopt;
    }
    return events;
}

std::optional<std::vector<SampleBucket>> SqliteHistoryStore::buckets(TimeRange range, int maxBuckets) {
    const std::int64_t from = clampTime(range.from);
    const std::int64_t to = clampTime(range.to);
    std::vector<SampleBucket> buckets;
    if (to <= from || maxBuckets < 1) return buckets;
    const std::int64_t span = to - from;
    const std::int64_t count = std::min<std::int64_t>({maxBuckets, kMaxBuckets, span});

    // Buckets of an hour or more are made of whole hours, aligned to the hour: their figures come
    // from the hourly summaries, exactly, and a year is read as 8760 rows. Narrower ones are
    // equal shares of the range, read from the samples.
    const bool wholeHours = span / count >= kHour;
    std::int64_t width = 0;
    std::int64_t origin = from;
    if (wholeHours) {
        const auto bucketCount = [&](std::int64_t w) { return floorDivide(to - 1, w) - floorDivide(from, w) + 1; };
        width = ceilDivide(span, count * kHour) * kHour;
        while (bucketCount(width) > count) width += kHour;
        origin = floorDivide(from, width) * width;
    }
    const auto bucketStart = [&](std::int64_t b) {
        return wholeHours ? std::max(from, origin + b * width) : from + (b * span + count - 1) / count;
    };
    const auto bucketEnd = [&](std::int64_t b) {
        return wholeHours ? std::min(to, origin + (b + 1) * width) : bucketStart(b + 1);
    };
    Statement& statement = wholeHours ? hourBuckets_->start()
                                            .bind(1, from)
                                            .bind(2, to)
                                            .bind(3, width)
                                            .bind(4, origin)
                                            .bind(5, ceilDivide(from, kHour) * kHour)
                                            .bind(6, floorDivide(to, kHour) * kHour)
                                      : buckets_->start().bind(1, from).bind(2, to).bind(3, count);
    int result;
    while ((result = statement.step()) == SQLITE_ROW) {
        sqlite3_stmt* row = statement.get();
        const std::int64_t b = sqlite3_column_int64(row, 0);
        SampleBucket bucket;
        bucket.from = bucketStart(b);
        bucket.to = bucketEnd(b);
        bucket.firstTime = sqlite3_column_int64(row, 1);
        bucket.lastTime = sqlite3_column_int64(row, 2);
        bucket.samples = sqlite3_column_int(row, 3);
        bucket.answered = sqlite3_column_int(row, 4);
        bucket.line = rangesFrom(row, 5);
        buckets.push_back(bucket);
    }
    sqlite3_reset(statement.get());
    if (result != SQLITE_DONE) {
        fail();
        return std::nullopt;
    }
    return buckets;
}

std::optional<std::vector<DailyRanges>> SqliteHistoryStore::dailyRanges(TimeRange range, int utcOffsetSeconds) {
    Statement& statement = daily_->start()
                               .bind(1, clampTime(range.from))
                               .bind(2, clampTime(range.to))
                               .bind(3, static_cast<std::int64_t>(utcOffsetSeconds));
    std::vector<DailyRanges> days;
    int result;
    while ((result = statement.step()) == SQLITE_ROW) {
        sqlite3_stmt* row = statement.get();
        DailyRanges day;
        day.dayStart = sqlite3_column_int64(row, 0) * 86400 - utcOffsetSeconds;
        day.samples = sqlite3_column_int(row, 1);
        day.answered = sqlite3_column_int(row, 2);
        day.line = rangesFrom(row, 3);
        days.push_back(day);
    }
    sqlite3_reset(statement.get());
    if (result != SQLITE_DONE) {
        fail();
        return std::nullopt;
    }
    return days;
}

}  // namespace qirvel
