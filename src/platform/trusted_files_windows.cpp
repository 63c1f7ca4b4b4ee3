// SPDX-License-Identifier: GPL-3.0-or-later
// Configuration files on Windows: plain files of a sane size that no reparse point leads to and
// that no one but their owners may change, the directories they may stand in, and replacing a
// file so that a crash never leaves it half written.
#include <aclapi.h>
#include <sddl.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/trusted_files.h"
#include "platform/windows_system.h"

namespace qirvel {

namespace {

// What lets a holder change a file's content, its place or who may do either.
constexpr ACCESS_MASK kChangingRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_DELETE_CHILD |
                                        DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

struct LocalFreer {
    void operator()(void* memory) const { ::LocalFree(memory); }
};

std::string errorText(DWORD error) { return "Windows error " + std::to_string(error); }

bool isMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

TrustedFile refused(std::string reason) { return {FileCheck::Refused, {}, std::move(reason)}; }

std::vector<BYTE> currentUser() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    const OwnedHandle owned(token);
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
    return buffer;
}

bool isWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) { return ::IsWellKnownSid(sid, type) != FALSE; }

// TrustedInstaller owns the system's own files; it is a service, not a user.
bool isTrustedInstaller(PSID sid) {
    PSID installer = nullptr;
    if (!::ConvertStringSidToSidW(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", &installer))
        return false;
    const std::unique_ptr<void, LocalFreer> owned(installer);
    return ::EqualSid(sid, installer) != FALSE;
}

bool isAdministration(PSID sid) {
    return isWellKnown(sid, WinBuiltinAdministratorsSid) || isWellKnown(sid, WinLocalSystemSid) ||
           isTrustedInstaller(sid);
}

bool isAllowed(PSID sid, FileOwners owners, PSID user) {
    if (isAdministration(sid)) return true;
    return owners != FileOwners::Root && user != nullptr && ::EqualSid(sid, user) != FALSE;
}

std::string sidText(PSID sid) {
    LPWSTR text = nullptr;
    if (!::ConvertSidToStringSidW(sid, &text)) return "an unknown account";
    const std::unique_ptr<void, LocalFreer> owned(text);
    return toUtf8(text);
}

std::string typeRefusal(const BY_HANDLE_FILE_INFORMATION& info) {
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return "it is a reparse point (a link)";
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "it is a directory";
    return {};
}

std::string sizeRefusal(const BY_HANDLE_FILE_INFORMATION& info) {
    const unsigned long long size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > kConfigFileLimit) return "it is larger than 64 KiB (" + std::to_string(size) + " bytes)";
    return {};
}

// Empty when what was opened may be trusted.
std::string refusalOf(HANDLE file, FileOwners owners) {
    if (::GetFileType(file) != FILE_TYPE_DISK) return "it is not a regular file";
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info)) return "it cannot be examined: " + errorText(::GetLastError());
    if (auto reason = typeRefusal(info); !reason.empty()) return reason;
    if (auto reason = writersRefusal(file, owners); !reason.empty()) return reason;
    return sizeRefusal(info);
}

// Looks before opening, so that a device or a link is never opened at all, then checks what
// was actually opened: the name may have been swapped in between.
TrustedFile openTrusted(const std::string& path, FileOwners owners, OwnedHandle& file) {
    // As on POSIX, where an empty name names nothing.
    if (path.empty()) return {};
    const std::wstring widePath = toUtf16(path);
    WIN32_FILE_ATTRIBUTE_DATA before{};
    if (!::GetFileAttributesExW(widePath.c_str(), GetFileExInfoStandard, &before)) {
        const DWORD error = ::GetLastError();
        if (isMissing(error)) return {};
        return refused("it cannot be examined: " + errorText(error));
    }
    if ((before.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return refused("it is a reparse point (a link)");
    if ((before.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return refused("it is a directory");
    if ((before.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) return refused("it is a device");

    HANDLE handle = ::CreateFileW(widePath.c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (isMissing(error)) return {};
        return refused("it cannot be opened: " + errorText(error));
    }
    file.reset(handle);
    if (auto reason = refusalOf(handle, owners); !reason.empty()) {
        file.reset();
        return refused(std::move(reason));
    }
    return {FileCheck::Usable, {}, {}};
}

}  // namespace

std::string writersRefusal(HANDLE object, FileOwners owners) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD error = ::GetSecurityInfo(object, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                          &owner, nullptr, &dacl, nullptr, &descriptor);
    if (error != ERROR_SUCCESS) return "its permissions cannot be read: " + errorText(error);
    const std::unique_ptr<void, LocalFreer> ownedDescriptor(descriptor);
    std::vector<BYTE> userBuffer = currentUser();
    PSID user = userBuffer.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(userBuffer.data())->User.Sid;

    if (owner == nullptr || !isAllowed(owner, owners, user))
        return "it is owned by " + (owner != nullptr ? sidText(owner) : std::string("no account")) +
               (owners == FileOwners::Root ? ", not by administrators" : ", not by you or administrators");
    if (dacl == nullptr) return "everyone may change it (it has no access list)";
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        void* entry = nullptr;
        if (!::GetAce(dacl, index, &entry)) continue;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Entries only for what is created inside do not apply to the object itself.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        PSID holder = &allowed->SidStart;
        if ((allowed->Mask & kChangingRights) != 0 && !isAllowed(holder, owners, user))
            return "it may be changed by another account (" + sidText(holder) + ")";
    }
    return {};
}

TrustedFile checkTrustedFile(const std::string& path, FileOwners owners) {
    OwnedHandle file;
    return openTrusted(path, owners, file);
}

TrustedFile readTrustedFile(const std::string& path, FileOwners owners) {
    OwnedHandle file;
    TrustedFile result = openTrusted(path, owners, file);
    if (!file) return result;
    // The size was checked, but the file may have grown since: never read past the limit.
    result.content.resize(kConfigFileLimit);
    std::size_t filled = 0;
    while (filled < result.content.size()) {
        DWORD got = 0;
        const DWORD wanted = static_cast<DWORD>(result.content.size() - filled);
        if (!::ReadFile(file.get(), result.content.data() + filled, wanted, &got, nullptr))
            return refused("it cannot be read: " + errorText(::GetLastError()));
        if (got == 0) break;
        filled += got;
    }
    result.content.resize(filled);
    return result;
}

namespace {

bool writeAll(HANDLE file, std::string_view content) {
    while (!content.empty()) {
        DWORD written = 0;
        if (!::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr)) return false;
        content.remove_prefix(written);
    }
    return true;
}

// A new file beside the target, never one that is there already.
OwnedHandle createTemporary(const std::wstring& target, std::wstring& name) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = target + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." +
               std::to_wstring(::GetTickCount64() + attempt) + L".tmp";
        HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return OwnedHandle(file);
        if (::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return nullptr;
}

}  // namespace

// Binary writes: the content's CR LF stays as it is. The new file takes the permissions of its
// folder, which for the user's own folders are the user's.
bool replaceFileAtomically(const std::string& path, std::string_view content) {
    const std::wstring target = toUtf16(path);
    std::wstring temporary;
    OwnedHandle file = createTemporary(target, temporary);
    if (!file) return false;
    const bool written = writeAll(file.get(), content) && ::FlushFileBuffers(file.get());
    file.reset();
    if (!written || !::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

namespace {

DWORD attributesOf(const std::filesystem::path& path) { return ::GetFileAttributesW(path.c_str()); }

bool isDirectory(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Creates what is missing of the directory; a new level takes the permissions of the one above,
// which in the user's profile are the user's. True when it is a directory now.
bool createDirectories(const std::filesystem::path& directory) {
    if (const DWORD attributes = attributesOf(directory); attributes != INVALID_FILE_ATTRIBUTES)
        return isDirectory(attributes);
    const auto parent = directory.parent_path();
    if (!parent.empty() && parent != directory && !createDirectories(parent)) return false;
    return ::CreateDirectoryW(directory.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

// A reparse point in place of the directory could lead anywhere; a directory others may write to
// lets them put a file of their own in place of ours, or beside it.
bool openToOthers(const std::filesystem::path& directory) {
    if ((attributesOf(directory) & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return true;
    HANDLE handle = ::CreateFileW(directory.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                  nullptr);
    if (handle == INVALID_HANDLE_VALUE) return true;
    const OwnedHandle owned(handle);
    return !writersRefusal(handle, FileOwners::User).empty();
}

}  // namespace

// Windows has no sticky directory: for either use the directory holding the file must be the
// user's own (TEMP and the application data folders are). The levels above are the profile's and
// the system's, with permissions Windows sets; C:\ itself lets every user add folders, so the
// POSIX rule for the levels above would refuse every path.
FileDirectory checkDirectoryOf(const std::string& file, DirectoryUse /*use*/) {
    std::filesystem::path directory = std::filesystem::path(toUtf16(file)).parent_path();
    if (directory.empty()) directory = L".";
    FileDirectory result{FileDirectory::Check::Safe, toUtf8(directory.wstring())};
    if (!createDirectories(directory) || !isDirectory(attributesOf(directory)))
        result.check = FileDirectory::Check::Uncreatable;
    else if (openToOthers(directory))
        result.check = FileDirectory::Check::OpenToOthers;
    return result;
}

}  // namespace qirvel
