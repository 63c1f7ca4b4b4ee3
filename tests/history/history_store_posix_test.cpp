// SPDX-License-Identifier: GPL-3.0-or-later
// The SQLite line history's file on POSIX: its modes whatever the umask, the files and
// directories it refuses by owner, mode or link, and its place by the base directory convention.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "adapters/sqlite/sqlite_history_store.h"
#include "processes.h"
#include "scoped_env.h"

namespace qirvel {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

constexpr std::int64_t kStart = 1709251200;  // 2024-03-01T00:00:00Z

unsigned modeOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0xFFFF;
    return info.st_mode & 07777;
}

std::unique_ptr<SqliteHistoryStore> openStore(const std::string& path) {
    std::string error;
    auto store = SqliteHistoryStore::open(path, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

LineSample sampleAt(std::int64_t time, std::int32_t rate, std::int32_t margin) {
    return {time, ModemAnswer::Answered, {rate, 1023, margin, 150, 315, 182, time - kStart, "ADSL2+"}};
}

// Restores the umask at the end of a test that changed it.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

TEST(HistoryStoreFile, IsCreatedOwnerOnlyInOwnerOnlyDirectoriesWhateverTheUmask) {
    TempDir dir;
    ScopedUmask open(0);
    const std::string path = dir.file("data/qirvel/history.sqlite");
    auto store = openStore(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->record(sampleAt(kStart, 8128, 124), {}));
    EXPECT_EQ(modeOf(dir.file("data")), 0700u);
    EXPECT_EQ(modeOf(dir.file("data/qirvel")), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);
    // SQLite gives its side files the mode of the database.
    EXPECT_EQ(modeOf(path + "-wal"), 0600u);
    EXPECT_EQ(modeOf(path + "-shm"), 0600u);
}

TEST(HistoryStoreFile, ReadableByOthersIsMadeOwnerOnly) {
    TempDir dir;
    const std::string path = dir.file("history.sqlite");
    dir.write("history.sqlite", "");  // 0644
    ASSERT_NE(openStore(path), nullptr);
    EXPECT_EQ(modeOf(path), 0600u);
}

struct RefusedFile {
    const char* name;
    // Prepares the path in the directory; returns the path to open.
    std::function<std::string(const TempDir&)> prepare;
};

void PrintTo(const RefusedFile& c, std::ostream* out) { *out << c.name; }

class HistoryStoreRefuses : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(HistoryStoreRefuses, TheFileAndLeavesItAsItWas) {
    TempDir dir;
    const std::string path = GetParam().prepare(dir);
    const std::string before = fileBytes(path);
    const unsigned modeBefore = modeOf(path);
    std::string error;
    EXPECT_EQ(SqliteHistoryStore::open(path, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(modeOf(path), modeBefore);
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HistoryStoreRefuses,
    ::testing::Values(RefusedFile{"writable_by_others",
                                  [](const TempDir& dir) {
                                      dir.write("history.sqlite", "");
                                      ::chmod(dir.file("history.sqlite").c_str(), 0666);
                                      return dir.file("history.sqlite");
                                  }},
                      RefusedFile{"a_symbolic_link",
                                  [](const TempDir& dir) {
                                      dir.write("elsewhere", "");
                                      ::chmod(dir.file("elsewhere").c_str(), 0600);
                                      ::symlink(dir.file("elsewhere").c_str(), dir.file("history.sqlite").c_str());
                                      return dir.file("history.sqlite");
                                  }},
                      RefusedFile{"in_a_directory_others_can_write_to",
                                  [](const TempDir& dir) {
                                      std::filesystem::create_directory(dir.file("open"));
                                      ::chmod(dir.file("open").c_str(), 0777);
                                      return dir.file("open/history.sqlite");
                                  }},
                      // Others may put files in it, such as a write-ahead log for SQLite to replay.
                      RefusedFile{"in_a_sticky_directory",
                                  [](const TempDir& dir) {
                                      std::filesystem::create_directory(dir.file("sticky"));
                                      ::chmod(dir.file("sticky").c_str(), 01777);
                                      return dir.file("sticky/history.sqlite");
                                  }}));

struct LocationCase {
    const char* name;
    const char* dataHome;
    const char* home;
    const char* expected;
};

void PrintTo(const LocationCase& c, std::ostream* out) { *out << c.name; }

class HistoryLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(HistoryLocation, FollowsTheBaseDirectoryConvention) {
    ScopedEnv data("XDG_DATA_HOME", GetParam().dataHome);
    ScopedEnv home("HOME", GetParam().home);
    EXPECT_EQ(historyDatabasePath(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, HistoryLocation,
    ::testing::Values(LocationCase{"absolute_data_home", "/data/me", "/home/me", "/data/me/qirvel/history.sqlite"},
                      LocationCase{"trailing_slashes", "/data/me//", "/home/me", "/data/me/qirvel/history.sqlite"},
                      LocationCase{"relative_data_home_is_ignored", "data", "/home/me",
                                   "/home/me/.local/share/qirvel/history.sqlite"},
                      LocationCase{"empty_data_home_is_ignored", "", "/home/me/",
                                   "/home/me/.local/share/qirvel/history.sqlite"},
                      LocationCase{"unset", nullptr, "/home/me", "/home/me/.local/share/qirvel/history.sqlite"},
                      LocationCase{"root_as_data_home", "/", "/home/me", "/qirvel/history.sqlite"}));

}  // namespace
}  // namespace qirvel
