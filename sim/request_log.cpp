// Writing the request log.
#include "request_log.h"

#include <stdexcept>

#include "json_object.h"
#include "text_codec.h"

namespace zxdsl {

namespace {

// Keeps the scheme so a test can see which one was used, hides the credentials.
std::string maskedCredentials(const std::string& value) {
    const auto space = value.find(' ');
    return (space == std::string::npos ? std::string("?") : value.substr(0, space)) + " ***";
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
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) throw std::runtime_error("cannot open the log " + path);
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
        .add("request_line", request.method + " " + request.target + " " + request.version)
        .addJson("headers", headersJson(request.headers))
        .add("auth", authorized)
        .str();
}

}  // namespace zxdsl
