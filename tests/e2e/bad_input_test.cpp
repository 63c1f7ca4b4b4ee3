// SPDX-License-Identifier: GPL-3.0-or-later
// The real program started over hostile settings files and command lines: it never crashes,
// never sends a typed address anywhere it does not name, and leaves the file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "processes.h"

namespace qirvel::testing {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

std::string binaryBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

struct ProgramRun : ProgramSandbox {
    ProgramRun() : ProgramSandbox({"--lifetime", "60"}, "http_connect_timeout_ms=1500\nhttp_stall_timeout_ms=1500\n") {}
};

struct HostileFile {
    const char* name;
    std::string (*content)();
};

const HostileFile kFiles[] = {
    {"BinaryBytes",
     [] {
         return binaryBytes(1 << 16, 7) + "\r\nuname=ad\x00min\xff"s + "\r\nppplogin=\xfe\xff\x80" +
                binaryBytes(512, 8) + "\r\nmode=\x01\r\nifconfig=\xff\r\ndevice=ZXDSL 531BII\x00\r\n"s;
     }},
    {"TenMegabytes",
     [] {
         std::string text;
         while (text.size() < 10u << 20) text += "wlanpasswd=" + std::string(4000, 'w') + "\r\n";
         return text + "ppplogin=" + std::string(2u << 20, 'l') + "\r\n";
     }},
    {"LongLines",
     [] {
         return std::string(100000, 'k') + "=v\r\nupasswd=" + std::string(100000, 'u') +
                "\r\nppplogin=" + std::string(100000, 'l') + "\r\nwlanpasswd=" + std::string(100000, 'w') +
                "\r\nmode=" + std::string(100000, '1') + "\r\nifconfig= " + std::string(100000, '0') + "1 \r\n" +
                std::string(100000, '=') + "\r\n" + std::string(100000, 'x');
     }},
};

void PrintTo(const HostileFile& file, std::ostream* out) { *out << file.name; }

class HostileSettingsFile : public ::testing::TestWithParam<std::tuple<HostileFile, const char*>> {};

TEST_P(HostileSettingsFile, ProgramStartsAndEndsWithoutTouchingIt) {
    const auto& [file, arguments] = GetParam();
    ProgramRun run;
    // Wherever the file leads, nothing may leave loopback: the address is the simulator's.
    const std::string content = file.content() + "\r\ndeviceip=" + run.sim.address() + "\r\n";
    run.temp.write("qirvel.txt", content);

    const RunResult result = run.run(arguments);
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(run.temp.read("qirvel.txt"), content);
    EXPECT_TRUE(run.modemRequests().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSettingsFile,
                         ::testing::Combine(::testing::ValuesIn(kFiles),
                                            ::testing::Values("--exit", "--dev:ZXDSL 531BII--exit")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::string(std::get<1>(info.param)) == "--exit" ? "_Exit" : "_DevExit");
                         });

// An address from the settings file goes into every URL; anything but a plain host and port
// must reach nobody, and the commands that would have used it end quietly.
TEST(HostileAddress, SettingsAddressThatIsNotAnAddressSendsNothing) {
    ProgramRun run;
    const std::string port = std::to_string(run.sim.port());
    const std::string addresses[] = {
        "127.0.0.1:" + port + "/evil?x",  "127.0.0.1:" + port + "#x",
        "admin:vusto@127.0.0.1:" + port,  "127.0.0.1 " + port,
        "127.0.0.1:" + port + "\x01",     "[::1]:" + port + "]",
        "127.0.0.1:" + port + ":" + port, "127.0.0.1:-" + port,
    };
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        const std::string content = "deviceip=" + address + "\r\nuname=admin\r\nupasswd=vusto\r\n";
        run.temp.write("qirvel.txt", content);
        const RunResult result = run.run("--dev:ZXDSL 831--relogin--reboot--resetdsl--exit");
        ASSERT_FALSE(result.timedOut) << result.output;
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_LT(result.elapsed, 10s);
        EXPECT_EQ(run.temp.read("qirvel.txt"), content);
    }
    EXPECT_TRUE(run.modemRequests().empty());
}

// Command lines nobody would type: the program takes what it understands and ends.
TEST(HostileCommandLine, ProgramEndsCleanly) {
    std::string manySeparators;
    for (int i = 0; i < 20000; ++i) manySeparators += "--";
    const std::string lines[] = {
        "--dev:" + std::string(100000, 'x') + "--exit", "--dev:\xff\xfe\x01ZXDSL 531BII\x7f--exit",
        "--dev:ZXDSL 531BII:extra:more--exit",          manySeparators + "exit",
        "--" + binaryBytes(4096, 9) + "--exit",         "--EXIT--dev:ZXDSL 831--Exit--exit",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 40));
        ProgramRun run;
        run.temp.write("qirvel.txt", "deviceip=" + run.sim.address() + "\r\n");
        std::string argument = line;
        std::replace(argument.begin(), argument.end(), '\0', ' ');  // an argument cannot hold NUL
        const RunResult result = run.run(argument);
        ASSERT_FALSE(result.timedOut) << result.output;
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(run.temp.read("qirvel.txt"), "deviceip=" + run.sim.address() + "\r\n");
        EXPECT_TRUE(run.modemRequests().empty());
    }
}

}  // namespace
}  // namespace qirvel::testing
