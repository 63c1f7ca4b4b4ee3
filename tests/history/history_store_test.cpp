// SPDX-License-Identifier: GPL-3.0-or-later
// The SQLite line history in a scratch directory: the file's checks, the schema, and every query
// against figures computed here from the same samples. Modes, links and the place of the file
// by the base directory convention are POSIX's: history_store_posix_test.cpp.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "history/graph_lines.h"
#include "adapters/sqlite/sqlite_history_store.h"
#include "temp_dir.h"

namespace qirvel {
namespace {

using std::nullopt;
using testing::TempDir;

constexpr std::int64_t kStart = 1709251200;  // 2024-03-01T00:00:00Z

std::unique_ptr<SqliteHistoryStore> openStore(const std::string& path) {
    std::string error;
    auto store = SqliteHistoryStore::open(path, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// A scalar of the file seen through SQLite directly, as another tool would see it.
std::string rawQuery(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result = "(error)";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            result = text != nullptr ? reinterpret_cast<const char*>(text) : "NULL";
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

LineSample sampleAt(std::int64_t time, std::int32_t rate, std::int32_t margin) {
    return {time, ModemAnswer::Answered, {rate, 1023, margin, 150, 315, 182, time - kStart, "ADSL2+"}};
}

TEST(HistoryStoreFile, IsInWalModeWithTheSchemaVersionAndOurMark) {
    TempDir dir;
    const std::string path = dir.file("history.sqlite");
    ASSERT_NE(openStore(path), nullptr);
    EXPECT_EQ(rawQuery(path, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(rawQuery(path, "PRAGMA user_version"), std::to_string(SqliteHistoryStore::kSchemaVersion));
    EXPECT_EQ(rawQuery(path, "PRAGMA application_id"), std::to_string(0x51495256));
}

TEST(HistoryStoreFile, KeepsWhatWasRecordedAcrossOpens) {
    TempDir dir;
    const std::string path = dir.file("history.sqlite");
    ASSERT_TRUE(openStore(path)->record(sampleAt(kStart, 8128, 124), {}));
    auto again = openStore(path);
    ASSERT_NE(again, nullptr);
    const auto samples = again->samples({kStart, kStart + 1});
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->size(), 1u);
    EXPECT_EQ(samples->front(), sampleAt(kStart, 8128, 124));
}

struct RefusedFile {
    const char* name;
    // Prepares the path in the directory; returns the path to open.
    std::function<std::string(const TempDir&)> prepare;
};

void PrintTo(const RefusedFile& c, std::ostream* out) { *out << c.name; }

void makeDatabase(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    ::chmod(path.c_str(), 0600);
}

// A history file of ours that somebody then changed with another tool.
void ourStoreWith(const std::string& path, const std::string& sql) {
    std::string error;
    ASSERT_NE(SqliteHistoryStore::open(path, &error), nullptr) << error;
    makeDatabase(path, sql);
}

class HistoryStoreRefuses : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(HistoryStoreRefuses, TheFileAndLeavesItAsItWas) {
    TempDir dir;
    const std::string path = GetParam().prepare(dir);
    const std::string before = fileBytes(path);
    std::string error;
    EXPECT_EQ(SqliteHistoryStore::open(path, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, HistoryStoreRefuses,
    ::testing::Values(RefusedFile{"not_a_database",
                                  [](const TempDir& dir) {
                                      dir.write("history.sqlite", std::string(8192, 'x'));
                                      ::chmod(dir.file("history.sqlite").c_str(), 0600);
                                      return dir.file("history.sqlite");
                                  }},
                      RefusedFile{"another_programs_database",
                                  [](const TempDir& dir) {
                                      makeDatabase(dir.file("history.sqlite"), "CREATE TABLE notes (text TEXT)");
                                      return dir.file("history.sqlite");
                                  }},
                      RefusedFile{"another_application_id",
                                  [](const TempDir& dir) {
                                      makeDatabase(dir.file("history.sqlite"), "PRAGMA application_id=1234");
                                      return dir.file("history.sqlite");
                                  }},
                      RefusedFile{"a_newer_schema",
                                  [](const TempDir& dir) {
                                      makeDatabase(dir.file("history.sqlite"),
                                                   "PRAGMA application_id=1363759702; PRAGMA user_version=99; "
                                                   "CREATE TABLE sample (time INTEGER PRIMARY KEY, future BLOB)");
                                      return dir.file("history.sqlite");
                                  }},
                      // A trigger would run with every sample, a view would be read as a table.
                      RefusedFile{"ours_with_a_trigger_of_its_own",
                                  [](const TempDir& dir) {
                                      ourStoreWith(dir.file("history.sqlite"),
                                                   "CREATE TRIGGER spy AFTER INSERT ON sample "
                                                   "BEGIN DELETE FROM sample WHERE time < new.time; END");
                                      return dir.file("history.sqlite");
                                  }},
                      RefusedFile{"ours_with_a_view_of_its_own",
                                  [](const TempDir& dir) {
                                      ourStoreWith(dir.file("history.sqlite"),
                                                   "CREATE VIEW spy AS SELECT * FROM sample");
                                      return dir.file("history.sqlite");
                                  }},
                      RefusedFile{"ours_with_a_table_changed",
                                  [](const TempDir& dir) {
                                      ourStoreWith(dir.file("history.sqlite"),
                                                   "ALTER TABLE event ADD COLUMN note TEXT");
                                      return dir.file("history.sqlite");
                                  }},
                      // Both used to be switched to write-ahead logging before they were refused.
                      RefusedFile{"our_mark_on_other_tables",
                                  [](const TempDir& dir) {
                                      makeDatabase(dir.file("history.sqlite"),
                                                   "PRAGMA application_id=1363759702; PRAGMA user_version=1; "
                                                   "CREATE TABLE notes (text TEXT)");
                                      return dir.file("history.sqlite");
                                  }},
                      RefusedFile{"another_programs_database_with_a_version", [](const TempDir& dir) {
                                      makeDatabase(dir.file("history.sqlite"),
                                                   "PRAGMA user_version=1; CREATE TABLE notes (text TEXT)");
                                      return dir.file("history.sqlite");
                                  }}));

TEST(HistoryStoreRefusesPath, ThatIsADirectoryOrEmpty) {
    TempDir dir;
    std::string error;
    EXPECT_EQ(SqliteHistoryStore::open(dir.path(), &error), nullptr);
    EXPECT_EQ(SqliteHistoryStore::open("", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

class HistoryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = openStore(dir_.file("history.sqlite"));
        ASSERT_NE(store_, nullptr);
    }
    TempDir dir_;
    std::unique_ptr<SqliteHistoryStore> store_;
};

TEST_F(HistoryStoreTest, KeepsMissingValuesMissingAndEveryAnswer) {
    const std::vector<LineSample> samples = {
        sampleAt(kStart, 8128, 124),
        {kStart + 60, ModemAnswer::Answered, {0, nullopt, -5, nullopt, 0, nullopt, 0, ""}},
        {kStart + 120, ModemAnswer::NoAnswer, {}},
        {kStart + 180, ModemAnswer::Refused, {}},
        {kStart + 240, ModemAnswer::Answered, {6144, 640, 35, 40, 315, 182, 3, "G.DMT"}},
    };
    for (const auto& sample : samples) ASSERT_TRUE(store_->record(sample, {})) << store_->lastError();
    EXPECT_EQ(store_->samples({kStart, kStart + 300}), samples);
    EXPECT_EQ(rawQuery(dir_.file("history.sqlite"), "SELECT count(*) FROM modulation"), "2");
}

TEST_F(HistoryStoreTest, ASecondSampleOfTheSameSecondReplacesTheFirst) {
    ASSERT_TRUE(store_->record(sampleAt(kStart, 8128, 124), {}));
    ASSERT_TRUE(store_->record(sampleAt(kStart, 6144, 35), {}));
    EXPECT_EQ(store_->samples({kStart, kStart + 1}), (std::vector<LineSample>{sampleAt(kStart, 6144, 35)}));
}

TEST_F(HistoryStoreTest, RangesIncludeTheirStartAndNotTheirEnd) {
    std::vector<LineEvent> events;
    for (int i = 0; i < 5; ++i) {
        const std::int64_t time = kStart + 60 * i;
        const LineEvent event{time, EventKind::Resync, 8128, 8128 - i, 1023, 1023};
        ASSERT_TRUE(store_->record(sampleAt(time, 8128 - i, 124), {event}));
        events.push_back(event);
    }
    const auto samples = store_->samples({kStart + 60, kStart + 180});
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->size(), 2u);
    EXPECT_EQ(samples->front().time, kStart + 60);
    EXPECT_EQ(store_->events({kStart + 60, kStart + 180}), (std::vector<LineEvent>{events[1], events[2]}));
    EXPECT_EQ(store_->events({kStart + 180, kStart + 180}), std::vector<LineEvent>{});
}

TEST_F(HistoryStoreTest, LatestSamplesAreTheNewestOldestFirst) {
    for (int i = 9; i >= 0; --i) ASSERT_TRUE(store_->record(sampleAt(kStart + 60 * i, 8128, 124), {}));
    const auto latest = store_->latestSamples(3);
    ASSERT_TRUE(latest);
    ASSERT_EQ(latest->size(), 3u);
    EXPECT_EQ((*latest)[0].time, kStart + 420);
    EXPECT_EQ((*latest)[2].time, kStart + 540);
    EXPECT_EQ(store_->latestSamples(0)->size(), 0u);
}

// Long ranges read the hourly summaries: they must follow every write, a replaced sample too.
TEST_F(HistoryStoreTest, HourlySummariesFollowEveryWriteAndReplacement) {
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(store_->record(sampleAt(kStart + 60 * i, 8000 + i, 124), {}));
    ASSERT_TRUE(store_->record(sampleAt(kStart + 600, 9999, 124), {}));
    const auto buckets = store_->buckets({kStart, kStart + 7200}, 2);
    ASSERT_TRUE(buckets);
    ASSERT_EQ(buckets->size(), 2u);
    EXPECT_EQ((*buckets)[0].samples, 60);
    EXPECT_EQ((*buckets)[0].line.rateDownKbps, (ValueRange{8000, 9999}));
    EXPECT_EQ((*buckets)[1].line.rateDownKbps, (ValueRange{8060, 8119}));
    EXPECT_EQ(rawQuery(dir_.file("history.sqlite"), "SELECT count(*) FROM sample_hour"), "2");
}

TEST_F(HistoryStoreTest, ASecondConnectionReadsWhatTheFirstWrote) {
    auto reader = openStore(dir_.file("history.sqlite"));
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(store_->record(sampleAt(kStart, 8128, 124), {}));
    EXPECT_EQ(reader->samples({kStart, kStart + 1})->size(), 1u);
    ASSERT_TRUE(store_->record(sampleAt(kStart + 60, 8128, 124), {}));
    EXPECT_EQ(reader->samples({kStart, kStart + 120})->size(), 2u);
}

// A time near the 64-bit limit, from a clock far off or a file from elsewhere, must overflow
// neither the stored history's extent nor the range the whole of it is drawn over.
TEST_F(HistoryStoreTest, TheWholeHistoryOfExtremeTimesStaysInRange) {
    constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max();
    ASSERT_TRUE(store_->record(sampleAt(kStart, 8128, 124), {}));
    ASSERT_TRUE(store_->record(sampleAt(kLast, 6144, 35), {})) << store_->lastError();
    const auto extent = store_->extent();
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent->from, kStart);
    EXPECT_EQ(extent->to, kLast);

    const TimeRange shown = wholeHistoryRange(extent, kStart + 60);
    EXPECT_EQ(shown.from, kStart);
    EXPECT_EQ(shown.to, kTimeLimit);
    const auto buckets = store_->buckets(shown, 1000);
    ASSERT_TRUE(buckets) << store_->lastError();
    ASSERT_EQ(buckets->size(), 1u);
    EXPECT_EQ(buckets->front().firstTime, kStart);
}

struct WholeRangeCase {
    const char* name;
    std::optional<TimeRange> extent;
    std::int64_t now;
    TimeRange expected;
};

void PrintTo(const WholeRangeCase& c, std::ostream* out) { *out << c.name; }

class WholeHistoryRange : public ::testing::TestWithParam<WholeRangeCase> {};

TEST_P(WholeHistoryRange, RunsFromTheFirstSampleToNowWithinTheLimit) {
    const TimeRange shown = wholeHistoryRange(GetParam().extent, GetParam().now);
    EXPECT_EQ(shown.from, GetParam().expected.from);
    EXPECT_EQ(shown.to, GetParam().expected.to);
}

constexpr std::int64_t kFirst = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Extents, WholeHistoryRange,
    ::testing::Values(
        WholeRangeCase{"nothing_yet", nullopt, kStart, {kStart + 1 - 3600, kStart + 1}},
        WholeRangeCase{"an_empty_store", TimeRange{0, 0}, kStart, {kStart + 1 - 3600, kStart + 1}},
        WholeRangeCase{"up_to_now", TimeRange{kStart, kStart + 600}, kStart + 3600, {kStart, kStart + 3601}},
        WholeRangeCase{"a_sample_after_now", TimeRange{kStart, kStart + 7200}, kStart + 60, {kStart, kStart + 7200}},
        WholeRangeCase{"up_to_the_largest_time", TimeRange{kStart, kLast}, kStart, {kStart, kTimeLimit}},
        WholeRangeCase{"from_the_smallest_time", TimeRange{kFirst, kStart}, kStart, {-kTimeLimit, kStart + 1}},
        WholeRangeCase{
            "everything_beyond_the_limit", TimeRange{kLast - 1, kLast}, kStart, {kTimeLimit, kTimeLimit + 1}},
        WholeRangeCase{"a_clock_beyond_the_limit", TimeRange{kStart, kStart + 60}, kLast, {kStart, kTimeLimit + 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three days of minute samples with gaps, silences and missing figures, and the buckets as
// computed here without SQL.
class HistoryBuckets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!samples_.empty()) return;
        std::mt19937 random(7);
        for (std::int64_t time = kStart; time < kStart + 3 * 86400; time += 60) {
            if (random() % 50 == 0) continue;  // the recorder was not running
            LineSample sample;
            sample.time = time;
            const auto roll = random() % 100;
            if (roll < 3) sample.answer = ModemAnswer::NoAnswer;
            else if (roll < 4) sample.answer = ModemAnswer::Refused;
            else {
                sample.line.rateDownKbps = 6000 + static_cast<std::int32_t>(random() % 2200);
                if (random() % 10 != 0) sample.line.rateUpKbps = 500 + static_cast<std::int32_t>(random() % 600);
                sample.line.marginDownTenths = static_cast<std::int32_t>(random() % 200) - 20;
                if (random() % 3 != 0) sample.line.marginUpTenths = static_cast<std::int32_t>(random() % 200);
                sample.line.attenuationDownTenths = 300 + static_cast<std::int32_t>(random() % 30);
                sample.line.uptimeSeconds = time - kStart;
                sample.line.modulation = "ADSL2+";
            }
            samples_.push_back(sample);
        }
    }
    void SetUp() override {
        store_ = openStore(dir_.file("history.sqlite"));
        ASSERT_NE(store_, nullptr);
        ASSERT_TRUE(store_->recordMany(samples_, {})) << store_->lastError();
    }

    // The figures of the samples in [from, to), computed here without SQL.
    static SampleBucket expectedBucket(std::int64_t from, std::int64_t to) {
        SampleBucket bucket;
        bucket.from = from;
        bucket.to = to;
        const auto widen = [](ValueRange& range, const std::optional<std::int32_t>& value) {
            if (!value) return;
            range.min = range.min ? std::min(*range.min, *value) : *value;
            range.max = range.max ? std::max(*range.max, *value) : *value;
        };
        for (const auto& sample : samples_) {
            if (sample.time < from || sample.time >= to) continue;
            if (bucket.samples == 0) bucket.firstTime = sample.time;
            bucket.lastTime = sample.time;
            ++bucket.samples;
            if (sample.answer == ModemAnswer::Answered) ++bucket.answered;
            widen(bucket.line.rateDownKbps, sample.line.rateDownKbps);
            widen(bucket.line.rateUpKbps, sample.line.rateUpKbps);
            widen(bucket.line.marginDownTenths, sample.line.marginDownTenths);
            widen(bucket.line.marginUpTenths, sample.line.marginUpTenths);
            widen(bucket.line.attenuationDownTenths, sample.line.attenuationDownTenths);
            widen(bucket.line.attenuationUpTenths, sample.line.attenuationUpTenths);
        }
        return bucket;
    }

    static inline std::vector<LineSample> samples_;
    TempDir dir_;
    std::unique_ptr<SqliteHistoryStore> store_;
};

struct BucketCase {
    std::int64_t from;
    std::int64_t to;
    int count;
};

class HistoryBucketsOf : public HistoryBuckets, public ::testing::WithParamInterface<BucketCase> {};

// Each bucket holds exactly the figures of the samples between its bounds; together they cover
// the range's samples, in order, without overlap, at most as many as asked for and none wider
// than a share (rounded up to whole hours where a share is an hour or more).
TEST_P(HistoryBucketsOf, HoldTheMinAndMaxOfTheirSamplesAndCoverTheRange) {
    const auto& c = GetParam();
    const auto buckets = store_->buckets({c.from, c.to}, c.count);
    ASSERT_TRUE(buckets) << store_->lastError();
    ASSERT_LE(static_cast<std::int64_t>(buckets->size()), c.count);
    const std::int64_t share = (c.to - c.from + c.count - 1) / c.count;
    const std::int64_t widest = share >= 3600 ? 2 * ((share + 3599) / 3600) * 3600 : share;
    std::int64_t covered = c.from;
    int samples = 0;
    for (const auto& bucket : *buckets) {
        SCOPED_TRACE(bucket.from);
        EXPECT_GE(bucket.from, covered);
        EXPECT_LT(bucket.from, bucket.to);
        EXPECT_LE(bucket.to - bucket.from, widest);
        if (share >= 3600 && bucket.from != c.from) {
            EXPECT_EQ(bucket.from % 3600, 0);
        }
        EXPECT_EQ(bucket, expectedBucket(bucket.from, bucket.to));
        covered = bucket.to;
        samples += bucket.samples;
    }
    EXPECT_LE(covered, c.to);
    EXPECT_EQ(samples, expectedBucket(c.from, c.to).samples);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, HistoryBucketsOf,
    ::testing::Values(BucketCase{kStart, kStart + 3 * 86400, 1600},            // all of it, in shares of minutes
                      BucketCase{kStart, kStart + 3 * 86400, 7},               // of hours, from the summaries
                      BucketCase{kStart + 1234, kStart + 3 * 86400 - 99, 50},  // hours, cut at both ends
                      BucketCase{kStart - 7 * 86400, kStart + 86400, 3},       // days, most of them empty
                      BucketCase{kStart + 3600, kStart + 7200, 200},           // an hour: more buckets than samples
                      BucketCase{kStart + 30, kStart + 100, 1000},             // more buckets than seconds
                      BucketCase{kStart - 86400, kStart + 86400, 1},           // half of it before the first sample
                      BucketCase{kStart + 86400 + 17, kStart + 2 * 86400 - 3, 333}));

TEST_F(HistoryBuckets, OfAnEmptyOrReversedRangeAreNone) {
    EXPECT_EQ(store_->buckets({kStart, kStart}, 100)->size(), 0u);
    EXPECT_EQ(store_->buckets({kStart + 100, kStart}, 100)->size(), 0u);
    EXPECT_EQ(store_->buckets({kStart, kStart + 86400}, 0)->size(), 0u);
    EXPECT_EQ(store_->buckets({kStart + 10 * 86400, kStart + 11 * 86400}, 100)->size(), 0u);
}

TEST_F(HistoryBuckets, OfAnEnormousRangeStayInRange) {
    const TimeRange everything{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    const auto buckets = store_->buckets(everything, std::numeric_limits<int>::max());
    ASSERT_TRUE(buckets) << store_->lastError();
    int samples = 0;
    for (const auto& bucket : *buckets) {
        EXPECT_LE(bucket.from, bucket.firstTime);
        EXPECT_LT(bucket.lastTime, bucket.to);
        samples += bucket.samples;
    }
    EXPECT_EQ(samples, static_cast<int>(samples_.size()));
}

// Local days at +03:00 start at 21:00 UTC: the first UTC day splits over two local days.
TEST_F(HistoryBuckets, DailyRangesFollowTheLocalMidnight) {
    for (const int offset : {0, 10800, -18000}) {
        SCOPED_TRACE(offset);
        const auto days = store_->dailyRanges({kStart, kStart + 3 * 86400}, offset);
        ASSERT_TRUE(days);
        std::map<std::int64_t, int> expectedCounts;
        for (const auto& sample : samples_) {
            const std::int64_t local = sample.time + offset;
            ++expectedCounts[local - local % 86400 - offset];
        }
        ASSERT_EQ(days->size(), expectedCounts.size());
        for (const auto& day : *days) {
            EXPECT_EQ(day.samples, expectedCounts[day.dayStart]) << day.dayStart;
            EXPECT_EQ((day.dayStart + offset) % 86400, 0);
            const auto bucket = expectedBucket(day.dayStart, day.dayStart + 86400);
            EXPECT_EQ(day.line, bucket.line);
            EXPECT_EQ(day.answered, bucket.answered);
        }
    }
}

}  // namespace
}  // namespace qirvel
