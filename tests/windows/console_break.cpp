// SPDX-License-Identifier: GPL-3.0-or-later
// A console program that the tests of both editions run under wine, to do what a user does in
// a console: start a program there, wait, then press Ctrl+Break or Ctrl+C.
//
//   console_break.exe break|c STOP-FILE PROGRAM [WORD...]
//
// Starts PROGRAM with the words on this console; once STOP-FILE exists, sends Ctrl+Break to the
// program's own process group ("break") or Ctrl+C to every process on the console ("c"), and
// exits with the program's exit code. 90 when the program did not end within the limits.
#include <windows.h>

#include <string>

namespace {

constexpr DWORD kLimitMs = 60'000;
constexpr int kDidNotEnd = 90;
constexpr int kBadUse = 91;

std::wstring quoted(const std::wstring& word) {
    return word.find_first_of(L" \t") == std::wstring::npos ? word : L"\"" + word + L"\"";
}

bool exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// True once the file exists; false when the program ended or the time ran out before it.
bool waitForStopFile(const std::wstring& path, HANDLE program) {
    for (DWORD waited = 0; waited < kLimitMs; waited += 50) {
        if (exists(path)) return true;
        if (::WaitForSingleObject(program, 50) == WAIT_OBJECT_0) return false;
    }
    return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return kBadUse;
    const std::wstring key = argv[1];
    const bool controlC = key == L"c";
    if (!controlC && key != L"break") return kBadUse;
    std::wstring commandLine = quoted(argv[3]);
    for (int i = 4; i < argc; ++i) commandLine += L" " + quoted(argv[i]);

    // Ctrl+C reaches this program too: it must outlive it to tell the exit code. The program
    // started inherits the setting, as it would from a console that ignores Ctrl+C.
    if (controlC) ::SetConsoleCtrlHandler(nullptr, TRUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const DWORD flags = controlC ? 0 : CREATE_NEW_PROCESS_GROUP;
    if (!::CreateProcessW(argv[3], commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr, &startup,
                          &process))
        return kBadUse;
    ::CloseHandle(process.hThread);

    if (waitForStopFile(argv[2], process.hProcess))
        ::GenerateConsoleCtrlEvent(controlC ? CTRL_C_EVENT : CTRL_BREAK_EVENT, controlC ? 0 : process.dwProcessId);
    DWORD exitCode = kDidNotEnd;
    if (::WaitForSingleObject(process.hProcess, kLimitMs) == WAIT_OBJECT_0) ::GetExitCodeProcess(process.hProcess, &exitCode);
    else ::TerminateProcess(process.hProcess, kDidNotEnd);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
