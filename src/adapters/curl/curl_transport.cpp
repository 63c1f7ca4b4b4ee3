// SPDX-License-Identifier: GPL-3.0-or-later
// HTTP over libcurl: one connection per call, HTTP/1.0, basic auth, bounded in time.
#include "adapters/curl/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace qirvel {

namespace {

// Done at the first request, not at start-up: it sets up the TLS library, which a run that
// never talks to the modem does not need. The first call may come from a worker thread; a
// function-local static makes it happen exactly once.
bool curlReady() {
    static const bool ready = [] {
        const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) std::fprintf(stderr, "qirvel: libcurl: %s\n", curl_easy_strerror(code));
        return code == CURLE_OK;
    }();
    return ready;
}

// curl_easy_setopt takes its value through "...", and libcurl's own argument checks are for C
// only. These overloads stand in for them: a value reaches libcurl only as one of the types it
// reads, and anything else (an int where a long is read, a std::string) does not compile.
void setOption(CURL* handle, CURLoption option, long value) { curl_easy_setopt(handle, option, value); }
void setOption(CURL* handle, CURLoption option, const char* value) { curl_easy_setopt(handle, option, value); }
void setOption(CURL* handle, CURLoption option, curl_slist* value) { curl_easy_setopt(handle, option, value); }
void setOption(CURL* handle, CURLoption option, void* value) { curl_easy_setopt(handle, option, value); }
void setOption(CURL* handle, CURLoption option, curl_write_callback value) { curl_easy_setopt(handle, option, value); }
template <typename Value>
void setOption(CURL*, CURLoption, Value) = delete;

struct Reception {
    std::string body;
    std::size_t limit;  // bytes to keep before the transfer is cut short
};

// Keeps what the read limit allows and stops the transfer there, as a chunked reader that
// makes no further read would.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& reception = *static_cast<Reception*>(user);
    const std::size_t bytes = size * count;
    const std::size_t room = reception.limit - reception.body.size();
    reception.body.append(data, std::min(bytes, room));
    return reception.body.size() >= reception.limit ? 0 : bytes;
}

std::string endpoint(const HttpCall& call) { return "http://" + call.host + ":" + std::to_string(call.port) + "/"; }

// The peer closed (nothing came back at all) or reset the connection while the answer was
// awaited; a request that could not be written fails with a send error instead, and silence
// with a time-out.
bool cutWhileAwaitingAnswer(CURL* handle, CURLcode code) {
    if (code != CURLE_GOT_NOTHING && code != CURLE_RECV_ERROR) return false;
    long requestBytes = 0;
    long headerBytes = 0;
    curl_easy_getinfo(handle, CURLINFO_REQUEST_SIZE, &requestBytes);
    curl_easy_getinfo(handle, CURLINFO_HEADER_SIZE, &headerBytes);
    return requestBytes > 0 && headerBytes == 0;
}

}  // namespace

CurlTransport::CurlTransport(int connectTimeoutMs, int stallTimeoutMs)
    : connectTimeoutMs_(connectTimeoutMs), stallTimeoutMs_(stallTimeoutMs) {}

HttpAnswer CurlTransport::send(const HttpCall& call) {
    if (!curlReady()) return {};
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return {};
    CURL* handle = curl.get();

    Reception reception;
    reception.limit =
        call.readLimit > 0 ? std::min(kMaxBody, kHttpChunkSize * static_cast<std::size_t>(call.readLimit)) : kMaxBody;

    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, curl_slist_free_all);
    for (const char* header :
         {"Content-Type: application/x-www-form-urlencoded", "Pragma: no-cache", "Cache-Control: no-cache"})
        headers.reset(curl_slist_append(headers.release(), header));

    const std::string url = endpoint(call);
    setOption(handle, CURLOPT_URL, url.c_str());
    setOption(handle, CURLOPT_REQUEST_TARGET, call.path.c_str());
    setOption(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    if (call.verb != "GET") setOption(handle, CURLOPT_CUSTOMREQUEST, call.verb.c_str());
    if (!call.body.empty()) {
        setOption(handle, CURLOPT_POSTFIELDS, call.body.data());
        setOption(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(call.body.size()));
        if (call.verb == "GET") setOption(handle, CURLOPT_CUSTOMREQUEST, "GET");
    }
    setOption(handle, CURLOPT_USERAGENT, "QIRVEL Agent");
    setOption(handle, CURLOPT_HTTPHEADER, headers.get());
    setOption(handle, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    setOption(handle, CURLOPT_USERNAME, call.user.c_str());
    setOption(handle, CURLOPT_PASSWORD, call.password.c_str());
    // Direct access only: a proxy from the environment must never see the modem's password.
    setOption(handle, CURLOPT_PROXY, "");
    setOption(handle, CURLOPT_NOPROXY, "*");
    setOption(handle, CURLOPT_FOLLOWLOCATION, 0L);
    setOption(handle, CURLOPT_FORBID_REUSE, 1L);
    setOption(handle, CURLOPT_NOSIGNAL, 1L);
    const long connectMs = call.connectTimeoutMs > 0 ? call.connectTimeoutMs : connectTimeoutMs_;
    const long stallMs = call.stallTimeoutMs > 0 ? call.stallTimeoutMs : stallTimeoutMs_;
    setOption(handle, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    // A peer that sends (almost) nothing for the stall time is given up; the overall cap
    // ends one that drips forever.
    setOption(handle, CURLOPT_LOW_SPEED_LIMIT, 16L);
    setOption(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, stallMs / 1000));
    setOption(handle, CURLOPT_TIMEOUT_MS, call.totalTimeoutMs > 0 ? call.totalTimeoutMs : connectMs + 2L * stallMs);
    setOption(handle, CURLOPT_WRITEFUNCTION, receive);
    setOption(handle, CURLOPT_WRITEDATA, static_cast<void*>(&reception));

    const CURLcode code = curl_easy_perform(handle);

    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    HttpAnswer answer;
    answer.body = std::move(reception.body);
    answer.status = static_cast<int>(status);
    answer.answered = status > 0;
    answer.cutAfterSending = !answer.answered && cutWhileAwaitingAnswer(handle, code);
    answer.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    return answer;
}

}  // namespace qirvel
