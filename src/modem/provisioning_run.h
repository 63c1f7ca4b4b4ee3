// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the progress window's operations: its requests, its status text and whether the
// modem took every request.
#pragma once

#include <string>

#include "modem/modem_link.h"

namespace qirvel {

class ProgressView;
class Toolkit;

class ProvisioningRun {
public:
    ProvisioningRun(const ModemLink& link, Toolkit& toolkit, ProgressView& progress)
        : link_(link), toolkit_(toolkit), progress_(progress) {}

    // The model the requests are chosen for.
    const std::string& model() const { return link_.model(); }
    // Lets pending events run, e.g. for a dialog's aftermath to be painted.
    void processEvents();

    // Writes the status and lets the event loop paint it before the next slow step.
    void showStatus(const std::string& text);
    // Writes the status only; the next processing of events paints it.
    void setStatus(const std::string& text);
    // One configuration request, read limit 1; only whether the modem took it is kept.
    void send(const std::string& path);
    // A request that may be sent twice on purpose: a modem may answer the repeat with an error
    // page although the work is done, so only silence and a refused password count.
    void sendRepeatable(const std::string& path);
    // A request whose answer tells nothing of what the run did.
    void sendUnjudged(const std::string& path);

    // The worst reply of the run (see worseReply).
    ModemReply outcome() const { return outcome_; }

private:
    ModemLink link_;
    Toolkit& toolkit_;
    ProgressView& progress_;
    ModemReply outcome_ = ModemReply::Accepted;
};

}  // namespace qirvel
