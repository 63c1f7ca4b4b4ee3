// SPDX-License-Identifier: GPL-3.0-or-later
// The standard request call.
#include "modem/modem_link.h"

#include <utility>

#include "modem/http_request.h"

namespace qirvel {

HttpAnswer ModemLink::exchange(const std::string& path, int readLimit) const {
    HttpCall call;
    call.verb = "GET";
    call.host = state_.modemAddress;
    call.port = 80;
    call.path = path;
    call.user = state_.adminUser;
    call.password = state_.adminPassword;
    call.version = "HTTP/1.0";
    call.readLimit = readLimit;
    return httpExchange(transport_, std::move(call));
}

ModemReply classifyReply(const HttpAnswer& answer) {
    if (!answer.answered) return ModemReply::NoAnswer;
    if (answer.status == 401) return ModemReply::Refused;
    // A page the modem does not know (404) or an error it reports did not do what was asked.
    if (answer.status < 200 || answer.status >= 400) return ModemReply::Rejected;
    return ModemReply::Accepted;
}

ModemReply worseReply(ModemReply first, ModemReply second) {
    const auto weight = [](ModemReply reply) {
        switch (reply) {
            case ModemReply::Refused: return 3;
            case ModemReply::NoAnswer: return 2;
            case ModemReply::Rejected: return 1;
            case ModemReply::Accepted: break;
        }
        return 0;
    };
    return weight(first) >= weight(second) ? first : second;
}

}  // namespace qirvel
