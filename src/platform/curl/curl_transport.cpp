// HTTP over libcurl: one connection per call, HTTP/1.0, basic auth, bounded in time.
#include "platform/curl/curl_transport.h"

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace qirvel {

namespace {

// libcurl is loaded at the first request, not at start-up: with its TLS, Kerberos and LDAP
// dependencies it would otherwise make every start slower and larger, also the runs that
// never talk to the modem.
struct CurlLibrary {
    CURLcode (*globalInit)(long);
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    curl_slist* (*slistAppend)(curl_slist*, const char*);
    void (*slistFreeAll)(curl_slist*);
};

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

const CurlLibrary* loadCurl() {
    static const CurlLibrary* const loaded = []() -> const CurlLibrary* {
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        static CurlLibrary curl{};
        const bool complete = library != nullptr && resolve(library, "curl_global_init", curl.globalInit) &&
                              resolve(library, "curl_easy_init", curl.easyInit) &&
                              resolve(library, "curl_easy_setopt", curl.easySetopt) &&
                              resolve(library, "curl_easy_perform", curl.easyPerform) &&
                              resolve(library, "curl_easy_getinfo", curl.easyGetinfo) &&
                              resolve(library, "curl_easy_cleanup", curl.easyCleanup) &&
                              resolve(library, "curl_slist_append", curl.slistAppend) &&
                              resolve(library, "curl_slist_free_all", curl.slistFreeAll);
        if (!complete || curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            std::fprintf(stderr, "qirvel: libcurl cannot be loaded: %s\n", library ? "incomplete" : ::dlerror());
            return nullptr;
        }
        return &curl;
    }();
    return loaded;
}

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

bool framingSafe(const std::string& path) {
    return !path.empty() && path.front() == '/' &&
           path.find_first_of(std::string("\r\n \0", 4)) == std::string::npos;
}

}  // namespace

CurlTransport::CurlTransport(int connectTimeoutMs, int stallTimeoutMs)
    : connectTimeoutMs_(connectTimeoutMs), stallTimeoutMs_(stallTimeoutMs) {}

HttpAnswer CurlTransport::send(const HttpCall& call) {
    // A target that would break the request line is never put on the wire.
    if (!framingSafe(call.path)) return {};
    const CurlLibrary* lib = loadCurl();
    if (lib == nullptr) return {};
    std::unique_ptr<CURL, void (*)(CURL*)> curl(lib->easyInit(), lib->easyCleanup);
    if (!curl) return {};
    CURL* handle = curl.get();

    Reception reception;
    reception.limit = call.readLimit > 0 ? std::min(kMaxBody, kHttpChunkSize * static_cast<std::size_t>(call.readLimit))
                                         : kMaxBody;

    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, lib->slistFreeAll);
    for (const char* header : {"Content-Type: application/x-www-form-urlencoded", "Pragma: no-cache",
                               "Cache-Control: no-cache"})
        headers.reset(lib->slistAppend(headers.release(), header));

    const std::string url = endpoint(call);
    lib->easySetopt(handle, CURLOPT_URL, url.c_str());
    lib->easySetopt(handle, CURLOPT_REQUEST_TARGET, call.path.c_str());
    lib->easySetopt(handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    if (call.verb != "GET") lib->easySetopt(handle, CURLOPT_CUSTOMREQUEST, call.verb.c_str());
    if (!call.body.empty()) {
        lib->easySetopt(handle, CURLOPT_POSTFIELDS, call.body.data());
        lib->easySetopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(call.body.size()));
        if (call.verb == "GET") lib->easySetopt(handle, CURLOPT_CUSTOMREQUEST, "GET");
    }
    lib->easySetopt(handle, CURLOPT_USERAGENT, "QIRVEL Agent");
    lib->easySetopt(handle, CURLOPT_HTTPHEADER, headers.get());
    lib->easySetopt(handle, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    lib->easySetopt(handle, CURLOPT_USERNAME, call.user.c_str());
    lib->easySetopt(handle, CURLOPT_PASSWORD, call.password.c_str());
    // Direct access only: a proxy from the environment must never see the modem's password.
    lib->easySetopt(handle, CURLOPT_PROXY, "");
    lib->easySetopt(handle, CURLOPT_NOPROXY, "*");
    lib->easySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    lib->easySetopt(handle, CURLOPT_FORBID_REUSE, 1L);
    lib->easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs_));
    // A peer that sends (almost) nothing for the stall time is given up; the overall cap
    // ends one that drips forever.
    lib->easySetopt(handle, CURLOPT_LOW_SPEED_LIMIT, 16L);
    lib->easySetopt(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(stallTimeoutMs_ / 1000)));
    lib->easySetopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(connectTimeoutMs_) + 2L * stallTimeoutMs_);
    lib->easySetopt(handle, CURLOPT_WRITEFUNCTION, receive);
    lib->easySetopt(handle, CURLOPT_WRITEDATA, &reception);

    lib->easyPerform(handle);

    long status = 0;
    lib->easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    HttpAnswer answer;
    answer.body = std::move(reception.body);
    answer.status = static_cast<int>(status);
    answer.answered = status > 0;
    return answer;
}

}  // namespace qirvel
