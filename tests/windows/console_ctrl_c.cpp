// SPDX-License-Identifier: GPL-3.0-or-later
// A console program that the test of both editions runs under wine, to do what a user does in
// a console: start a program there, wait, then press Ctrl+C.
//
//   console_ctrl_c.exe STOP-FILE PROGRAM [WORD...]
//
// Starts PROGRAM with the words on a console of its own; once STOP-FILE exists, presses Ctrl+C
// there and exits with the program's exit code, 90 when the program did not end within the
// limits. Ctrl+C for group 0 reaches every process on the console on Windows and the sender's
// own process group under wine, the program's in both; wine passes no Ctrl+Break to another
// process (ERROR_INVALID_HANDLE), so that key is checked on Windows.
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

BOOL WINAPI outliveControlC(DWORD) { return TRUE; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return kBadUse;
    std::wstring commandLine = quoted(argv[2]);
    for (int i = 3; i < argc; ++i) commandLine += L" " + quoted(argv[i]);

    // The program's output goes to the test. Started from a pipe, wine gives a console without
    // control events: a new one is the console the program joins.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    if (::GetConsoleWindow() == nullptr) {
        ::FreeConsole();
        ::AllocConsole();
    }
    // Ctrl+C reaches this program too: it must outlive it to tell the exit code. A handler, not
    // the ignoring of Ctrl+C, which the program would inherit.
    ::SetConsoleCtrlHandler(outliveControlC, TRUE);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(argv[2], commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &process))
        return kBadUse;
    ::CloseHandle(process.hThread);

    if (waitForStopFile(argv[1], process.hProcess)) ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    DWORD exitCode = kDidNotEnd;
    if (::WaitForSingleObject(process.hProcess, kLimitMs) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(process.hProcess, &exitCode);
    else
        ::TerminateProcess(process.hProcess, kDidNotEnd);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
