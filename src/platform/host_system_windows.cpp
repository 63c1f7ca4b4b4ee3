// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows system: UTF-16 environment and paths, plain text files in the ANSI code page.
#include <vector>

#include "platform/host_system.h"
#include "platform/windows_system.h"

namespace qirvel {

namespace {

std::wstring decode(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), length);
    return text;
}

std::string encode(UINT codePage, std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = ::WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

}  // namespace

std::wstring toUtf16(std::string_view utf8) { return decode(CP_UTF8, utf8); }

std::string toUtf8(std::wstring_view utf16) { return encode(CP_UTF8, utf16); }

std::string environmentValue(const char* name) {
    const std::wstring wideName = toUtf16(name);
    std::vector<wchar_t> value(256);
    for (;;) {
        const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) return {};
        if (length < value.size()) return toUtf8(std::wstring_view(value.data(), length));
        value.resize(length);
    }
}

std::string pathInDirectory(const std::string& directory, const std::string& name) { return directory + "\\" + name; }

std::string toSystemCodePage(std::string_view utf8) { return encode(CP_ACP, toUtf16(utf8)); }

std::string fromSystemCodePage(std::string_view bytes) { return toUtf8(decode(CP_ACP, bytes)); }

}  // namespace qirvel
