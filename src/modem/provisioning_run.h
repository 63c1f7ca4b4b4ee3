// One run of the progress window's operations: its requests, its status text and whether the
// modem took every request.
#pragma once

#include <string>

namespace qirvel {

struct AppContext;
class ProgressView;

enum class RunOutcome { Accepted, NoAnswer, Refused };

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

    // A refusal outweighs silence: the password is what the user can put right.
    RunOutcome outcome() const;

private:
    AppContext& context_;
    ProgressView& progress_;
    bool anyRefused_ = false;
    bool anySilent_ = false;
};

// The information area's text for a run that did not go through; empty for Accepted.
std::string failureInfo(RunOutcome outcome);

}  // namespace qirvel
