// SPDX-License-Identifier: GPL-3.0-or-later
// Every view the logic declares and the windows implement, so that behaviour runs and is
// tested without a display.
#pragma once

#include <string>

#include "base/app_state.h"

namespace qirvel {

// The main window as the logic sees it: its information area, its reboot notice and its
// model label.
class MainView {
public:
    virtual ~MainView() = default;
    virtual std::string infoText() const = 0;
    virtual void setInfoText(const std::string& text) = 0;
    virtual void notice(bool show) = 0;
    virtual void setModelLabel(const std::string& text) = 0;
};

// The main window's modem set-up frame as the configure workflow reads and writes it.
class ModemSetupView {
public:
    virtual ~ModemSetupView() = default;
    virtual std::string pppLogin() const = 0;
    virtual std::string pppPassword() const = 0;
    virtual void setPppLogin(const std::string& text) = 0;
    virtual void setPppPassword(const std::string& text) = 0;
    virtual ConnectionMode mode() const = 0;
    virtual bool iptvTicked() const = 0;
};

// The model selection window as the command line drives it.
class SelectionView {
public:
    virtual ~SelectionView() = default;
    // True when the view now holds that model; a model it does not offer changes nothing.
    virtual bool selectByText(const std::string& text) = 0;
    virtual void next() = 0;
};

// The interface dialog: asks, modally, which port of the modem the computer is on, starting
// from the current choice. There is no cancel; the last option picked stands.
class InterfaceChooser {
public:
    virtual ~InterfaceChooser() = default;
    virtual ModemPort chooseInterface(ModemPort current) = 0;
};

// The progress window's status label.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void setStatus(const std::string& text) = 0;
};

// The window that creates the progress window.
class ProgressHost {
public:
    virtual ~ProgressHost() = default;
    // Creates the progress window afresh (its status reading ".....") and shows it modeless,
    // or keeps it hidden. The view stays valid until close().
    virtual ProgressView& open(bool visible) = 0;
    // Unloads the window; the next open() creates a new one.
    virtual void close() = 0;
};

// Holds the progress window for one scope, so that every way out of a workflow unloads it.
class ProgressScope {
public:
    ProgressScope(ProgressHost& host, bool visible) : host_(host), view_(host.open(visible)) {}
    ~ProgressScope() { host_.close(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    ProgressView& view() const { return view_; }

private:
    ProgressHost& host_;
    ProgressView& view_;
};

}  // namespace qirvel
