// SPDX-License-Identifier: GPL-3.0-or-later
// The history's database file on POSIX: owner-only, never through a link, never a FIFO.
#include "adapters/sqlite/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qirvel {

namespace {

std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

bool checkStoreFile(const std::string& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        *error = systemError("cannot open", path);
        return false;
    }
    struct stat info {};
    bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                  (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    if (!usable) *error = path + " is not a regular file of this user closed to others' writes";
    // The history says when somebody was at home; readable by the owner only.
    else if ((info.st_mode & 0777) != (S_IRUSR | S_IWUSR) && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        *error = systemError("cannot make owner-only", path);
        usable = false;
    }
    ::close(fd);
    return usable;
}

}  // namespace qirvel
