// The requests and status texts of one provisioning run, and what the modem made of them.
#include "modem/provisioning_run.h"

#include "base/app_context.h"
#include "modem/modem_failure.h"
#include "modem/progress_view.h"

namespace qirvel {

void ProvisioningRun::showStatus(const std::string& text) {
    setStatus(text);
    context_.toolkit.processEvents();
}

void ProvisioningRun::setStatus(const std::string& text) { progress_.setStatus(text); }

void ProvisioningRun::send(const std::string& path) {
    outcome_ = worseReply(outcome_, classifyReply(context_.link().exchange(path, 1)));
}

}  // namespace qirvel
