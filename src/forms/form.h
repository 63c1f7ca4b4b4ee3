// SPDX-License-Identifier: GPL-3.0-or-later
// What the window designs fix about a window and its controls, as data that both front-ends
// build their windows from and that the tests name controls by: a control's place and name are
// written once, here, not in each toolkit's code.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace qirvel::forms {

// Design geometry: 15 twips to a pixel at 96 dots per inch. A control's rectangle is relative
// to the frame it stands in, or to the window's client area.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kDesignDpi = 96;

struct TwipRect {
    int left = 0;
    int top = 0;
    // 0 for a control sized to its content.
    int width = 0;
    int height = 0;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Both edges are rounded, not the width: two controls that touch in twips touch in pixels.
PixelRect toPixels(const TwipRect& rect, int dpi = kDesignDpi);
int twipsToPixels(int twips, int dpi = kDesignDpi);

enum class ControlKind {
    Label,
    TextBox,
    PasswordBox,    // a text box shown masked, with a way to reveal what was typed
    TextArea,       // read-only, several lines, scrolled
    DropDownList,   // a drop-down list of fixed entries
    ListBox,
    CheckBox,
    OptionButton,   // one of a group of radio buttons
    PushButton,
    PictureButton,  // a push button drawn with an icon and lettering
    PictureToggle,  // a picture button that stays pressed while on
    PictureBox,     // a picture for decoration
    PictureKey,     // a borderless picture that is a button
    Frame,          // a captioned group box
    Line,           // a sunken separator
    Shape,          // a plain rectangle outline
    ProgressBar,
};

enum class FontStyle {
    Base,      // the designs' 8.25 pt interface font
    Bold975,   // bold 9.75 pt
    // The progress window's: "MS Sans Serif" (Cyrillic) first, the window's faces behind it.
    Sans12,      // 12 pt
    SansBold18,  // bold 18 pt
};

enum class Alignment { Left, Centre, CentreTop };

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

enum class Background {
    Grey,    // the designs' light grey
    System,  // the system's dialog colour
};

inline constexpr Rgb kWindowGrey{0xF1, 0xF1, 0xF1};

// A timer of the window: it has a design name and an interval, and starts stopped.
struct Timer {
    std::string_view designName;
    int intervalMs = 0;
};

struct Control {
    // The designer's name, kept as the control's object name: tests and tools outside the code
    // find the control by it. Unique within its window.
    std::string_view designName;
    ControlKind kind = ControlKind::Label;
    // Controls of one design name form an array, told apart by their element number; -1 for a
    // control of a name of its own.
    int element = -1;
    TwipRect rect;
    // The lettering of a button, label, frame or check box; the text a text box starts with.
    std::string_view caption = {};
    // The entries of a list, in their order.
    std::span<const std::string_view> items = {};
    // The design name of the frame the control stands in; empty for the window itself.
    std::string_view frame = {};
    // The artwork's name (an SVG of the resources, an icon of the Windows resource file).
    std::string_view icon = {};
    FontStyle font = FontStyle::Base;
    // Also the text's place inside a text box (Left or Centre).
    Alignment alignment = Alignment::Left;
    // A label sized to its text whose text changes keeps its centre on this line (twips from the
    // left of its parent) and grows to both sides; 0 for one that keeps its left edge.
    int centreX = 0;
    // A label of fixed size wraps its text; one that does not shows its first lines only.
    bool wraps = true;
    // An option button or check box whose caption stands left of its box.
    bool captionLeft = false;
    // The button that Enter presses wherever the focus is in the window.
    bool isDefault = false;
    std::optional<Rgb> colour = {};
    // Characters a text box takes; 0 for no limit.
    int maxLength = 0;
    std::string_view tooltip = {};
    // What a screen reader calls the control when its caption does not say it (a picture, a
    // box named by a label beside it).
    std::string_view accessibleName = {};
    std::string_view accessibleDescription = {};
    // The design name of the label that names this box for a screen reader and whose access key
    // focuses it.
    std::string_view label = {};
    // The control's place in the Tab order, from 0; -1 for a control Tab passes by.
    int tabIndex = -1;
    bool visible = true;
    bool enabled = true;
};

struct Form {
    std::string_view designName;
    std::string_view title;
    // What a screen reader calls a window that has no title to say it.
    std::string_view accessibleName = {};
    // The client area in twips.
    int width = 0;
    int height = 0;
    Background background = Background::Grey;
    std::span<const Control* const> controls;
    std::span<const Timer* const> timers = {};
};

// The control of that design name (and element, in a control array), or none.
const Control* findControl(const Form& form, std::string_view designName, int element = -1);

// ---- text in the designs' boxes -------------------------------------------------------------

// The designs were measured with a narrow face; the faces at hand run wider, and a cut-off
// text says nothing. So a text that does not fit its box at the design's size is shown a step
// smaller, down to a floor below which it would not be read either.
inline constexpr double kSmallestFontPoints = 6.0;
inline constexpr double kFontStepPoints = 0.25;

// The size, from designPoints down in steps, at which fits holds first; the floor when none.
double fittedPoints(double designPoints, const std::function<bool(double points)>& fits);

// The width of a piece of text (UTF-8) in pixels of the font it is shown in.
using TextWidth = std::function<double(std::string_view text)>;

// The width of an average character: the reports count their columns in characters.
double averageCharacterWidth(const TextWidth& width);

// The distance between tab stops, in pixels, for a report shown in lines broken at LF: the
// one nearest to the reports' eight characters at which every line with tabs starts its
// columns at the same places; those eight characters when none does, or when fewer than two
// lines have tabs.
double reportTabStop(std::string_view text, const TextWidth& width);

}  // namespace qirvel::forms
