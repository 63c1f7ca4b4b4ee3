// xdotool runs bounded in time, from argument lists; a hung X server never hangs the program.
#include "platform/posix/x11_window_lookup.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/posix/posix_process_starter.h"

namespace qirvel {

namespace {

constexpr std::chrono::milliseconds kXdotoolLimit{2000};
constexpr int kTypingDelayMs = 20;

// Typing runs detached, so coreutils' timeout bounds it: the usual limit plus the time the
// keystroke delay itself takes.
std::string typingLimitSeconds(const std::string& text) {
    const auto typing = std::chrono::milliseconds(kTypingDelayMs * static_cast<long long>(text.size()));
    return std::to_string(std::chrono::ceil<std::chrono::seconds>(kXdotoolLimit + typing).count());
}

bool readUntilEnd(int fd, std::chrono::steady_clock::time_point deadline, std::string& output) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd descriptor{fd, POLLIN, 0};
        if (::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[512];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got > 0) output.append(buffer, static_cast<std::size_t>(got));
    }
}

// The program's standard output, or nothing when it could not run or overran the limit
// (it is killed then).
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
    const bool finished = child > 0 && readUntilEnd(outputPipe[0], std::chrono::steady_clock::now() + kXdotoolLimit, output);
    ::close(outputPipe[0]);
    if (child < 0) return std::nullopt;
    if (!finished) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished) return std::nullopt;
    return output;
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
    const char* display = std::getenv("DISPLAY");
    usable_ = display != nullptr && *display != '\0' && !findOnPath("xdotool").empty();
}

bool X11WindowLookup::windowExists(const std::string& title) {
    if (!usable_) return false;
    const auto found = runCaptured({"xdotool", "search", "--name", exactTitlePattern(title)});
    return found && found->find_first_not_of(" \t\r\n") != std::string::npos;
}

void X11WindowLookup::sendKeystrokes(const std::string& text) {
    if (!usable_) return;
    startDetached({"timeout", "-s", "KILL", typingLimitSeconds(text), "xdotool", "type", "--delay",
                   std::to_string(kTypingDelayMs), "--", text});
}

}  // namespace qirvel
