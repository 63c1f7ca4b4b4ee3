// SPDX-License-Identifier: GPL-3.0-or-later
// The history file when the recorder is killed while writing: it opens, passes SQLite's own
// check, and holds every sample whose record() had returned, each with its events or neither.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "adapters/sqlite/sqlite_history_store.h"
#include "processes.h"

namespace qirvel {
namespace {

constexpr std::int64_t kStart = 1709251200;

std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "(cannot open)";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// Every tenth sample brings an event of its own time.
[[noreturn]] void writeForever(const std::string& path, std::int64_t first, int reportFd) {
    std::string error;
    auto store = SqliteHistoryStore::open(path, &error);
    if (!store) ::_exit(3);
    for (std::int64_t time = first;; ++time) {
        LineSample sample{time, ModemAnswer::Answered, {8128, 1023, 124, 150, 315, 182, time - kStart, "ADSL2+"}};
        std::vector<LineEvent> events;
        if (time % 10 == 0) events.push_back({time, EventKind::Resync, 8128, 8128, 1023, 1023});
        if (!store->record(sample, events)) ::_exit(4);
        // Only now is the sample committed: tell the parent.
        if (::write(reportFd, &time, sizeof time) != static_cast<ssize_t>(sizeof time)) ::_exit(5);
    }
}

TEST(HistoryKill, EveryCommittedSampleSurvivesAndNoneIsHalfWritten) {
    testing::TempDir dir;
    const std::string path = dir.file("history.sqlite");
    std::set<std::int64_t> committed;
    std::int64_t next = kStart;

    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            writeForever(path, next, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // Kill after a different number of commits each round, so the kill lands at different
        // points of a transaction and of the checkpoints that move the log into the file.
        const std::size_t wanted = committed.size() + 40 + static_cast<std::size_t>(round) * 97;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::int64_t time = 0;
        while (committed.size() < wanted && std::chrono::steady_clock::now() < deadline &&
               ::read(pipeFds[0], &time, sizeof time) == static_cast<ssize_t>(sizeof time))
            committed.insert(time);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);
        // What it reported before it died.
        while (::read(pipeFds[0], &time, sizeof time) == static_cast<ssize_t>(sizeof time)) committed.insert(time);
        ::close(pipeFds[0]);
        ASSERT_GE(committed.size(), wanted);

        ASSERT_EQ(integrityCheck(path), "ok");
        std::string error;
        auto store = SqliteHistoryStore::open(path, &error);
        ASSERT_NE(store, nullptr) << error;
        const auto samples = store->samples({kStart, kStart + 1'000'000});
        const auto events = store->events({kStart, kStart + 1'000'000});
        ASSERT_TRUE(samples && events) << store->lastError();
        std::set<std::int64_t> stored;
        for (const auto& sample : *samples) stored.insert(sample.time);
        for (const auto kept : committed) ASSERT_TRUE(stored.count(kept)) << "lost committed sample " << kept;
        // The sample being written at the kill is there with its event or not at all.
        std::set<std::int64_t> eventTimes;
        for (const auto& event : *events) eventTimes.insert(event.time);
        for (const auto kept : stored) EXPECT_EQ(eventTimes.count(kept), kept % 10 == 0 ? 1u : 0u) << kept;
        for (const auto at : eventTimes) EXPECT_TRUE(stored.count(at)) << "an event without its sample " << at;
        next = *stored.rbegin() + 1;
    }
}

}  // namespace
}  // namespace qirvel
