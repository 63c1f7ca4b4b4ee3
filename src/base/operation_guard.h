// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a second modem operation from starting while one waits at a point where events run.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qirvel {

// One per program, owned next to the main window. A window asks for a hold before it starts a
// modem operation and skips the operation when none is given; the traffic meter's tick skips
// while busy(), so its requests never interleave with a provisioning run.
class OperationGuard {
public:
    // Who holds the guard: an operation the user asked for, or a reading the program takes on
    // its own (a traffic meter tick, a line history sample), which the user does not wait for.
    enum class Holder { User, Reading };

    class Hold {
    public:
        Hold(OperationGuard& guard, Holder holder) : guard_(&guard) {
            guard.busy_ = true;
            guard.holder_ = holder;
        }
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
    bool heldByReading() const { return busy_ && holder_ == Holder::Reading; }

    // The guard is held as long as the returned hold lives; nothing while another hold lives.
    [[nodiscard]] std::optional<Hold> tryHold(Holder holder = Holder::User) {
        if (busy_) return std::nullopt;
        return std::optional<Hold>(std::in_place, *this, holder);
    }

    // What the user asked for while a reading held the guard, kept to run once the reading
    // has ended, in the order it was asked for.
    void keep(std::function<void()> action) { kept_.push_back(std::move(action)); }
    [[nodiscard]] std::vector<std::function<void()>> takeKept() { return std::exchange(kept_, {}); }

private:
    bool busy_ = false;
    Holder holder_ = Holder::User;
    std::vector<std::function<void()>> kept_;
};

}  // namespace qirvel
