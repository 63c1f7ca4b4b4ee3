// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a second modem operation from starting while one waits at a point where events run.
#pragma once

#include <optional>

namespace qirvel {

// One per program, owned next to the main window. A window asks for a hold before it starts a
// modem operation and skips the operation when none is given; the traffic meter's tick skips
// while busy(), so its requests never interleave with a provisioning run.
class OperationGuard {
public:
    class Hold {
    public:
        explicit Hold(OperationGuard& guard) : guard_(&guard) { guard.busy_ = true; }
        Hold(Hold&& other) noexcept : guard_(other.guard_) { other.guard_ = nullptr; }
        Hold& operator=(Hold&&) = delete;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() {
            if (guard_ != nullptr) guard_->busy_ = false;
        }

    private:
        OperationGuard* guard_;
    };

    bool busy() const { return busy_; }

    // The guard is held as long as the returned hold lives; nothing while another hold lives.
    [[nodiscard]] std::optional<Hold> tryHold() {
        if (busy_) return std::nullopt;
        return std::optional<Hold>(std::in_place, *this);
    }

private:
    bool busy_ = false;
};

}  // namespace qirvel
