// SPDX-License-Identifier: GPL-3.0-or-later
// Linux stand-ins for the Windows console probes, started detached and never through a shell parse.
#include "adapters/posix/posix_process_starter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace qirvel {

namespace {

const Terminal kTerminals[] = {
    {"x-terminal-emulator", "-e"},  // Debian's alternative takes "-e program args..."
    {"gnome-terminal", "--"},      {"konsole", "-e"}, {"xfce4-terminal", "-x"}, {"xterm", "-e"},
};

// cmd's "/k" keeps the console open for reading; this waits for Enter after the tool ends.
// The tool and every typed value reach sh as positional parameters and run as "$@", so no
// value is ever parsed as shell syntax: the script itself is this fixed text.
constexpr char kKeepOpenScript[] = "\"$@\"; read -r line";

bool isExecutableFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool startsLikeOption(const std::string& value) { return !value.empty() && value.front() == '-'; }

std::optional<std::vector<std::string>> probeArgv(const ShellCommand& command, const LocalTools& tools) {
    const auto& values = command.arguments;
    switch (command.kind) {
        case CommandKind::IpConfig: return std::vector<std::string>{"ip", "address"};
        case CommandKind::Ping:
            // Four echoes and an end, as on Windows, so the window keeps the summary.
            if (values.size() != 1) return std::nullopt;
            return std::vector<std::string>{"ping", "-c", "4", values[0]};
        case CommandKind::Telnet:
            if (values.size() != 2) return std::nullopt;
            if (tools.hasTelnet) return std::vector<std::string>{"telnet", values[0], values[1]};
            return std::vector<std::string>{"nc", "-v", values[0], values[1]};
        case CommandKind::TraceRoute:
            if (values.size() != 1) return std::nullopt;
            return std::vector<std::string>{"traceroute", "-n", values[0]};
    }
    return std::nullopt;
}

std::vector<std::string> inTerminal(const Terminal& terminal, const std::vector<std::string>& tool) {
    std::vector<std::string> argv = {terminal.program, terminal.runOption, "sh", "-c", kKeepOpenScript, "sh"};
    argv.insert(argv.end(), tool.begin(), tool.end());
    return argv;
}

void resetSignals() {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (const int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGCHLD, SIGTERM, SIGHUP})
        ::sigaction(signal, &defaults, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

void closeInheritedDescriptors(int keptFd) {
    if (keptFd < 3) {
        ::close_range(3, ~0U, 0);
        return;
    }
    if (keptFd > 3) ::close_range(3, static_cast<unsigned>(keptFd) - 1, 0);
    ::close_range(static_cast<unsigned>(keptFd) + 1, ~0U, 0);
}

// Returns only in the intermediate child, which then ends at once.
void forkGrandchild(const ChildProgram& program, int errorFd) {
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0) program.exec(-1, errorFd);
    if (grandchild <= 0) {
        const int error = errno;
        [[maybe_unused]] const auto written = ::write(errorFd, &error, sizeof error);
    }
}

}  // namespace

std::string findOnPath(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos) return isExecutableFile(program) ? program : std::string();
    const char* path = std::getenv("PATH");
    const std::string directories = path != nullptr ? path : "";
    for (std::size_t start = 0; start <= directories.size();) {
        const std::size_t colon = std::min(directories.find(':', start), directories.size());
        // An empty or relative entry would mean the working directory or a place under it,
        // wherever the program happens to have been started; a program is never taken from there.
        if (colon > start && directories[start] == '/') {
            const std::string candidate = directories.substr(start, colon - start) + "/" + program;
            if (isExecutableFile(candidate)) return candidate;
        }
        start = colon + 1;
    }
    return {};
}

LocalTools findLocalTools() {
    LocalTools tools;
    for (const auto& terminal : kTerminals) {
        if (!findOnPath(terminal.program).empty()) {
            tools.terminal = terminal;
            break;
        }
    }
    tools.hasTelnet = !findOnPath("telnet").empty();
    return tools;
}

std::vector<std::string> posixArgv(const ShellCommand& command, const LocalTools& tools) {
    for (const auto& value : command.arguments)
        if (startsLikeOption(value)) return {};
    const auto tool = probeArgv(command, tools);
    if (!tool || !tools.terminal) return {};
    return inTerminal(*tools.terminal, *tool);
}

ChildProgram::ChildProgram(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {
    if (arguments_.empty()) return;
    path_ = findOnPath(arguments_.front());
    for (auto& argument : arguments_) argv_.push_back(argument.data());
    argv_.push_back(nullptr);
}

void ChildProgram::exec(int outputFd, int keptFd) const {
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
    if (outputFd >= 0) ::dup2(outputFd, STDOUT_FILENO);
    closeInheritedDescriptors(keptFd);
    resetSignals();
    ::execv(path_.c_str(), argv_.data());
}

bool startDetached(const std::vector<std::string>& arguments) {
    const ChildProgram program(arguments);
    if (!program.found()) return false;
    // Closes on a successful exec; carries errno back when the exec fails.
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) return false;
    const pid_t intermediate = ::fork();
    if (intermediate == 0) {
        ::close(errorPipe[0]);
        forkGrandchild(program, errorPipe[1]);
        ::_exit(0);
    }
    ::close(errorPipe[1]);
    bool started = false;
    if (intermediate > 0) {
        int status = 0;
        while (::waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
        }
        int error = 0;
        ssize_t got;
        while ((got = ::read(errorPipe[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        started = got == 0;
    }
    ::close(errorPipe[0]);
    return started;
}

pid_t startChild(const std::vector<std::string>& arguments) {
    const ChildProgram program(arguments);
    if (!program.found()) return -1;
    // Closes on a successful exec; carries errno back when the exec fails.
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(errorPipe[0]);
        ::setsid();
        program.exec(-1, errorPipe[1]);
        const int error = errno;
        [[maybe_unused]] const auto written = ::write(errorPipe[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(errorPipe[1]);
    if (child < 0) {
        ::close(errorPipe[0]);
        return -1;
    }
    int error = 0;
    ssize_t got;
    while ((got = ::read(errorPipe[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(errorPipe[0]);
    if (got == 0) return child;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return -1;
}

bool PosixProcessStarter::start(const ShellCommand& command) {
    const auto argv = posixArgv(command, findLocalTools());
    return !argv.empty() && startDetached(argv);
}

}  // namespace qirvel
