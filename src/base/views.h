// What the logic needs of the windows, so that behaviour runs and is tested without a display.
#pragma once

#include <string>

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

// The model selection window as the command line drives it.
class SelectionView {
public:
    virtual ~SelectionView() = default;
    virtual void selectByText(const std::string& text) = 0;
    virtual void next() = 0;
};

}  // namespace qirvel
