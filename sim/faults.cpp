// SPDX-License-Identifier: GPL-3.0-or-later
// How each fault turns a request into a broken answer.
#include "faults.h"

#include <array>
#include <random>
#include <utility>

namespace zxdsl {

namespace {

constexpr std::array<std::pair<std::string_view, FaultKind>, 12> kKindNames{{
    {"refuse", FaultKind::Refuse},
    {"hang", FaultKind::Hang},
    {"drip", FaultKind::Drip},
    {"drip-body", FaultKind::DripBody},
    {"truncate", FaultKind::Truncate},
    {"huge", FaultKind::Huge},
    {"garbage", FaultKind::Garbage},
    {"unauthorized", FaultKind::Unauthorized},
    {"unauthorized-empty", FaultKind::UnauthorizedEmpty},
    {"slow", FaultKind::Slow},
    {"missing", FaultKind::Missing},
    {"stale-removal", FaultKind::StaleRemoval},
}};

constexpr std::size_t kHugeBodyBytes = 10 * 1024 * 1024;
constexpr std::size_t kGarbageBytes = 8 * 1024;

// Random bytes without "<", so no scraper can take any of it for a tag.
std::string garbageBody() {
    std::mt19937 generator(std::random_device{}());
    std::uniform_int_distribution<int> byte(0, 255);
    std::string body;
    body.reserve(kGarbageBytes);
    while (body.size() < kGarbageBytes) {
        const char ch = static_cast<char>(byte(generator));
        if (ch != '<') body += ch;
    }
    return body;
}

// The real page first, so a reader that stops early still gets it, then filler lines.
void padToHugeSize(std::string& body) {
    const std::string filler(79, 'x');
    while (body.size() + filler.size() + 1 <= kHugeBodyBytes) body += filler + '\n';
    body.append(kHugeBodyBytes - body.size(), 'x');
}

}  // namespace

std::optional<FaultKind> parseFaultKind(std::string_view name) {
    for (const auto& [text, kind] : kKindNames)
        if (text == name) return kind;
    return std::nullopt;
}

std::chrono::milliseconds defaultFaultMs(FaultKind kind) {
    return std::chrono::milliseconds(kind == FaultKind::Slow ? 2000 : 1000);
}

bool faultPreemptsRequest(FaultKind kind) {
    switch (kind) {
        case FaultKind::Refuse:
        case FaultKind::Hang:
        case FaultKind::Garbage:
        case FaultKind::Unauthorized:
        case FaultKind::UnauthorizedEmpty:
        case FaultKind::Missing: return true;
        default: return false;
    }
}

HttpResponse preemptingAnswer(const Fault& fault, const HttpResponse& unauthorized) {
    HttpResponse answer;
    switch (fault.kind) {
        case FaultKind::Refuse: answer.delivery = Delivery::Refuse; break;
        case FaultKind::Hang: answer.delivery = Delivery::Hang; break;
        case FaultKind::Garbage:
            answer.contentType = "application/octet-stream";
            answer.body = garbageBody();
            break;
        case FaultKind::Unauthorized: answer = unauthorized; break;
        // Some modems refuse with the status and the challenge alone.
        case FaultKind::UnauthorizedEmpty:
            answer = unauthorized;
            answer.body.clear();
            break;
        default: answer.status = 404; break;
    }
    return answer;
}

void spoilAnswer(const Fault& fault, HttpResponse& answer) {
    switch (fault.kind) {
        case FaultKind::Drip:
        case FaultKind::DripBody:
            answer.delivery = fault.kind == FaultKind::Drip ? Delivery::Drip : Delivery::DripBody;
            answer.dripInterval = fault.ms;
            break;
        case FaultKind::Truncate: answer.delivery = Delivery::Truncate; break;
        case FaultKind::Huge: padToHugeSize(answer.body); break;
        case FaultKind::Slow: answer.delay = fault.ms; break;
        default: break;
    }
}

void FaultTable::set(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    byPath_.insert_or_assign(path, fault);
}

void FaultTable::clear(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (path.empty()) byPath_.clear();
    else byPath_.erase(path);
}

std::optional<Fault> FaultTable::find(const HttpRequest& request) const {
    std::lock_guard lock(mutex_);
    for (const auto& key : {request.target, request.path, std::string()}) {
        const auto found = byPath_.find(key);
        if (found != byPath_.end()) return found->second;
    }
    return std::nullopt;
}

}  // namespace zxdsl
