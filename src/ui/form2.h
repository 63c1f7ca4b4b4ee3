// The progress window that stays on the screen while the modem is being reconfigured.
#pragma once

#include <QPointer>
#include <QWidget>

#include "modem/progress_view.h"

class QLabel;

namespace qirvel {

class Form2 : public QWidget, public ProgressView {
    Q_OBJECT
public:
    // A borderless tool window over its owner, so it never gets a taskbar entry of its own.
    explicit Form2(QWidget* owner);

    void setStatus(const std::string& text) override;

private:
    QLabel* spvc_;
};

// Creates a fresh Form2 for every run and unloads it afterwards, so each run starts from
// "....." whatever the last one left in the status label.
class Form2Host : public ProgressHost {
public:
    explicit Form2Host(QWidget* owner) : owner_(owner) {}
    ~Form2Host() override { delete form_.data(); }
    Form2Host(const Form2Host&) = delete;
    Form2Host& operator=(const Form2Host&) = delete;

    ProgressView& open(bool visible) override;
    void close() override;

private:
    QWidget* owner_;
    // The owner deletes the window with itself if it goes first.
    QPointer<Form2> form_;
    int opened_ = 0;
};

}  // namespace qirvel
