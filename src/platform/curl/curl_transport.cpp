// HTTP over libcurl: one connection per call, HTTP/1.0, basic auth, bounded in time.
#include "platform/curl/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace qirvel {

namespace {

struct Reception {
    std::string body;
    std::size_t limit;  // bytes to keep before the transfer is cut short
    bool cutShort = false;
};

// Keeps what the read limit allows and stops the transfer there, as a chunked reader that
// makes no further read would.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& reception = *static_cast<Reception*>(user);
    const std::size_t bytes = size * count;
    const std::size_t room = reception.limit - reception.body.size();
    reception.body.append(data, std::min(bytes, room));
    if (reception.body.size() >= reception.limit) {
        reception.cutShort = true;
        return 0;
    }
    return bytes;
}

std::string endpoint(const HttpCall& call) {
    return "http://" + call.host + ":" + std::to_string(call.port) + "/";
}

void initialiseOnce() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

bool framingSafe(const std::string& path) {
    return !path.empty() && path.front() == '/' &&
           path.find_first_of(std::string("\r\n \0", 4)) == std::string::npos;
}

}  // namespace

CurlTransport::CurlTransport(int connectTimeoutMs, int stallTimeoutMs)
    : connectTimeoutMs_(connectTimeoutMs), stallTimeoutMs_(stallTimeoutMs) {
    initialiseOnce();
}

HttpAnswer CurlTransport::send(const HttpCall& call) {
    // A target that would break the request line is never put on the wire.
    if (!framingSafe(call.path)) return {};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return {};
    CURL* handle = curl.get();

    Reception reception;
    reception.limit = call.readLimit > 0 ? std::min(kMaxBody, kHttpChunkSize * static_cast<std::size_t>(call.readLimit))
                                         : kMaxBody;

    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
    for (const char* header : {"Content-Type: application/x-www-form-urlencoded", "Pragma: no-cache",
                               "Cache-Control: no-cache"})
        headers.reset(curl_slist_append(headers.release(), header));

    const std::string url = endpoint(call);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_REQUEST_TARGET, call.path.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    if (call.verb != "GET") curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, call.verb.c_str());
    if (!call.body.empty()) {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, call.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(call.body.size()));
        if (call.verb == "GET") curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "GET");
    }
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "QIRVEL Agent");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(handle, CURLOPT_USERNAME, call.user.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, call.password.c_str());
    // Direct access only: a proxy from the environment must never see the modem's password.
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs_));
    // A peer that sends (almost) nothing for the stall time is given up; the overall cap
    // ends one that drips forever.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 16L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(stallTimeoutMs_ / 1000)));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(connectTimeoutMs_) + 2L * stallTimeoutMs_);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reception);

    curl_easy_perform(handle);

    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    HttpAnswer answer;
    answer.body = std::move(reception.body);
    answer.status = static_cast<int>(status);
    answer.answered = status > 0;
    return answer;
}

}  // namespace qirvel
