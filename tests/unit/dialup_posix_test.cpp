// SPDX-License-Identifier: GPL-3.0-or-later
// The dial-up side on POSIX: the file phone book, the local tool starters and the X11 window
// lookup and the connection editor as the folder, with stand-ins that only record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <sstream>
#include <thread>

#include "dialup/dial_up.h"
#include "dialup/network_folder.h"
#include "dialup/probes.h"
#include "dialup/ras_entry.h"
#include "adapters/posix/connection_editor_folder.h"
#include "adapters/posix/posix_process_starter.h"
#include "adapters/posix/ras_phonebook.h"
#include "adapters/posix/x11_window_lookup.h"
#include "platform/ras_entry_image.h"
#include "fakes.h"
#include "processes.h"
#include "ras_entry_sample.h"
#include "scoped_env.h"

namespace qirvel::testing {
namespace {

// ---- texts in the phone book's code page, UTF-8 on POSIX -----------------------------------

TEST(CopyAnsiField, CutsUtf8TextOnlyBetweenCharacters) {
    const std::pair<std::size_t, std::string> cases[] = {{6, "ЛО"}, {11, "ЛОРВА"}};
    for (const auto& [width, stored] : cases) {
        std::string field(width, '\0');
        copyAnsiField(reinterpret_cast<uint8_t*>(field.data()), "ЛОРВА", width);
        EXPECT_EQ(field, stored + std::string(width - stored.size(), '\0')) << width;
    }
}

// ---- file phone book ------------------------------------------------------------------

std::string phoneBookText(const TempDir& dir) { return dir.read("rasphone.pbk"); }

TEST(PosixRasPhoneBook, AnswersTheSizeQueryLikeTheSystemPhoneBook) {
    PosixRasPhoneBook book("/nonexistent/rasphone.pbk", 1796);
    uint32_t size = 0;
    EXPECT_EQ(book.queryEntrySize(size), kRasErrorBufferTooSmall);
    EXPECT_EQ(size, 1796u);
}

TEST(PosixRasPhoneBook, StoresTheProviderEntryOwnerOnly) {
    TempDir dir;
    PosixRasPhoneBook book(dir.file("qirvel/rasphone.pbk"), 2088);
    ASSERT_EQ(createRasEntry(book), 0);

    EXPECT_EQ(dir.read("qirvel/rasphone.pbk"),
              "[ЛОРВА-ZTE]\nMEDIA=rastapi\nDEVICE=pppoe\nDeviceName=\nPhoneNumber=\nAreaCode=\nCountryID=0\n"
              "CountryCode=0\nOptions=3D0D0310\nNetProtocols=4\nFramingProtocol=1\nIpAddress=0.0.0.0\n"
              "IpDnsAddress=0.0.0.0\nIpDns2Address=0.0.0.0\nIpWinsAddress=0.0.0.0\nIpWins2Address=0.0.0.0\n"
              "FrameSize=0\nScript=\nChannels=0\nIdleDisconnectSeconds=0\nOptions2=00000000\nDnsSuffix=\n"
              "EntrySize=2088\n");
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("qirvel/rasphone.pbk").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(PosixRasPhoneBook, WritingAgainReplacesTheEntryAndKeepsTheOthers) {
    TempDir dir;
    dir.write("rasphone.pbk", "; kept\n[Office]\nMEDIA=serial\n\n[ЛОРВА-ZTE]\nPhoneNumber=old\n[Home]\nMEDIA=rastapi");
    PosixRasPhoneBook book(dir.file("rasphone.pbk"), 1768);
    RasEntryRecord record = everyFieldSet();
    record.szLocalPhoneNumber = "111";
    ASSERT_EQ(writeRasEntry(book, kRasEntryName, record), 0);
    record.szLocalPhoneNumber = "222";
    ASSERT_EQ(writeRasEntry(book, kRasEntryName, record), 0);

    const std::string text = phoneBookText(dir);
    EXPECT_EQ(text.rfind("; kept\n[Office]\nMEDIA=serial\n\n[ЛОРВА-ZTE]\nMEDIA=rastapi\n", 0), 0u) << text;
    EXPECT_EQ(text.find("[ЛОРВА-ZTE]"), text.rfind("[ЛОРВА-ZTE]"));
    EXPECT_NE(text.find("PhoneNumber=222\n"), std::string::npos);
    EXPECT_EQ(text.find("111"), std::string::npos);
    EXPECT_EQ(text.find("old"), std::string::npos);
    EXPECT_NE(text.find("IpDnsAddress=127.0.0.2\n"), std::string::npos);
    EXPECT_NE(text.find("DeviceName=WAN Miniport\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 20), "[Home]\nMEDIA=rastapi");
}

TEST(PosixRasPhoneBook, NewEntryStartsOnALineOfItsOwn) {
    TempDir dir;
    dir.write("rasphone.pbk", "[Office]\nMEDIA=serial");
    PosixRasPhoneBook book(dir.file("rasphone.pbk"), 2088);
    ASSERT_EQ(createRasEntry(book), 0);
    EXPECT_EQ(phoneBookText(dir).rfind("[Office]\nMEDIA=serial\n[ЛОРВА-ZTE]\nMEDIA=rastapi\n", 0), 0u);
}

TEST(PosixRasPhoneBook, RefusesWhatTheFileCouldNotHoldAndLeavesItUntouched) {
    TempDir dir;
    dir.write("rasphone.pbk", "[Office]\nMEDIA=serial\n");
    PosixRasPhoneBook book(dir.file("rasphone.pbk"), 2088);
    RasEntryRecord injected;
    injected.szLocalPhoneNumber = "1\n[Evil]";
    const std::pair<std::string, int32_t> names[] = {{"", kRasErrorInvalidName},
                                                     {"a]b", kRasErrorInvalidName},
                                                     {"[x", kRasErrorInvalidName},
                                                     {"a\nb", kRasErrorInvalidName}};
    for (const auto& [name, code] : names) EXPECT_EQ(writeRasEntry(book, name, {}), code) << name;
    EXPECT_EQ(writeRasEntry(book, "Office", injected), kRasErrorInvalidParameter);
    EXPECT_EQ(book.setEntryProperties("Office", std::vector<uint8_t>(2090, 0), 2088), kRasErrorInvalidSize);
    EXPECT_EQ(book.setEntryProperties("Office", std::vector<uint8_t>(100, 0), 2088), kRasErrorInvalidSize);
    EXPECT_EQ(phoneBookText(dir), "[Office]\nMEDIA=serial\n");
}

TEST(PosixRasPhoneBook, UnwritablePlaceIsAFailure) {
    TempDir dir;
    dir.write("blocker", "a file where a directory should be");
    PosixRasPhoneBook book(dir.file("blocker/rasphone.pbk"), 2088);
    EXPECT_EQ(createRasEntry(book), kRasErrorCannotWritePhoneBook);
}

// Without a home there is no place for the file: the program's own phone book still fails as a
// file, in the words about the network manager, never as the system's phone book.
TEST(PosixRasPhoneBook, WithoutAPlaceTheDialUpStepSaysTheFileFailed) {
    PosixRasPhoneBook book("", 2088);
    FakeComputer computer;
    ScriptedToolkit toolkit;
    computer.networkManager.answers = false;
    prepareDialUp({book, computer.networkManager, computer.folder, toolkit, computer.clock,
                   std::chrono::milliseconds(0), computer.notices},
                  "");
    EXPECT_EQ(toolkit.boxes, (std::vector<ShownBox>{{"NetworkManager не отвечает, подключение ЛОРВА-ZTE в систему не "
                                                     "добавлено.\r\nЗаписать его параметры в файл не удалось.",
                                                     "Ошибка", MsgIcon::Error, MsgButtons::Ok}}));
}

// What another user may have put where the phone book goes.
struct PlantedBook {
    const char* name;
    void (*plant)(const TempDir& dir);  // the book is dir/book/rasphone.pbk, in an owner-only dir/book
    bool needsRoot = false;
};

void PrintTo(const PlantedBook& planted, std::ostream* out) { *out << planted.name; }

void writeBook(const TempDir& dir, const std::string& content, mode_t mode) {
    dir.write("book/rasphone.pbk", content);
    ASSERT_EQ(::chmod(dir.file("book/rasphone.pbk").c_str(), mode), 0);
}

const PlantedBook kPlantedBooks[] = {
    {"Fifo", [](const TempDir& dir) { ASSERT_EQ(::mkfifo(dir.file("book/rasphone.pbk").c_str(), 0600), 0); }},
    {"Symlink",
     [](const TempDir& dir) {
         dir.write("elsewhere", "[Office]\nMEDIA=serial\n");
         ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("book/rasphone.pbk").c_str()), 0);
     }},
    {"LargerThan64KiB", [](const TempDir& dir) { writeBook(dir, "[Office]\n" + std::string(65536, ';'), 0600); }},
    {"GroupWritable", [](const TempDir& dir) { writeBook(dir, "[Office]\nMEDIA=serial\n", 0620); }},
    {"SomebodyElses",
     [](const TempDir& dir) {
         writeBook(dir, "[Office]\nMEDIA=serial\n", 0644);
         ASSERT_EQ(::chown(dir.file("book/rasphone.pbk").c_str(), 65534, 65534), 0);
     },
     true},
    {"InSomebodyElsesStickyDirectory",
     [](const TempDir& dir) {
         ASSERT_EQ(::chown(dir.file("book").c_str(), 65534, 65534), 0);
         ASSERT_EQ(::chmod(dir.file("book").c_str(), 01777), 0);
     },
     true},
};

// The thing at a path as lstat sees it, to tell whether it was replaced or written.
std::string identityOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return "missing";
    return std::to_string(info.st_mode) + " " + std::to_string(info.st_ino) + " " + std::to_string(info.st_size);
}

class PlantedPhoneBook : public ::testing::TestWithParam<PlantedBook> {};

// The phone book passes the settings file's gate: what another user planted is neither read,
// followed nor written through, and a FIFO (which used to hold the dial-up step for ever) is
// refused at once.
TEST_P(PlantedPhoneBook, IsRefusedAtOnceAndLeftAsItWas) {
    if (GetParam().needsRoot && ::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("book").c_str(), 0700), 0);
    GetParam().plant(dir);
    if (HasFatalFailure()) return;
    const std::string path = dir.file("book/rasphone.pbk");
    const std::string before = identityOf(path);
    const std::string elsewhere = dir.exists("elsewhere") ? dir.read("elsewhere") : "";

    PosixRasPhoneBook book(path, 2088);
    auto writing = std::async(std::launch::async, [&] { return createRasEntry(book); });
    if (writing.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "writing the phone book blocked";
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    const int32_t code = writing.get();
    EXPECT_TRUE(code == kRasErrorCannotOpenPhoneBook || code == kRasErrorCannotWritePhoneBook) << code;
    EXPECT_EQ(identityOf(path), before);
    if (!elsewhere.empty()) {
        EXPECT_EQ(dir.read("elsewhere"), elsewhere);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PlantedPhoneBook, ::testing::ValuesIn(kPlantedBooks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultPhoneBookPath, FollowsTheConfigDirectoryConvention) {
    struct Case {
        const char* configHome;
        const char* home;
        std::string path;
    };
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/qirvel/rasphone.pbk"},
        {nullptr, "/home/u", "/home/u/.config/qirvel/rasphone.pbk"},
        {"relative", "/home/u", "/home/u/.config/qirvel/rasphone.pbk"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(defaultPhoneBookPath(), c.path);
    }
}

// ---- probes ---------------------------------------------------------------------------

struct ProbeCase {
    ShellCommand command;
    CommandKind kind;
    std::vector<std::string> tool;  // what the terminal runs
};

class Probe : public ::testing::TestWithParam<ProbeCase> {};

constexpr char kKeepOpen[] = "\"$@\"; read -r line";

LocalTools xtermWithTelnet() { return {Terminal{"xterm", "-e"}, true}; }

std::vector<std::string> inXterm(std::vector<std::string> tool) {
    std::vector<std::string> argv = {"xterm", "-e", "sh", "-c", kKeepOpen, "sh"};
    argv.insert(argv.end(), tool.begin(), tool.end());
    return argv;
}

TEST_P(Probe, LocalArgumentList) {
    const auto& probe = GetParam();
    EXPECT_EQ(probe.command.kind, probe.kind);
    EXPECT_EQ(posixArgv(probe.command, xtermWithTelnet()), inXterm(probe.tool));
}

INSTANTIATE_TEST_SUITE_P(
    Diagnostics, Probe,
    ::testing::Values(ProbeCase{ipConfigCommand(), CommandKind::IpConfig, {"ip", "address"}},
                      ProbeCase{pingCommand("198.51.100.53"),
                                CommandKind::Ping,
                                {"ping", "-c", "4", "198.51.100.53"}},
                      ProbeCase{telnetCommand("mail.lorva.example", kSmtpPort),
                                CommandKind::Telnet,
                                {"telnet", "mail.lorva.example", "25"}},
                      ProbeCase{telnetCommand("mail.lorva.example", kPopPort),
                                CommandKind::Telnet,
                                {"telnet", "mail.lorva.example", "110"}},
                      ProbeCase{traceRouteCommand("www.lorva.example"),
                                CommandKind::TraceRoute,
                                {"traceroute", "-n", "www.lorva.example"}}));

TEST(PosixArgv, TerminalsThatSplitAStringGetTheirArgumentListOption) {
    const LocalTools gnome{Terminal{"gnome-terminal", "--"}, true};
    const auto argv = posixArgv(ipConfigCommand(), gnome);
    ASSERT_GE(argv.size(), 2u);
    EXPECT_EQ(argv[0], "gnome-terminal");
    EXPECT_EQ(argv[1], "--");
}

TEST(PosixArgv, WithoutTelnetNetcatTestsThePort) {
    LocalTools tools = xtermWithTelnet();
    tools.hasTelnet = false;
    EXPECT_EQ(posixArgv(telnetCommand("mail.lorva.example", kPopPort), tools),
              inXterm({"nc", "-v", "mail.lorva.example", "110"}));
}

TEST(PosixArgv, TypedTextStaysAPositionalArgumentNeverPartOfTheScript) {
    const auto argv = posixArgv(traceRouteCommand("ya.ru; rm -rf ~ \"$(id)\""), xtermWithTelnet());
    ASSERT_FALSE(argv.empty());
    EXPECT_EQ(argv[4], kKeepOpen);
    EXPECT_EQ(argv.back(), "ya.ru; rm -rf ~ \"$(id)\"");
}

TEST(PosixArgv, NothingToStart) {
    const LocalTools noTerminal{std::nullopt, true};
    EXPECT_TRUE(posixArgv(pingCommand("127.0.0.1"), noTerminal).empty());
    // A value that a tool would read as an option.
    EXPECT_TRUE(posixArgv(traceRouteCommand("-n"), xtermWithTelnet()).empty());
    EXPECT_TRUE(posixArgv(pingCommand("--help"), xtermWithTelnet()).empty());
}

// ---- starting local tools, with stand-ins that only record ------------------------------

// The recorder renames its finished file into place, so a file that exists is complete.
std::string waitForFile(const TempDir& dir, const std::string& name) {
    for (int i = 0; i < 150 && !dir.exists(name); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return dir.read(name);
}

void writeRecorder(const TempDir& dir, const std::string& program) {
    const std::string args = dir.file(program + ".args");
    dir.write(program,
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + args + ".part' && /bin/mv '" + args + ".part' '" + args + "'\n");
    ::chmod(dir.file(program).c_str(), 0755);
}

std::string lines(const std::vector<std::string>& values, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < values.size(); ++i) text += values[i] + "\n";
    return text;
}

TEST(PosixProcessStarter, StartsTheTerminalDetachedWithTheArgumentList) {
    TempDir dir;
    writeRecorder(dir, "xterm");
    ScopedEnv path("PATH", dir.path().c_str());
    PosixProcessStarter starter;
    const auto command = pingCommand("127.0.0.1");

    ASSERT_TRUE(starter.start(command));
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);  // nothing left to reap here
    EXPECT_EQ(errno, ECHILD);
    const LocalTools tools{Terminal{"xterm", "-e"}, false};
    EXPECT_EQ(waitForFile(dir, "xterm.args"), lines(posixArgv(command, tools), 1));
}

TEST(PosixProcessStarter, ReportsWhatItCannotStart) {
    TempDir dir;
    ScopedEnv path("PATH", dir.path().c_str());
    PosixProcessStarter starter;
    EXPECT_FALSE(starter.start(ipConfigCommand()));
    EXPECT_FALSE(startDetached({"no-such-program-here"}));
    EXPECT_FALSE(startDetached({}));
}

// ---- PATH ---------------------------------------------------------------------------------

// Runs one test in another working directory.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& directory) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~ScopedWorkingDirectory() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

struct PathCase {
    const char* name;
    std::string path;  // "ABS" stands for an absolute directory that holds the programs too
    bool found;
};

class ProgramsOnPath : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        for (const char* place : {"work", "work/relative/dir", "work/bin", "abs"}) {
            std::filesystem::create_directories(dir.file(place));
            for (const char* program : {"xterm", "xdotool", "nm-connection-editor"}) {
                const std::string file = dir.file(std::string(place) + "/" + program);
                dir.write(std::string(place) + "/" + program, "#!/bin/sh\n");
                ::chmod(file.c_str(), 0755);
            }
        }
    }
    std::string path() const {
        std::string value = GetParam().path;
        if (const auto at = value.find("ABS"); at != std::string::npos) value.replace(at, 3, dir.file("abs"));
        return value;
    }

    TempDir dir;
};

// Whatever directory the program was started in, a program found on PATH never comes from
// there: relative entries and empty ones count for nothing.
TEST_P(ProgramsOnPath, OnlyAbsoluteEntriesCount) {
    ScopedWorkingDirectory here(dir.file("work"));
    ScopedEnv pathVariable("PATH", path().c_str());
    ScopedEnv display("DISPLAY", ":99");
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv session("XDG_SESSION_TYPE", nullptr);

    for (const char* program : {"xterm", "xdotool", "nm-connection-editor"})
        EXPECT_EQ(findOnPath(program), GetParam().found ? dir.file("abs/") + program : "") << program;
    const LocalTools tools = findLocalTools();
    EXPECT_EQ(tools.terminal.has_value(), GetParam().found);
    EXPECT_EQ(X11WindowLookup().canLookUp(), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(PathValues, ProgramsOnPath,
                         ::testing::Values(PathCase{"Dot", ".", false}, PathCase{"Empty", "", false},
                                           PathCase{"Colon", ":", false},
                                           PathCase{"RelativeDir", "relative/dir", false},
                                           PathCase{"Bin", "bin", false}, PathCase{"DotSlashBin", "./bin", false},
                                           PathCase{"Absolute", "ABS", true},
                                           PathCase{"RelativeBeforeAbsolute", ".:relative/dir::bin:ABS", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- X11 window lookup, with an xdotool stand-in ---------------------------------------------

constexpr WindowId kFolder = 4194305;

// The stand-in logs every call, one line each, and answers each xdotool command as the
// script on-<command> says: by default search finds nothing and the rest succeed.
class X11Desktop : public ::testing::Test {
protected:
    X11Desktop() {
        const std::string answer = "'" + dir.file("on-") + "'\"$1\"";
        dir.write("xdotool", "#!/bin/sh\necho \"$*\" >> '" + dir.file("xdotool.log") + "'\n[ -f " + answer +
                                 " ] && . " + answer + "\ncase \"$1\" in search) exit 1 ;; esac\n");
        ::chmod(dir.file("xdotool").c_str(), 0755);
    }
    void on(const std::string& command, const std::string& script) const {
        dir.write("on-" + command, script + "\nexit 0\n");
    }
    std::vector<std::string> calls() const {
        std::vector<std::string> lines;
        if (!dir.exists("xdotool.log")) return lines;
        std::istringstream log(dir.read("xdotool.log"));
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }

    TempDir dir;
    ScopedEnv path{"PATH", dir.path().c_str()};
    ScopedEnv display{"DISPLAY", ":99"};
    ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
    ScopedEnv session{"XDG_SESSION_TYPE", nullptr};
};

// Whatever the window is titled, in whatever language: the process it belongs to finds it.
TEST_F(X11Desktop, LooksOnlyAmongVisibleWindowsOfTheProcess) {
    on("search", "printf '4194305\\n4194306\\n'");
    X11WindowLookup lookup;
    EXPECT_EQ(lookup.findVisibleWindowOf(4242), kFolder);
    EXPECT_EQ(calls(), std::vector<std::string>{"search --onlyvisible --pid 4242"});
}

TEST_F(X11Desktop, NothingFoundOrAnAnswerThatIsNoWindow) {
    X11WindowLookup lookup;
    for (const char* answer : {"exit 1", "true", "echo 0", "echo 12ab", "echo ' 4194305'", "echo 4194305; exit 1"}) {
        on("search", answer);
        EXPECT_EQ(lookup.findVisibleWindowOf(4242), std::nullopt) << answer;
    }
}

TEST_F(X11Desktop, NoProcessIsNoSearch) {
    on("search", "echo 4194305");
    X11WindowLookup lookup;
    EXPECT_EQ(lookup.findVisibleWindowOf(0), std::nullopt);
    EXPECT_EQ(lookup.findVisibleWindowOf(-1), std::nullopt);
    EXPECT_TRUE(calls().empty());
}

TEST_F(X11Desktop, HungSearchIsCutOffAndCountsAsNotFound) {
    on("search", "exec /bin/sleep 30");
    X11WindowLookup lookup;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(lookup.findVisibleWindowOf(4242), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

struct ActivationCase {
    const char* name;
    std::string answer;  // the windowactivate stand-in
    bool activated;
};

class X11Activation : public X11Desktop, public ::testing::WithParamInterface<ActivationCase> {};

// A window manager that refuses or hangs leaves the window where it is, within the bound.
TEST_P(X11Activation, AsksTheWindowManagerOnceWithinTheBound) {
    on("windowactivate", GetParam().answer);
    X11WindowLookup lookup;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(lookup.activate(kFolder), GetParam().activated);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(calls(), std::vector<std::string>{"windowactivate 4194305"});
}

INSTANTIATE_TEST_SUITE_P(Answers, X11Activation,
                         ::testing::Values(ActivationCase{"Activated", "true", true},
                                           ActivationCase{"Refused", "exit 1", false},
                                           ActivationCase{"Hangs", "exec /bin/sleep 30", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SessionCase {
    const char* name;
    const char* display;
    const char* waylandDisplay;
    const char* sessionType;
    bool withXdotool;
    bool usable;
};

class X11Session : public X11Desktop, public ::testing::WithParamInterface<SessionCase> {};

// Where lookup cannot work, nothing is searched or activated.
TEST_P(X11Session, WithoutAnX11DisplayFindsAndActivatesNothing) {
    const auto& c = GetParam();
    ScopedEnv displayValue("DISPLAY", c.display);
    ScopedEnv waylandValue("WAYLAND_DISPLAY", c.waylandDisplay);
    ScopedEnv sessionValue("XDG_SESSION_TYPE", c.sessionType);
    if (!c.withXdotool) ::unlink(dir.file("xdotool").c_str());
    on("search", "echo " + std::to_string(kFolder));
    X11WindowLookup lookup;
    EXPECT_EQ(lookup.canLookUp(), c.usable);
    EXPECT_EQ(lookup.findVisibleWindowOf(4242).has_value(), c.usable);
    EXPECT_EQ(lookup.activate(kFolder), c.usable);
    const std::vector<std::string> used = {"search --onlyvisible --pid 4242", "windowactivate 4194305"};
    EXPECT_EQ(calls(), c.usable ? used : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Sessions, X11Session,
                         ::testing::Values(SessionCase{"NoDisplay", nullptr, nullptr, nullptr, true, false},
                                           SessionCase{"EmptyDisplay", "", nullptr, nullptr, true, false},
                                           SessionCase{"WaylandDisplay", ":0", "wayland-0", nullptr, true, false},
                                           SessionCase{"WaylandSession", ":0", nullptr, "wayland", true, false},
                                           SessionCase{"NoXdotool", ":0", nullptr, "x11", false, false},
                                           SessionCase{"X11Session", ":0", nullptr, "x11", true, true},
                                           SessionCase{"PlainDisplay", ":99", "", nullptr, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the connection editor as the folder, with stand-ins for it and for xdotool ----------------

TEST(ConnectionEditorArgv, OpensTheConnectionByItsUuidOrTheList) {
    FolderRequest request = networkFolderRequest("0b8f6c1e-3d1a-4c55-9a52-2f8d2c1e7a10");
    EXPECT_EQ(connectionEditorArgv(request),
              (std::vector<std::string>{"nm-connection-editor", "--edit=0b8f6c1e-3d1a-4c55-9a52-2f8d2c1e7a10"}));
    request.connectionUuid.clear();
    EXPECT_EQ(connectionEditorArgv(request), std::vector<std::string>{"nm-connection-editor"});
    // Whatever the uuid holds, it stays the value of the one option.
    request.connectionUuid = "--import=/etc/passwd";
    EXPECT_EQ(connectionEditorArgv(request),
              (std::vector<std::string>{"nm-connection-editor", "--edit=--import=/etc/passwd"}));
}

// The editor stand-in writes its process id and its arguments, then stays as long as the
// script after it says: a running editor, or one that hands the request over and ends.
class EditorFolder : public X11Desktop {
protected:
    void editor(const std::string& then) const {
        dir.write("nm-connection-editor", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir.file("editor.args") +
                                              "'\necho $$ > '" + dir.file("editor.pid.part") + "'\n/bin/mv '" +
                                              dir.file("editor.pid.part") + "' '" + dir.file("editor.pid") + "'\n" +
                                              then + "\n");
        ::chmod(dir.file("nm-connection-editor").c_str(), 0755);
    }
    pid_t editorPid() const { return std::stoi(waitForFile(dir, "editor.pid")); }
    // Ends a stand-in that is still running, as a user closing the editor would.
    static void close(pid_t editor) {
        ::kill(editor, SIGTERM);
        ::waitpid(editor, nullptr, 0);
    }
};

TEST_F(EditorFolder, WaitsForTheWindowOfTheEditorItStartedAndShowsIt) {
    editor("exec /bin/sleep 30");
    // The window shows from the third look on.
    const std::string counter = "'" + dir.file("searches") + "'";
    on("search", "n=0; [ -f " + counter + " ] && read -r n < " + counter + "; echo $((n+1)) > " + counter +
                     "; [ $n -ge 2 ] && echo 4194305 || exit 1");
    ConnectionEditorFolder folder;
    ASSERT_TRUE(folder.open(networkFolderRequest("0b8f6c1e-3d1a-4c55-9a52-2f8d2c1e7a10")));
    const pid_t started = editorPid();
    EXPECT_EQ(dir.read("editor.args"), "--edit=0b8f6c1e-3d1a-4c55-9a52-2f8d2c1e7a10\n");

    EXPECT_EQ(folder.look().state, FolderWindow::State::NotYet);
    EXPECT_EQ(folder.look().state, FolderWindow::State::NotYet);
    const FolderWindow shown = folder.look();
    EXPECT_EQ(shown.state, FolderWindow::State::Shown);
    EXPECT_EQ(shown.window, kFolder);
    EXPECT_TRUE(folder.showEntry(shown.window));

    const std::string search = "search --onlyvisible --pid " + std::to_string(started);
    EXPECT_EQ(calls(), (std::vector<std::string>{search, search, search, "windowactivate 4194305"}));
    close(started);
}

TEST_F(EditorFolder, AnEditorThatHandsTheRequestOverEndsTheWait) {
    editor("exit 0");
    on("search", "echo 4194305");
    ConnectionEditorFolder folder;
    ASSERT_TRUE(folder.open(networkFolderRequest("")));
    editorPid();
    EXPECT_EQ(dir.read("editor.args"), "\n");  // no arguments: the list
    FolderWindow found;
    for (int look = 0; look < 250 && found.state != FolderWindow::State::Unseeable; ++look) {
        found = folder.look();
        if (found.state != FolderWindow::State::Unseeable) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(found.state, FolderWindow::State::Unseeable);
    EXPECT_EQ(folder.look().state, FolderWindow::State::Unseeable);
    // Reaped: nothing of it is left to this process.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(EditorFolder, WithoutTheEditorNothingStartsAndNothingIsWaitedFor) {
    ConnectionEditorFolder folder;
    EXPECT_FALSE(folder.open(networkFolderRequest("")));
    EXPECT_EQ(folder.look().state, FolderWindow::State::Unseeable);
    EXPECT_TRUE(calls().empty());
}

TEST_F(EditorFolder, WithoutADisplayTheEditorStartsAndIsNotWaitedFor) {
    ScopedEnv noDisplay("DISPLAY", nullptr);
    editor("exec /bin/sleep 30");
    ConnectionEditorFolder folder;
    ASSERT_TRUE(folder.open(networkFolderRequest("")));
    const pid_t started = editorPid();
    EXPECT_EQ(folder.look().state, FolderWindow::State::Unseeable);
    EXPECT_TRUE(calls().empty());
    close(started);
}

// An editor from an earlier configure may still be open when the next one starts another;
// each is reaped once it ends, and one still open is left to the user.
TEST_F(EditorFolder, EditorsAreReapedOnceTheyEndAndLeftOpenOtherwise) {
    editor("exec /bin/sleep 30");
    pid_t first = 0;
    {
        ConnectionEditorFolder folder;
        ASSERT_TRUE(folder.open(networkFolderRequest("")));
        first = editorPid();
        ::unlink(dir.file("editor.pid").c_str());
        editor("exit 0");
        ASSERT_TRUE(folder.open(networkFolderRequest("")));
        const pid_t second = editorPid();
        EXPECT_NE(second, first);
        for (int look = 0; look < 250 && folder.look().state != FolderWindow::State::Unseeable; ++look)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(::kill(first, 0), 0);  // the first editor still runs, a child of this process
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), 0);
    close(first);
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace qirvel::testing
