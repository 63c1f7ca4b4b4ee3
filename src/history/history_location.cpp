// Where the line history file lives: the base directory convention for user data.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "history/history_store.h"

namespace qirvel {

namespace {

std::string withoutTrailingSlashes(std::string directory) {
    while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    return directory;
}

// The convention ignores a relative XDG_DATA_HOME: it would depend on the working directory.
std::string dataHome() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
        return withoutTrailingSlashes(data);
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable != nullptr && variable[0] == '/') {
        home = variable;
    } else if (const passwd* entry = ::getpwuid(::geteuid());
               entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        home = entry->pw_dir;
    } else {
        return {};
    }
    home = withoutTrailingSlashes(home);
    return (home == "/" ? "" : home) + "/.local/share";
}

}  // namespace

std::string historyDatabasePath() {
    const std::string base = dataHome();
    if (base.empty()) return {};
    return (base == "/" ? "" : base) + "/qirvel/history.sqlite";
}

}  // namespace qirvel
