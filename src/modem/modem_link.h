// The standard request call: GET to the modem of AppState, port 80, its admin credentials.
#pragma once

#include <string>

#include "app/app_state.h"
#include "platform/http_transport.h"

namespace qirvel {

class ModemLink {
public:
    ModemLink(const AppState& state, HttpTransport& transport) : state_(state), transport_(transport) {}

    HttpAnswer exchange(const std::string& path, int readLimit) const;
    std::string request(const std::string& path, int readLimit) const {
        return exchange(path, readLimit).body;
    }
    const AppState& state() const { return state_; }

private:
    const AppState& state_;
    HttpTransport& transport_;
};

// True when the modem answered and did not refuse the credentials.
bool acceptedByModem(const HttpAnswer& answer);

}  // namespace qirvel
