// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window that stays on the screen while the modem is being reconfigured.
#pragma once

#include <QPointer>
#include <QWidget>

#include "base/views.h"

class QLabel;

namespace qirvel {

class ProgressWindow : public QWidget, public ProgressView {
    Q_OBJECT
public:
    // A borderless tool window over its owner, so it never gets a taskbar entry of its own.
    explicit ProgressWindow(QWidget* owner);

    void setStatus(const std::string& text) override;

private:
    QLabel* status_;
};

// Creates a fresh ProgressWindow for every run and unloads it afterwards, so each run starts from
// "....." whatever the last one left in the status label.
class ProgressWindowHost : public ProgressHost {
public:
    explicit ProgressWindowHost(QWidget* owner) : owner_(owner) {}
    ~ProgressWindowHost() override { delete form_.data(); }
    ProgressWindowHost(const ProgressWindowHost&) = delete;
    ProgressWindowHost& operator=(const ProgressWindowHost&) = delete;

    ProgressView& open(bool visible) override;
    void close() override;

private:
    QWidget* owner_;
    // The owner deletes the window with itself if it goes first.
    QPointer<ProgressWindow> form_;
};

}  // namespace qirvel
