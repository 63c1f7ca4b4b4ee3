// The requests and status texts of one provisioning run, and what the modem made of them.
#include "modem/provisioning_run.h"

#include "app/app_context.h"
#include "modem/modem_failure.h"
#include "modem/progress_view.h"

namespace qirvel {

void ProvisioningRun::showStatus(const std::string& text) {
    setStatus(text);
    context_.toolkit.processEvents();
}

void ProvisioningRun::setStatus(const std::string& text) { progress_.setStatus(text); }

void ProvisioningRun::send(const std::string& path) {
    const HttpAnswer answer = context_.link().exchange(path, 1);
    if (acceptedByModem(answer)) return;
    if (answer.answered)
        anyRefused_ = true;
    else
        anySilent_ = true;
}

RunOutcome ProvisioningRun::outcome() const {
    if (anyRefused_) return RunOutcome::Refused;
    if (anySilent_) return RunOutcome::NoAnswer;
    return RunOutcome::Accepted;
}

std::string failureInfo(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Refused: return kWrongPasswordInfo;
        case RunOutcome::NoAnswer: return kModemSilentInfo;
        case RunOutcome::Accepted: break;
    }
    return {};
}

}  // namespace qirvel
