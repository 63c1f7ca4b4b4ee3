// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the request log.
#include "request_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <string_view>

#include "json_object.h"
#include "text_codec.h"

namespace zxdsl {

namespace {

// Keeps the scheme so a test can see which one was used, hides the credentials.
std::string maskedCredentials(const std::string& value) {
    const auto space = value.find(' ');
    return (space == std::string::npos ? std::string("?") : value.substr(0, space)) + " ***";
}

// Query fields whose values are secrets the program hands to the modem.
constexpr std::array<std::string_view, 2> kSecretFields = {"pppPassword", "wlWpaPsk"};

bool isSecretField(std::string_view rawName) {
    const auto name = percentDecode(rawName, true);
    for (const auto secret : kSecretFields)
        if (name == secret) return true;
    return false;
}

// The request target as received, except that a non-empty secret value reads "***". An empty
// one stays empty: that it was sent empty is worth seeing and gives nothing away.
std::string maskedTarget(const std::string& target) {
    const auto question = target.find('?');
    if (question == std::string::npos) return target;
    std::string out = target.substr(0, question + 1);
    std::string_view query = std::string_view(target).substr(question + 1);
    for (bool first = true;; first = false) {
        const auto end = query.find('&');
        const auto field = query.substr(0, end);
        if (!first) out += '&';
        const auto equals = field.find('=');
        if (equals != std::string_view::npos && equals + 1 < field.size() && isSecretField(field.substr(0, equals)))
            out.append(field.substr(0, equals + 1)).append("***");
        else out.append(field);
        if (end == std::string_view::npos) return out;
        query.remove_prefix(end + 1);
    }
}

std::string headersJson(const HeaderList& headers) {
    JsonObject object;
    for (const auto& [name, value] : headers)
        object.add(name, equalsIgnoringCase(name, "Authorization") ? maskedCredentials(value) : value);
    return object.str();
}

}  // namespace

RequestLog::RequestLog(const std::string& path) {
    if (path.empty()) return;
    // The log shows what the program sent, so only its owner may read it, also when the file
    // was there before. A device such as /dev/null is left as it is.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    struct stat status {};
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 &&
        (!S_ISREG(status.st_mode) || ::fchmod(descriptor, 0600) == 0))
        file_ = ::fdopen(descriptor, "a");
    if (!file_) {
        if (descriptor >= 0) ::close(descriptor);
        throw std::runtime_error("cannot open the log " + path);
    }
}

RequestLog::~RequestLog() {
    if (file_) std::fclose(file_);
}

void RequestLog::write(const HttpRequest& request, bool authorized) {
    if (!file_) return;
    const auto line = requestLogLine(request, authorized) + "\n";
    std::lock_guard lock(mutex_);
    std::fputs(line.c_str(), file_);
    std::fflush(file_);
}

std::string requestLogLine(const HttpRequest& request, bool authorized) {
    return JsonObject()
        .add("request_line", request.method + " " + maskedTarget(request.target) + " " + request.version)
        .addJson("headers", headersJson(request.headers))
        .add("auth", authorized)
        .str();
}

}  // namespace zxdsl
