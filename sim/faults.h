// SPDX-License-Identifier: GPL-3.0-or-later
// Fault switches: ways the simulated modem misbehaves, for every path or for one.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "http_server.h"

namespace zxdsl {

enum class FaultKind {
    Refuse,
    Hang,
    Drip,
    // The status line and headers at once, then the body one byte at a time: an answer that has
    // begun and is still coming when the client's time limit ends it.
    DripBody,
    Truncate,
    Huge,
    Garbage,
    Unauthorized,
    UnauthorizedEmpty,
    Slow,
    Missing,
    // A removal that finds no connection of its PVC, as the second of two removals of the same
    // one does, gets an error page; the modem's own routes answer it (they know what was there).
    StaleRemoval,
};

struct Fault {
    FaultKind kind;
    // The delay of "slow" and the pause between bytes of "drip" and "drip-body".
    std::chrono::milliseconds ms;
};

std::optional<FaultKind> parseFaultKind(std::string_view name);
std::chrono::milliseconds defaultFaultMs(FaultKind kind);

// Kinds that replace the modem's answer, so the request has no effect on the modem.
bool faultPreemptsRequest(FaultKind kind);
// The answer of a preempting fault.
HttpResponse preemptingAnswer(const Fault& fault, const HttpResponse& unauthorized);
// Spoils an answer the modem did give.
void spoilAnswer(const Fault& fault, HttpResponse& answer);

class FaultTable {
public:
    // An empty path means every path. A path with "?" is matched against the whole request
    // target, one without against the path alone.
    void set(const std::string& path, Fault fault);
    // Clears the fault of that path, or all faults when the path is empty.
    void clear(const std::string& path);
    // The narrowest fault: whole target, then path, then every path.
    std::optional<Fault> find(const HttpRequest& request) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Fault> byPath_;
};

}  // namespace zxdsl
