// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics window, opened modally from the main window's logo.
#pragma once

#include <QDialog>

#include "gui/qt/progress_window.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qirvel {

struct AppContext;
struct ShellCommand;

class DiagnosticsWindow : public QDialog {
    Q_OBJECT
public:
    DiagnosticsWindow(AppContext& context, QWidget* parent);

private:
    void buildProbeFrames();
    void buildPortForwardFrame();
    void startProbe(const ShellCommand& command);
    void showError(const char* text);
    void onIpConfig();
    void onPingDns();
    void onSmtp();
    void onPop();
    void onTraceRoute();
    void onNetworkConnections();
    void onSave();

    AppContext& context_;
    // Carries the hidden progress window of a port-forwarding save; it lives only while
    // the save runs.
    ProgressWindowHost progressHost_;
    QLineEdit* externalStartEdit_;
    QLineEdit* externalEndEdit_;
    QLineEdit* localStartEdit_;
    QLineEdit* localEndEdit_;
    QLineEdit* hostEdit_;
    QComboBox* protocolList_;
    QPushButton* saveButton_;
};

}  // namespace qirvel
