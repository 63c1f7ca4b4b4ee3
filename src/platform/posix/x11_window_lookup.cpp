// SPDX-License-Identifier: GPL-3.0-or-later
// xdotool runs bounded in time, from argument lists; a hung X server never hangs the program.
#include "platform/posix/x11_window_lookup.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/posix/posix_process_starter.h"

namespace qirvel {

namespace {

constexpr std::chrono::milliseconds kXdotoolLimit{2000};
constexpr int kTypingDelayMs = 20;

// Typing goes on while the program does, so coreutils' timeout bounds it: the usual limit
// plus the time the keystroke delay itself takes.
std::string typingLimitSeconds(const std::string& text) {
    const auto typing = std::chrono::milliseconds(kTypingDelayMs * static_cast<long long>(text.size()));
    return std::to_string(std::chrono::ceil<std::chrono::seconds>(kXdotoolLimit + typing).count());
}

bool readUntilEnd(int fd, std::chrono::steady_clock::time_point deadline, std::string& output) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd descriptor{fd, POLLIN, 0};
        if (::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[512];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got > 0) output.append(buffer, static_cast<std::size_t>(got));
    }
}

// The program's standard output when it ran to a successful end within the limit; nothing
// when it could not run, failed or overran the limit (it is killed then).
std::optional<std::string> runCaptured(const std::vector<std::string>& arguments) {
    const ChildProgram program(arguments);
    if (!program.found()) return std::nullopt;
    int outputPipe[2];
    if (::pipe2(outputPipe, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        program.exec(outputPipe[1], -1);
        ::_exit(127);
    }
    ::close(outputPipe[1]);
    std::string output;
    const bool finished =
        child > 0 && readUntilEnd(outputPipe[0], std::chrono::steady_clock::now() + kXdotoolLimit, output);
    ::close(outputPipe[0]);
    if (child < 0) return std::nullopt;
    if (!finished) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
}

// xdotool names a window by its decimal id, one a line; the first line counts.
std::optional<WindowId> firstWindowId(const std::string& output) {
    const std::string_view line = std::string_view(output).substr(0, output.find('\n'));
    WindowId id = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), id);
    if (error != std::errc() || end != line.data() + line.size() || line.empty() || id == 0) return std::nullopt;
    return id;
}

std::optional<WindowId> xdotoolWindow(const std::vector<std::string>& arguments) {
    const auto output = runCaptured(arguments);
    return output ? firstWindowId(*output) : std::nullopt;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool isWaylandSession() {
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return isSet("WAYLAND_DISPLAY") || (session != nullptr && std::string_view(session) == "wayland");
}

}  // namespace

std::string exactTitlePattern(const std::string& title) {
    constexpr std::string_view special = "\\^$.|?*+()[]{}";
    std::string pattern = "^";
    for (const char ch : title) {
        if (special.find(ch) != std::string_view::npos) pattern += '\\';
        pattern += ch;
    }
    return pattern + "$";
}

X11WindowLookup::X11WindowLookup() {
    usable_ =
        isSet("DISPLAY") && !isWaylandSession() && !findOnPath("xdotool").empty() && !findOnPath("timeout").empty();
}

X11WindowLookup::~X11WindowLookup() { reapTyping(true); }

std::optional<WindowId> X11WindowLookup::findVisibleWindow(const std::string& title) {
    if (!usable_) return std::nullopt;
    return xdotoolWindow({"xdotool", "search", "--onlyvisible", "--name", exactTitlePattern(title)});
}

bool X11WindowLookup::typeInto(WindowId window, const std::string& text) {
    reapTyping(false);
    if (!usable_) return false;
    const std::string id = std::to_string(window);
    // A window manager may refuse the focus; whatever kept it then must not get the keys.
    if (!runCaptured({"xdotool", "windowactivate", "--sync", id})) return false;
    if (xdotoolWindow({"xdotool", "getactivewindow"}) != window) return false;
    const pid_t child = startChild({"timeout", "-s", "KILL", typingLimitSeconds(text), "xdotool", "type", "--delay",
                                    std::to_string(kTypingDelayMs), "--", text});
    if (child < 0) return false;
    typing_.push_back(child);
    return true;
}

void X11WindowLookup::reapTyping(bool wait) {
    std::erase_if(typing_, [wait](pid_t child) {
        int status = 0;
        pid_t reaped;
        while ((reaped = ::waitpid(child, &status, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {
        }
        return reaped != 0;
    });
}

}  // namespace qirvel
