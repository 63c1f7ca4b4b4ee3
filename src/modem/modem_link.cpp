// The standard request call.
#include "modem/modem_link.h"

#include "modem/http_request.h"

namespace qirvel {

HttpAnswer ModemLink::exchange(const std::string& path, int readLimit) const {
    return httpExchange(transport_, "GET", state_.deviceip, 80, path, "", state_.uname, state_.upasswd,
                        "HTTP/1.0", readLimit);
}

bool acceptedByModem(const HttpAnswer& answer) { return answer.answered && answer.status != 401; }

}  // namespace qirvel
