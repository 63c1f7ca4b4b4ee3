// SPDX-License-Identifier: GPL-3.0-or-later
// The requests and status texts of one provisioning run, and what the modem made of them.
#include "modem/provisioning_run.h"

#include "base/views.h"
#include "platform/toolkit.h"

namespace qirvel {

void ProvisioningRun::processEvents() { toolkit_.processEvents(); }

void ProvisioningRun::showStatus(const std::string& text) {
    setStatus(text);
    processEvents();
}

void ProvisioningRun::setStatus(const std::string& text) { progress_.setStatus(text); }

void ProvisioningRun::send(const std::string& path) {
    outcome_ = worseReply(outcome_, classifyReply(link_.exchange(path, 1)));
}

void ProvisioningRun::sendRepeatable(const std::string& path) {
    const ModemReply reply = classifyReply(link_.exchange(path, 1));
    if (reply != ModemReply::Rejected) outcome_ = worseReply(outcome_, reply);
}

void ProvisioningRun::sendUnjudged(const std::string& path) { link_.exchange(path, 1); }

}  // namespace qirvel
