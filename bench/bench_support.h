// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks against zxdsl-sim share: its address, scratch space, figures, stand-ins.

// The stand-ins for the windows never block and never wait, so only the logic is measured.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/app_context.h"
#include "base/views.h"
#include "dialup/dial_up.h"
#include "modem/configure.h"
#include "modem/modem_choice.h"
#include "modem/modem_link.h"
#include "modem/pvc.h"

namespace qirvel::bench {

// Elapsed real time of a measure, beside the CPU time it took.
using Stopwatch = std::chrono::steady_clock;

// The one argument: "127.0.0.1:PORT" of a simulator the caller started. Anything that is not
// a loopback address is refused, so no benchmark can reach a real modem.
inline std::string simulatorAddress(int argc, char** argv) {
    if (argc != 2 || std::strncmp(argv[1], "127.", 4) != 0 || std::strchr(argv[1], ':') == nullptr) {
        std::fprintf(stderr, "usage: %s 127.0.0.1:PORT (a zxdsl-sim you started)\n", argv[0]);
        std::exit(2);
    }
    return argv[1];
}

inline ProviderProfile loopbackProfile(const std::string& address) {
    ProviderProfile profile;
    profile.defaultModemAddress = address;
    profile.ethernetModemAddress = address;
    profile.usbModemAddress = address;
    profile.httpConnectTimeoutMs = 2000;
    profile.httpStallTimeoutMs = 5000;
    return profile;
}

// Removed with everything in it when the benchmark ends.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qirvel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    std::string file(const char* name) const { return (path_ / name).string(); }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline double milliseconds(Stopwatch::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// User plus system time of this process so far.
inline double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A run that needs a box has gone wrong: the benchmark would measure an error path.
class QuietToolkit : public Toolkit {
public:
    MsgAnswer messageBox(const std::string& text, const std::string&, MsgIcon, MsgButtons) override {
        std::fprintf(stderr, "unexpected message box: %s\n", text.c_str());
        std::exit(1);
    }
    std::string inputBox(const std::string&, const std::string&, const std::string& preset) override { return preset; }
    void processEvents() override {}
    void endProgram() override {}
};

class NoProcesses : public ProcessStarter {
public:
    bool start(const ShellCommand&) override { return true; }
};

// The folder window is there at once, or never.
class FixedWindows : public WindowLookup {
public:
    explicit FixedWindows(bool folderShown) : folderShown_(folderShown) {}
    bool canLookUp() const override { return true; }
    std::optional<WindowId> findVisibleWindow(const std::string&) override {
        return folderShown_ ? std::optional<WindowId>(1) : std::nullopt;
    }
    bool typeInto(WindowId, const std::string&) override { return true; }

private:
    bool folderShown_;
};

class NoPhoneBook : public RasApi {
public:
    int32_t queryEntrySize(uint32_t&) override { return kRasErrorCannotOpenPhoneBook; }
    int32_t setEntryProperties(const std::string&, const std::vector<uint8_t>&, uint32_t) override {
        return kRasErrorCannotOpenPhoneBook;
    }
    std::string location() const override { return {}; }
};

// Takes every connection at once, as a network manager that needs no authorisation would.
class AcceptingNetworkManager : public NetworkManager {
public:
    bool available() override { return true; }
    PutConnectionResult putPppoeConnection(const PppoeConnection&) override {
        ++connectionsPut;
        return {PutConnectionResult::Outcome::Created, {}};
    }
    int connectionsPut = 0;
};

class IgnoredMainView : public MainView {
public:
    std::string infoText() const override { return info_; }
    void setInfoText(const std::string& text) override { info_ = text; }
    void notice(bool) override {}
    void setModelLabel(const std::string&) override {}

private:
    std::string info_;
};

class HiddenProgress : public ProgressView, public ProgressHost {
public:
    void setStatus(const std::string&) override {}
    ProgressView& open(bool) override { return *this; }
    void close() override {}
};

class EthernetChoice : public InterfaceChooser {
public:
    ModemPort chooseInterface(ModemPort) override { return ModemPort::Ethernet; }
};

// The "Настройка Модема" frame filled in by a subscriber.
class FilledSetup : public ModemSetupView {
public:
    FilledSetup(std::string login, std::string password, ConnectionMode mode, bool iptv)
        : login_(std::move(login)), password_(std::move(password)), mode_(mode), iptv_(iptv) {}
    std::string pppLogin() const override { return login_; }
    std::string pppPassword() const override { return password_; }
    void setPppLogin(const std::string& text) override { login_ = text; }
    void setPppPassword(const std::string& text) override { password_ = text; }
    ConnectionMode mode() const override { return mode_; }
    bool iptvTicked() const override { return iptv_; }

private:
    std::string login_;
    std::string password_;
    ConnectionMode mode_;
    bool iptv_;
};

// A subscriber's bridge configure with IPTV on a 531BII, from a fresh state each time, through
// whatever transport, toolkit, phone book and network manager a benchmark puts under it.
class BridgeConfigure {
public:
    BridgeConfigure(const ProviderProfile& profile, Toolkit& toolkit, RasApi& phoneBook, NetworkManager& networkManager,
                    ProcessStarter& processes, WindowLookup& windows, Clock& clock)
        : profile_(profile), toolkit_(toolkit), dialUp_{phoneBook,
                                                        networkManager,
                                                        processes,
                                                        windows,
                                                        toolkit,
                                                        clock,
                                                        std::chrono::milliseconds(profile.folderWaitLimitMs),
                                                        notices_} {}

    void run(HttpTransport& http) {
        AppState state = startState(profile_);
        state.model = "ZXDSL 531BII";
        PageTables tables;
        FilledSetup setup("ppp123456@kvt", "secret", ConnectionMode::Bridge, true);
        HiddenProgress progress;
        EthernetChoice interfaceDialog;
        ComputerSetup computer(state, interfaceDialog, dialUp_);
        configureModem(ModemLink(state, http), toolkit_, profile_, tables.wanTable, {mainView_, setup, progress},
                       computer);
    }

    // What the configure wrote into the main window last.
    std::string infoText() const { return mainView_.infoText(); }

private:
    const ProviderProfile& profile_;
    Toolkit& toolkit_;
    DialUpNotices notices_;
    DialUpSeams dialUp_;
    IgnoredMainView mainView_;
};

}  // namespace qirvel::bench
