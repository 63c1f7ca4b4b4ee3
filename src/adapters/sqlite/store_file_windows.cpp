// SPDX-License-Identifier: GPL-3.0-or-later
// The history's database file on Windows: a plain file, not a reparse point, that no account but
// the user's and the administrators' may change. A new file takes the permissions of the user's
// own folder it is made in.
#include <windows.h>

#include <memory>

#include "adapters/sqlite/store_file.h"
#include "platform/windows_system.h"

namespace qirvel {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

std::string refusalOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return "it is not a regular file";
    return writersRefusal(file, FileOwners::User);
}

}  // namespace

bool checkStoreFile(const std::string& path, std::string* error) {
    HANDLE handle = ::CreateFileW(toUtf16(path).c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *error = "cannot open " + path + ": Windows error " + std::to_string(::GetLastError());
        return false;
    }
    const std::unique_ptr<void, HandleCloser> owned(handle);
    const std::string refusal = refusalOf(handle);
    if (!refusal.empty()) *error = path + " is refused: " + refusal;
    return refusal.empty();
}

}  // namespace qirvel
