// SPDX-License-Identifier: GPL-3.0-or-later
// xdotool runs bounded in time, from argument lists; a hung X server never hangs the program.
#include "adapters/posix/x11_window_lookup.h"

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

#include "adapters/posix/posix_process_starter.h"

namespace qirvel {

namespace {

constexpr std::chrono::milliseconds kXdotoolLimit{2000};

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

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool isWaylandSession() {
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return isSet("WAYLAND_DISPLAY") || (session != nullptr && std::string_view(session) == "wayland");
}

}  // namespace

X11WindowLookup::X11WindowLookup() {
    usable_ = isSet("DISPLAY") && !isWaylandSession() && !findOnPath("xdotool").empty();
}

std::optional<WindowId> X11WindowLookup::findVisibleWindowOf(pid_t process) {
    if (!usable_ || process <= 0) return std::nullopt;
    const auto output = runCaptured({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(process)});
    return output ? firstWindowId(*output) : std::nullopt;
}

bool X11WindowLookup::activate(WindowId window) {
    return usable_ && runCaptured({"xdotool", "windowactivate", std::to_string(window)}).has_value();
}

}  // namespace qirvel
