// One run of the progress window's operations: its requests, its status text and whether the
// modem took every request.
#pragma once

#include <string>

#include "modem/modem_link.h"

namespace qirvel {

struct AppContext;
class ProgressView;

class ProvisioningRun {
public:
    ProvisioningRun(AppContext& context, ProgressView& progress) : context_(context), progress_(progress) {}

    AppContext& context() const { return context_; }

    // Writes spvc and lets the event loop paint it before the next slow step.
    void showStatus(const std::string& text);
    // Writes spvc only; the next processing of events paints it.
    void setStatus(const std::string& text);
    // One configuration request, read limit 1; only whether the modem took it is kept.
    void send(const std::string& path);

    // The worst reply of the run (see worseReply).
    ModemReply outcome() const { return outcome_; }

private:
    AppContext& context_;
    ProgressView& progress_;
    ModemReply outcome_ = ModemReply::Accepted;
};

}  // namespace qirvel
