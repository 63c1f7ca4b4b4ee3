// SPDX-License-Identifier: GPL-3.0-or-later
// A Win32 window built from its toolkit-free description: every control placed in pixels of the
// monitor's DPI, with the designs' font, colours, limits, tooltips and Tab order.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form.h"

namespace qirvel {

// Where a window hands the names and descriptions a screen reader reads for its controls
// beyond what their own texts say: the system's accessibility property service in the
// program, a recorder in tests.
class AccessibleTexts {
public:
    virtual ~AccessibleTexts() = default;
    virtual void setName(HWND window, const std::wstring& name) = 0;
    virtual void setDescription(HWND window, const std::wstring& description) = 0;
    // The window goes: what was set for it goes too.
    virtual void forget(HWND window) = 0;
};

// The windows built from now on hand their texts there; null for the system's service.
void useAccessibleTexts(AccessibleTexts* texts);

enum class WindowFrame {
    Window,  // a title bar and nothing else: the window ends by its own buttons
    Dialog,  // a title bar with the close box
};

// Owns the window and its controls; the window is destroyed with the object. Handlers are the
// virtual functions below; a window class derives and reads its controls through control().
class FormWindow {
public:
    FormWindow(const forms::Form& form, HWND owner, WindowFrame frame);
    virtual ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND handle() const { return window_; }
    const forms::Form& form() const { return form_; }
    // The control that description built; null for one of another window.
    HWND control(const forms::Control& control) const;
    // The switch beside a password box that shows its text while it is on.
    HWND revealSwitch(const forms::Control& box) const;
    // The description of the control of that handle; null for a window of another form.
    const forms::Control* described(HWND control) const;
    int dpi() const { return dpi_; }

    // Places the window and every control again for that DPI: fonts, rectangles, pictures.
    void placeAt(int dpi);

    std::string text(const forms::Control& control) const;
    void setText(const forms::Control& control, const std::string& text);
    // Gives a text area the tab stops that line up the columns of the report it shows (lines
    // broken at LF, as forms::reportTabStop reads them).
    void fitTabStops(const forms::Control& area, std::string_view report);
    // Enables or disables a frame with every control that stands in it.
    void setFrameEnabled(const forms::Control& frame, bool on);
    bool checked(const forms::Control& control) const;
    void setChecked(const forms::Control& control, bool on);

    // Shows the window centred on its owner (on the screen without one) and focuses the first
    // control of the Tab order.
    void show();
    // Shows the window modal to its owner and returns once it has closed.
    void runModal();
    // Hides the window: a modal run ends, and the program ends once no window is open.
    void close();
    bool isOpen() const { return open_; }

    // Runs the window thread's messages until the predicate holds (checked after each message),
    // or until the program is asked to end. Tab, Enter and Escape go through the dialog keys.
    static void runMessages(const std::function<bool()>& done);
    // Handles every message waiting now, without waiting for more.
    static void runPendingMessages();
    // Tab, Enter and Escape of one of these windows; true when the message was taken so.
    static bool dialogMessage(MSG& message);
    // Windows shown and not closed yet.
    static int openWindows();

protected:
    // A click or other notification of a control of the description.
    virtual void command(const forms::Control& control, int notification);
    // Enter where no focused button takes it; Escape.
    virtual void enterPressed() {}
    virtual void escapePressed() {}
    // The window system asks to close (the close box, Alt+F4); the default closes.
    virtual void closeRequested() { close(); }
    // Messages the builder leaves to the window class; true when handled, with the result.
    virtual bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    struct Built {
        const forms::Control* control;
        HWND handle;
        HWND reveal = nullptr;  // password boxes only
        HWND nameLabel = nullptr;  // the label of no size that names a box without a label
        bool toggled = false;      // picture toggles
        // The caption's font made smaller to fit the control's rectangle; null while the
        // style's font fits.
        HFONT fitted = nullptr;
    };

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    HWND createControl(const forms::Control& control, int id);
    RECT pixelRect(const forms::Control& control) const;
    void placeControls();
    void makeFonts();
    HFONT makeFont(forms::FontStyle style, double points) const;
    void fitCaption(Built& built, const RECT& rect);
    void nameForScreenReaders(const Built& built);
    void drawPictureButton(const DRAWITEMSTRUCT& item);
    const Built* builtOf(HWND handle) const;
    HFONT fontOf(const forms::Control& control) const;
    HFONT fontOf(const Built& built) const;
    HBRUSH backgroundBrush() const;

    const forms::Form& form_;
    HWND owner_;
    WindowFrame frame_;
    HWND window_ = nullptr;
    HWND tooltips_ = nullptr;
    HWND lastFocus_ = nullptr;
    int dpi_ = forms::kDesignDpi;
    // One font of each of the designs' styles, at the window's DPI.
    std::map<forms::FontStyle, HFONT> fonts_;
    HBRUSH greyBrush_ = nullptr;
    bool open_ = false;
    std::vector<Built> built_;
    std::map<std::string, HICON> icons_;
};

// The program's instance, where the pictures of the resource file live.
HINSTANCE programInstance();

}  // namespace qirvel
