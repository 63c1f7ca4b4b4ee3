// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window that stays on the screen while the modem is being reconfigured.
#pragma once

#include <memory>

#include "base/views.h"
#include "gui/win32/form_window.h"

namespace qirvel {

// Borderless, owned by the window of the run, with no taskbar entry of its own. It never takes
// the focus: what the user types meanwhile belongs to the window that started the run.
class ProgressWindow : public FormWindow, public ProgressView {
public:
    explicit ProgressWindow(HWND owner);

    void setStatus(const std::string& text) override;
    // Shows it centred on the screen without activating it.
    void showQuietly();
};

// Creates a fresh ProgressWindow for every run and unloads it afterwards, so each run starts
// from "....." whatever the last one left in the status label.
class ProgressWindowHost : public ProgressHost {
public:
    explicit ProgressWindowHost(HWND owner) : owner_(owner) {}

    ProgressView& open(bool visible) override;
    void close() override { form_.reset(); }
    // The window of the run now, if one is open.
    ProgressWindow* window() const { return form_.get(); }

private:
    HWND owner_;
    std::unique_ptr<ProgressWindow> form_;
};

}  // namespace qirvel
