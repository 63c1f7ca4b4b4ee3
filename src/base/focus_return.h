// SPDX-License-Identifier: GPL-3.0-or-later
// Which control of a window gets the keyboard focus back once an operation started there ends.
#pragma once

#include <initializer_list>
#include <optional>

namespace qirvel {

// How the focus came to a control of the window while an operation ran.
enum class FocusCause {
    User,    // a click, Tab, a mnemonic: the user went there
    System,  // a box opened or closed, a window came back, a control went away
};

// A keyboard user must find their place again after an operation, however many boxes and
// progress windows came between: the focus goes back to the control that started it. Where the
// user went on to another control of the window meanwhile, that choice stands instead, and where
// that control has gone, the starter again. Both editions feed it the focus changes of the
// operation's window; Control is the toolkit's handle of a control, and a value-initialised one
// stands for none.
template <typename Control>
class FocusReturn {
public:
    explicit FocusReturn(Control starter) : starter_(starter) {}

    void arrived(Control control, FocusCause cause) {
        if (cause == FocusCause::User) chosen_ = control;
    }

    // The control to give the focus to now that the operation has ended, if any; `canTake`
    // answers whether a control is still there, shown and enabled.
    template <typename CanTake>
    std::optional<Control> target(CanTake canTake) const {
        for (const Control& wanted : {chosen_, starter_})
            if (wanted != Control{} && canTake(wanted)) return wanted;
        return std::nullopt;
    }

private:
    Control starter_;
    Control chosen_{};
};

}  // namespace qirvel
