// SPDX-License-Identifier: GPL-3.0-or-later
// The modem as the program knows it: where it is, how to log in, which model it is taken to
// be; and the standard request call to it: GET, port 80, HTTP/1.0, its admin credentials.
#pragma once

#include <string>

#include "base/app_state.h"
#include "platform/http_transport.h"

namespace qirvel {

class ModemLink {
public:
    // Reads the address, the credentials and the model from the state at every call, so the
    // link follows the expert settings and a model re-read from the modem.
    ModemLink(const AppState& state, HttpTransport& transport) : state_(state), transport_(transport) {}

    HttpAnswer exchange(const std::string& path, int readLimit) const;
    const std::string& model() const { return state_.model; }
    // Who the requests log in as, for the texts that tell of a refusal.
    const AppState& state() const { return state_; }

private:
    const AppState& state_;
    HttpTransport& transport_;
};

// How the modem took a request: did it, never answered, refused the credentials (401), or
// answered with an error (a page it does not know, a failure of its own).
enum class ModemReply { Accepted, NoAnswer, Refused, Rejected };

ModemReply classifyReply(const HttpAnswer& answer);

// What a series of requests tells the user: a refusal first (the password is what the user
// can put right), then silence, then an error.
ModemReply worseReply(ModemReply first, ModemReply second);

}  // namespace qirvel
