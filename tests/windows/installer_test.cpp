// SPDX-License-Identifier: GPL-3.0-or-later
// The setup in the test's wine prefix: silent installation, start and uninstallation, for the user and for all users.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "version.h"

namespace qirvel::testing {
namespace {

namespace fs = std::filesystem;

const wchar_t* const kUninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QIRVEL";
constexpr DWORD kProcessLimitMs = 120000;
constexpr auto kRemovalLimit = std::chrono::seconds(60);

fs::path setupPath() { return fs::path(QIRVEL_SETUP).make_preferred(); }

fs::path knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    fs::path result;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path))) result = path;
    ::CoTaskMemFree(path);
    return result;
}

// The exit status of a command line, or -1 when it did not start or did not end in time.
long run(const std::wstring& commandLine) {
    std::wstring text = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, text.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    ::CloseHandle(process.hThread);
    DWORD status = static_cast<DWORD>(-1);
    if (::WaitForSingleObject(process.hProcess, kProcessLimitMs) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(process.hProcess, &status);
    else
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hProcess);
    return static_cast<long>(status);
}

// The description of a shortcut, as Explorer shows it beside the entry.
std::wstring shortcutDescription(const fs::path& shortcut) {
    std::wstring description;
    const bool initialised = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                     reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t text[INFOTIPSIZE] = {};
            if (SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ)) &&
                SUCCEEDED(link->GetDescription(text, INFOTIPSIZE)))
                description = text;
            file->Release();
        }
        link->Release();
    }
    if (initialised) ::CoUninitialize();
    return description;
}

std::wstring quoted(const fs::path& path) { return L"\"" + path.wstring() + L"\""; }

std::optional<std::wstring> registryText(HKEY root, const wchar_t* name) {
    wchar_t value[1024];
    DWORD size = sizeof value;
    if (::RegGetValueW(root, kUninstallKey, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

std::optional<DWORD> registryNumber(HKEY root, const wchar_t* name) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (::RegGetValueW(root, kUninstallKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

bool keyExists(HKEY root) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The uninstaller runs from a copy of itself in TEMP, so the process the program list starts
// ends before the files go: the test waits for what it removes.
bool waitUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + kRemovalLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

struct Mode {
    const char* name;
    const wchar_t* option;  // as a provider's deployment tool would type it
    const wchar_t* recordedOption;
    HKEY root;
    fs::path (*folder)();
    fs::path (*startMenuEntry)();
};

const Mode kForTheUser{"ForTheUser", L"/CURRENTUSER", L"/CurrentUser", HKEY_CURRENT_USER,
                       [] { return knownFolder(FOLDERID_LocalAppData) / L"Programs" / L"QIRVEL"; },
                       [] { return knownFolder(FOLDERID_Programs) / L"QIRVEL.lnk"; }};
const Mode kForAllUsers{"ForAllUsers", L"/ALLUSERS", L"/AllUsers", HKEY_LOCAL_MACHINE,
                        [] { return knownFolder(FOLDERID_ProgramFiles) / L"QIRVEL"; },
                        [] { return knownFolder(FOLDERID_CommonPrograms) / L"QIRVEL.lnk"; }};

bool installationGone(const Mode& mode) {
    return !fs::exists(mode.folder()) && !fs::exists(mode.startMenuEntry()) && !keyExists(mode.root);
}

// A run that failed half-way must not leave an installation for the next run to find.
void removeInstallation(const Mode& mode) {
    std::error_code ignored;
    fs::remove_all(mode.folder(), ignored);
    fs::remove(mode.startMenuEntry(), ignored);
    ::RegDeleteTreeW(mode.root, kUninstallKey);
}

class Installation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(setupPath())) << "scripts/build-windows.sh makes " << setupPath().string();
        for (const Mode* mode : {&kForTheUser, &kForAllUsers}) removeInstallation(*mode);
    }
    void TearDown() override {
        for (const Mode* mode : {&kForTheUser, &kForAllUsers}) removeInstallation(*mode);
    }

    static long install(const Mode& mode) { return run(quoted(setupPath()) + L" /S " + mode.option); }
    static long uninstallAsTheListDoes(const Mode& mode) {
        const auto command = registryText(mode.root, L"QuietUninstallString");
        return command ? run(*command) : -1;
    }
};

class Installer : public Installation, public ::testing::WithParamInterface<Mode> {};

TEST_P(Installer, InstallsStartsAndUninstallsSilently) {
    const Mode& mode = GetParam();
    const fs::path folder = mode.folder();
    ASSERT_EQ(install(mode), 0);

    const fs::path program = folder / L"qirvel.exe";
    const fs::path uninstaller = folder / L"uninstall.exe";
    EXPECT_TRUE(fs::is_regular_file(program));
    EXPECT_TRUE(fs::is_regular_file(uninstaller));
    EXPECT_TRUE(fs::is_regular_file(mode.startMenuEntry()));
    // The example names the Windows place of the profile, keeps every key commented out, and
    // has the line ends Notepad and the program read.
    const std::string example = fileText(folder / L"profile.ini.example");
    EXPECT_NE(example.find("%ProgramData%\\QIRVEL\\profile.ini"), std::string::npos);
    EXPECT_NE(example.find("\r\n#admin_user=admin\r\n"), std::string::npos);
    EXPECT_NE(example.find("\r\n#folder_wait_limit_ms=15000\r\n"), std::string::npos);
    EXPECT_EQ(example.find("/etc/qirvel"), std::string::npos);
    for (std::size_t end = example.find('\n'); end != std::string::npos; end = example.find('\n', end + 1))
        ASSERT_TRUE(end > 0 && example[end - 1] == '\r') << "a line end without CR at byte " << end;

    const std::wstring uninstallCommand = quoted(uninstaller) + L" " + mode.recordedOption;
    const struct {
        const wchar_t* name;
        std::wstring value;
    } texts[] = {
        {L"DisplayName", L"QIRVEL"},
        {L"DisplayVersion", std::wstring(kVersionText, kVersionText + std::char_traits<char>::length(kVersionText))},
        {L"Publisher", L"The QIRVEL developers"},
        {L"DisplayIcon", program.wstring() + L",0"},
        {L"InstallLocation", folder.wstring()},
        {L"UninstallString", uninstallCommand},
        {L"QuietUninstallString", uninstallCommand + L" /S"},
    };
    for (const auto& text : texts) EXPECT_EQ(registryText(mode.root, text.name), text.value) << text.name;
    EXPECT_EQ(registryNumber(mode.root, L"NoModify"), 1u);
    EXPECT_EQ(registryNumber(mode.root, L"NoRepair"), 1u);
    // In KiB, of the folder as installed.
    const auto bytes = fs::file_size(program) + fs::file_size(uninstaller) + example.size();
    const auto estimated = registryNumber(mode.root, L"EstimatedSize");
    ASSERT_TRUE(estimated.has_value());
    EXPECT_NEAR(static_cast<double>(*estimated), static_cast<double>(bytes) / 1024, 4);
    EXPECT_FALSE(keyExists(mode.root == HKEY_CURRENT_USER ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER))
        << "an installation writes into its own half of the registry only";

    EXPECT_EQ(run(quoted(program) + L" --exit"), 0);

    ASSERT_EQ(uninstallAsTheListDoes(mode), 0);
    EXPECT_TRUE(waitUntil([&] { return installationGone(mode); }))
        << "left: folder " << fs::exists(folder) << ", Start-menu entry " << fs::exists(mode.startMenuEntry())
        << ", registry key " << keyExists(mode.root);
}

INSTANTIATE_TEST_SUITE_P(Setup, Installer, ::testing::Values(kForTheUser, kForAllUsers),
                         [](const auto& info) { return std::string(info.param.name); });

// Both installations side by side: each uninstaller removes its own and leaves the other,
// whether the program list starts it with its mode or someone starts it by hand without one.
TEST_F(Installation, UninstallingOneOfTwoInstallationsLeavesTheOther) {
    ASSERT_EQ(install(kForTheUser), 0);
    ASSERT_EQ(install(kForAllUsers), 0);
    ASSERT_NE(kForTheUser.folder(), kForAllUsers.folder());

    ASSERT_EQ(run(quoted(kForAllUsers.folder() / L"uninstall.exe") + L" /S"), 0);
    EXPECT_TRUE(waitUntil([] { return installationGone(kForAllUsers); }));
    EXPECT_TRUE(fs::is_regular_file(kForTheUser.folder() / L"qirvel.exe"));
    EXPECT_TRUE(fs::is_regular_file(kForTheUser.startMenuEntry()));
    EXPECT_EQ(registryText(HKEY_CURRENT_USER, L"DisplayName"), L"QIRVEL");

    ASSERT_EQ(install(kForAllUsers), 0);
    ASSERT_EQ(uninstallAsTheListDoes(kForTheUser), 0);
    EXPECT_TRUE(waitUntil([] { return installationGone(kForTheUser); }));
    EXPECT_TRUE(fs::is_regular_file(kForAllUsers.folder() / L"qirvel.exe"));
    EXPECT_TRUE(fs::is_regular_file(kForAllUsers.startMenuEntry()));
    EXPECT_EQ(registryText(HKEY_LOCAL_MACHINE, L"DisplayName"), L"QIRVEL");
}

// What the user put into the program's folder outlives the uninstallation, and so does the folder.
TEST_F(Installation, UninstallingKeepsTheUsersOwnFiles) {
    ASSERT_EQ(install(kForTheUser), 0);
    const fs::path own = kForTheUser.folder() / L"profile.ini";
    std::ofstream(own) << "dns_server=198.51.100.1\n";

    ASSERT_EQ(uninstallAsTheListDoes(kForTheUser), 0);
    EXPECT_TRUE(waitUntil([] { return !keyExists(HKEY_CURRENT_USER); }));
    EXPECT_TRUE(waitUntil([] { return !fs::exists(kForTheUser.folder() / L"qirvel.exe"); }));
    EXPECT_TRUE(fs::is_regular_file(own));
}

// The setup speaks the user's language: Russian where the user's locale is Russian, English
// elsewhere, and its Start-menu entry keeps the text it chose. Wine takes the language from the
// locale it starts in, so ctest runs this case once more under the Russian locale, naming the
// language it expects in QIRVEL_SETUP_LANGUAGE.
TEST_F(Installation, SpeaksTheUsersLanguage) {
    const char* const expected = std::getenv("QIRVEL_SETUP_LANGUAGE");
    const bool russian = expected != nullptr && std::string_view(expected) == "ru";
    ASSERT_EQ(PRIMARYLANGID(::GetUserDefaultUILanguage()), russian ? LANG_RUSSIAN : LANG_ENGLISH);

    ASSERT_EQ(install(kForTheUser), 0);
    EXPECT_EQ(shortcutDescription(kForTheUser.startMenuEntry()),
              russian ? L"\u041d\u0430\u0441\u0442\u0440\u043e\u0439\u043a\u0430 \u0438 "
                        L"\u043d\u0430\u0431\u043b\u044e\u0434\u0435\u043d\u0438\u0435 "
                        L"\u0437\u0430 ADSL-\u043c\u043e\u0434\u0435\u043c\u043e\u043c ZTE ZXDSL"
                      : L"Sets up and watches the ZTE ZXDSL ADSL modem");
}

}  // namespace
}  // namespace qirvel::testing
