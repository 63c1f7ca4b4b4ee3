// SPDX-License-Identifier: GPL-3.0-or-later
// Test doubles for the platform seams and the views: scripted, recording, never blocking.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/app_context.h"
#include "base/views.h"
#include "dialup/dial_up.h"
#include "modem/modem_link.h"

namespace qirvel::testing {

// A page holding one HTML table of these rows, each cell a <td>, as the modem lays out its pages.
std::string tablePage(const std::vector<std::vector<std::string>>& rows);

// Answers by path; records every call. An unscripted path gets "no answer at all".
class FakeTransport : public HttpTransport {
public:
    HttpAnswer send(const HttpCall& call) override;

    void answer(const std::string& path, std::string body, int status = 200);
    void noAnswer(const std::string& path);  // e.g. after an earlier answer() for the path
    // The request goes out, then the peer drops the connection before any answer.
    void cutAfterSending(const std::string& path);
    std::vector<std::string> paths() const;

    std::vector<HttpCall> calls;
    std::function<void(const HttpCall&)> onSend;  // runs before answering

private:
    std::map<std::string, HttpAnswer> answers_;
};

struct ShownBox {
    std::string text;
    std::string title;
    MsgIcon icon;
    MsgButtons buttons;

    bool operator==(const ShownBox&) const = default;
};

// So that a failed comparison shows the box as a reader would describe it.
void PrintTo(const ShownBox& box, std::ostream* out);

// Message and input boxes and save dialogs take their answers from a queue (Yes / the preset /
// a cancel by default).
class ScriptedToolkit : public Toolkit {
public:
    MsgAnswer messageBox(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) override;
    std::string inputBox(const std::string& prompt, const std::string& title, const std::string& preset) override;
    std::string saveFileDialog(const std::string& title, const std::string& suggestedPath,
                               const std::string& filter) override;
    void processEvents() override;
    void endProgram() override { ++endCount; }

    void setNextAnswer(MsgAnswer answer) { answers.push_back(answer); }
    void setNextInput(std::string text) { inputs.push_back(std::move(text)); }
    void setNextSavePath(std::string path) { savePaths.push_back(std::move(path)); }

    std::deque<MsgAnswer> answers;
    std::deque<std::string> inputs;
    std::vector<ShownBox> boxes;
    struct ShownInput {
        std::string prompt;
        std::string title;
        std::string preset;
    };
    std::vector<ShownInput> inputsShown;
    std::deque<std::string> savePaths;
    struct ShownSaveDialog {
        std::string title;
        std::string suggestedPath;
        std::string filter;
    };
    std::vector<ShownSaveDialog> saveDialogsShown;
    int processEventsCount = 0;
    int endCount = 0;
    std::function<void()> onProcessEvents;
};

class FakeClock : public Clock {
public:
    std::chrono::steady_clock::time_point now() const override { return current; }
    void sleepFor(std::chrono::milliseconds duration) override {
        current += duration;
        slept += duration;
    }
    void advance(std::chrono::milliseconds duration) { current += duration; }

    std::chrono::steady_clock::time_point current{};
    std::chrono::milliseconds slept{0};
};

// Calendar time the test sets and moves, in a zone of a fixed offset.
class FakeWallClock : public WallClock {
public:
    std::int64_t secondsNow() const override { return now; }
    int utcOffsetAt(std::int64_t) const override { return utcOffset; }

    std::int64_t now = 1709251200;  // 2024-03-01T00:00:00Z
    int utcOffset = 0;
};

class FakeProcessStarter : public ProcessStarter {
public:
    bool start(const ShellCommand& command) override {
        started.push_back(command);
        return result;
    }
    std::vector<ShellCommand> started;
    bool result = true;
};

// The window of existing[i] has the id kFirstWindowId + i.
class FakeWindowLookup : public WindowLookup {
public:
    static constexpr WindowId kFirstWindowId = 0x400001;

    bool canLookUp() const override { return usable; }
    std::optional<WindowId> findVisibleWindow(const std::string& title) override;
    bool typeInto(WindowId window, const std::string& text) override;

    bool usable = true;                 // false: a desktop where nothing can be looked up
    std::vector<std::string> existing;  // titles of the windows that are shown
    int appearsAfterLookups = 0;        // lookups before the windows show up
    int lookups = 0;
    std::vector<std::string> keystrokes;
    std::vector<WindowId> typedInto;  // the window of each entry of keystrokes
};

class FakeRasApi : public RasApi {
public:
    int32_t queryEntrySize(uint32_t& size) override {
        size = entrySize;
        return queryResult;
    }
    int32_t setEntryProperties(const std::string& entryName, const std::vector<uint8_t>& image,
                               uint32_t size) override {
        writes.push_back({entryName, image, size});
        return writeResult;
    }
    std::string location() const override { return path; }
    struct Write {
        std::string name;
        std::vector<uint8_t> image;
        uint32_t size;
    };
    uint32_t entrySize = 2088;
    int32_t queryResult = kRasErrorBufferTooSmall;
    int32_t writeResult = 0;
    std::string path = "/home/user/.config/qirvel/rasphone.pbk";
    std::vector<Write> writes;
};

// A manager that answers and takes every connection, unless told otherwise.
class FakeNetworkManager : public NetworkManager {
public:
    bool available() override {
        ++availabilityChecks;
        return answers;
    }
    // Tried whether or not a manager answers; without one, nothing is put.
    PutConnectionResult putPppoeConnection(const PppoeConnection& connection) override {
        puts.push_back(connection);
        if (onPut) onPut(connection);
        if (!answers) return {PutConnectionResult::Outcome::Absent, "org.freedesktop.DBus.Error.ServiceUnknown"};
        return result;
    }

    bool answers = true;
    PutConnectionResult result{PutConnectionResult::Outcome::Created, {}};
    int availabilityChecks = 0;
    std::vector<PppoeConnection> puts;
    std::function<void(const PppoeConnection&)> onPut;
};

class FakeMainView : public MainView {
public:
    std::string infoText() const override { return info; }
    void setInfoText(const std::string& text) override {
        info = text;
        infoHistory.push_back(text);
    }
    void notice(bool show) override { notices.push_back(show); }
    void setModelLabel(const std::string& text) override { modelLabel = text; }

    std::string info;
    std::vector<std::string> infoHistory;
    std::vector<bool> notices;
    std::string modelLabel = ".";
};

// The profile of every test: each modem address is a loopback one that nothing listens on,
// and the probes go to this machine.
ProviderProfile loopbackTestProfile();

// The modem as a test of an operation sees it: the run's state, a scripted transport and
// toolkit, and the page tables.
struct FakeModem {
    FakeModem();

    ModemLink link() { return ModemLink(state, http); }

    AppState state;
    FakeTransport http;
    ScriptedToolkit toolkit;
    PageTables tables;
};

// The dial-up step over fakes.
struct FakeComputer {
    DialUpSeams dialUp(Toolkit& toolkit) {
        return {
            ras,    networkManager, processes, windows, toolkit, clock, std::chrono::milliseconds(folderWaitLimitMs),
            notices};
    }

    FakeClock clock;
    FakeProcessStarter processes;
    FakeWindowLookup windows;
    FakeRasApi ras;
    FakeNetworkManager networkManager;
    DialUpNotices notices;
    int folderWaitLimitMs = 15000;
};

// A whole window context over fakes.
struct TestContext : FakeModem {
    TestContext();

    ProviderProfile profile;
    FakeClock clock;
    FakeProcessStarter processes;
    FakeWindowLookup windows;
    FakeRasApi ras;
    FakeNetworkManager networkManager;
    FakeWallClock wallClock;
    AppContext context;
};

}  // namespace qirvel::testing
