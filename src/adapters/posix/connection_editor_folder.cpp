// SPDX-License-Identifier: GPL-3.0-or-later
// nm-connection-editor started as a child and its window found by the process, not the title.
#include "adapters/posix/connection_editor_folder.h"

#include <sys/wait.h>

#include <cerrno>

#include "adapters/posix/posix_process_starter.h"

namespace qirvel {

namespace {

// True once the child has ended and is reaped; a child that is not ours counts as ended.
bool reapedNow(pid_t child) {
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(child, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    return reaped != 0;
}

}  // namespace

std::vector<std::string> connectionEditorArgv(const FolderRequest& request) {
    std::vector<std::string> argv = {"nm-connection-editor"};
    // One word with the option, so that no uuid can ever stand as an option of its own.
    if (!request.connectionUuid.empty()) argv.push_back("--edit=" + request.connectionUuid);
    return argv;
}

ConnectionEditorFolder::~ConnectionEditorFolder() { reapEnded(); }

void ConnectionEditorFolder::reapEnded() {
    std::erase_if(earlier_, reapedNow);
    if (editor_ > 0 && reapedNow(editor_)) editor_ = -1;
}

bool ConnectionEditorFolder::open(const FolderRequest& request) {
    reapEnded();
    if (editor_ > 0) earlier_.push_back(editor_);
    editor_ = startChild(connectionEditorArgv(request));
    return editor_ > 0;
}

FolderWindow ConnectionEditorFolder::look() {
    if (!windows_.canLookUp()) return {FolderWindow::State::Unseeable};
    // An editor already running takes the request over from the one just started, which ends
    // at once: the window is the other's then, and there is nothing of ours to wait for.
    if (editor_ <= 0 || reapedNow(editor_)) {
        editor_ = -1;
        return {FolderWindow::State::Unseeable};
    }
    if (const auto window = windows_.findVisibleWindowOf(editor_)) return {FolderWindow::State::Shown, *window};
    return {FolderWindow::State::NotYet};
}

bool ConnectionEditorFolder::showEntry(WindowId window) { return windows_.activate(window); }

}  // namespace qirvel
