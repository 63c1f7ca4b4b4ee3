// SPDX-License-Identifier: GPL-3.0-or-later
// Configuration files that another local user cannot have planted, the directories they may
// stand in, and replacing a file so that a crash never leaves it half written.
#include "platform/trusted_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace qirvel {

namespace {

std::string errorText(int error) { return std::generic_category().message(error); }

std::string typeRefusal(mode_t mode) {
    if (S_ISLNK(mode)) return "it is a symbolic link";
    if (S_ISDIR(mode)) return "it is a directory";
    if (S_ISFIFO(mode)) return "it is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    if (S_ISSOCK(mode)) return "it is a socket";
    return "it is not a regular file";
}

// Empty when the file described may be trusted.
std::string refusalOf(const struct stat& info, FileOwners owners) {
    if (!S_ISREG(info.st_mode)) return typeRefusal(info.st_mode);
    const bool byRoot = info.st_uid == 0;
    const bool trustedOwner = owners == FileOwners::Root
                                  ? byRoot
                                  : info.st_uid == ::geteuid() || (owners == FileOwners::UserOrRoot && byRoot);
    if (!trustedOwner) return "it is owned by another user (uid " + std::to_string(info.st_uid) + ")";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return std::string("it is writable by group or others (mode ") + mode + ")";
    }
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > kConfigFileLimit)
        return "it is larger than 64 KiB (" + std::to_string(info.st_size) + " bytes)";
    return {};
}

TrustedFile refused(std::string reason) { return {FileCheck::Refused, {}, std::move(reason)}; }

// Looks before opening, so a device or FIFO is never opened at all, then checks again what
// was actually opened: the name may have been swapped in between.
TrustedFile openTrusted(const std::string& path, FileOwners owners, int& fd) {
    fd = -1;
    struct stat before {};
    if (::lstat(path.c_str(), &before) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return refused("it cannot be examined: " + errorText(errno));
    }
    if (auto reason = refusalOf(before, owners); !reason.empty()) return refused(std::move(reason));

    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return {};
        if (error == ELOOP) return refused("it is a symbolic link");
        return refused("it cannot be opened: " + errorText(error));
    }
    struct stat info {};
    std::string reason;
    if (::fstat(fd, &info) != 0) reason = "it cannot be examined: " + errorText(errno);
    else if (info.st_dev != before.st_dev || info.st_ino != before.st_ino)
        reason = "it was replaced while being opened";
    else reason = refusalOf(info, owners);
    if (!reason.empty()) {
        ::close(fd);
        fd = -1;
        return refused(std::move(reason));
    }
    return {FileCheck::Usable, {}, {}};
}

}  // namespace

TrustedFile checkTrustedFile(const std::string& path, FileOwners owners) {
    int fd = -1;
    TrustedFile result = openTrusted(path, owners, fd);
    if (fd >= 0) ::close(fd);
    return result;
}

TrustedFile readTrustedFile(const std::string& path, FileOwners owners) {
    int fd = -1;
    TrustedFile result = openTrusted(path, owners, fd);
    if (fd < 0) return result;
    // The size was checked, but the file may have grown since: never read past the limit.
    result.content.resize(kConfigFileLimit);
    std::size_t filled = 0;
    while (filled < result.content.size()) {
        const ssize_t got = ::read(fd, result.content.data() + filled, result.content.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return refused("it cannot be read: " + errorText(error));
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    result.content.resize(filled);
    return result;
}

namespace {

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) return false;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool replaceFileAtomically(const std::string& path, std::string_view content) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

namespace {

bool ownedByUser(const struct stat& info) { return info.st_uid == ::geteuid(); }

bool closedToOthers(const struct stat& info) { return (info.st_mode & (S_IWGRP | S_IWOTH)) == 0; }

// Like /tmp: others may add entries, but only an entry's owner (or root) may remove or rename it.
bool stickyOfRoot(const struct stat& info) { return info.st_uid == 0 && (info.st_mode & S_ISVTX) != 0; }

// A level above ours: nobody but the user and root can rename what is in it, and so nobody else
// can put a directory of their own where ours was. A sticky directory owned by another user
// would not do: its owner may remove anything in it.
bool safeAbove(const struct stat& info) {
    return (ownedByUser(info) || info.st_uid == 0) && (closedToOthers(info) || stickyOfRoot(info));
}

bool safeHolding(const struct stat& info, DirectoryUse use) {
    return (ownedByUser(info) && closedToOthers(info)) || (use == DirectoryUse::WholeFile && stickyOfRoot(info));
}

// "/", "/a", "/a/b" for "/a/b".
std::vector<std::filesystem::path> levelsOf(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> levels;
    std::filesystem::path level;
    for (const auto& part : directory) {
        if (part.empty()) continue;  // what a trailing slash leaves
        level /= part;
        levels.push_back(level);
    }
    return levels;
}

FileDirectory::Check createOrCheckLevels(const std::filesystem::path& directory, DirectoryUse use,
                                         std::string& failed) {
    const auto levels = levelsOf(directory);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string level = levels[i].string();
        failed = level;
        struct stat info {};
        if (::stat(level.c_str(), &info) != 0) {
            if (errno != ENOENT || (::mkdir(level.c_str(), S_IRWXU) != 0 && errno != EEXIST) ||
                ::stat(level.c_str(), &info) != 0)
                return FileDirectory::Check::Uncreatable;
        }
        if (!S_ISDIR(info.st_mode)) {
            errno = ENOTDIR;
            return FileDirectory::Check::Uncreatable;
        }
        const bool holding = i + 1 == levels.size();
        if (!(holding ? safeHolding(info, use) : safeAbove(info))) return FileDirectory::Check::OpenToOthers;
    }
    return FileDirectory::Check::Safe;
}

// The levels as written may pass through a symbolic link: where it leads has levels of its own.
FileDirectory::Check checkResolvedLevels(const std::filesystem::path& directory, std::string& failed) {
    char resolved[PATH_MAX];
    if (::realpath(directory.c_str(), resolved) == nullptr) {
        failed = directory.string();
        return FileDirectory::Check::Uncreatable;
    }
    auto levels = levelsOf(resolved);
    if (!levels.empty()) levels.pop_back();  // the directory itself, checked as written
    for (const auto& level : levels) {
        struct stat info {};
        failed = level.string();
        if (::stat(failed.c_str(), &info) != 0 || !safeAbove(info)) return FileDirectory::Check::OpenToOthers;
    }
    return FileDirectory::Check::Safe;
}

}  // namespace

FileDirectory checkDirectoryOf(const std::string& file, DirectoryUse use) {
    std::filesystem::path directory = std::filesystem::path(file).parent_path();
    std::error_code error;
    directory = std::filesystem::absolute(directory.empty() ? "." : directory, error);
    if (error) return {FileDirectory::Check::Uncreatable, file};
    FileDirectory result{FileDirectory::Check::Safe, {}};
    result.check = createOrCheckLevels(directory, use, result.path);
    if (result.check == FileDirectory::Check::Safe) result.check = checkResolvedLevels(directory, result.path);
    if (result.check == FileDirectory::Check::Safe) result.path = directory.string();
    return result;
}

}  // namespace qirvel
