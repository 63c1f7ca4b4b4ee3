// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics window, opened modally from the main window's logo.
#pragma once

#include "gui/win32/form_window.h"
#include "gui/win32/progress_window.h"

namespace qirvel {

struct AppContext;
struct ShellCommand;

class DiagnosticsWindow : public FormWindow {
public:
    DiagnosticsWindow(AppContext& context, HWND owner);

protected:
    void command(const forms::Control& control, int notification) override;
    // Enter in a port box presses no button: that could open a console or send a rule nobody
    // asked for. Escape closes, as the close box does.
    void escapePressed() override { close(); }

private:
    void startProbe(const ShellCommand& command);
    void showError(const char* text);
    void traceRoute();
    void networkConnections();
    void save();

    AppContext& context_;
    // Carries the hidden progress window of a port-forwarding save; it lives only while
    // the save runs.
    ProgressWindowHost progressHost_;
};

}  // namespace qirvel
