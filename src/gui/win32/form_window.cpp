// SPDX-License-Identifier: GPL-3.0-or-later
// A Win32 window built from its toolkit-free description.
#include "gui/win32/form_window.h"

#include <commctrl.h>
// The accessibility GUIDs are defined here, once: the import libraries that also hold them
// cannot be linked together.
#include <initguid.h>
#include <oleacc.h>
#include <richedit.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <optional>

#include "base/text.h"
#include "platform/windows_system.h"

namespace qirvel {

namespace {

constexpr wchar_t kWindowClass[] = L"QirvelForm";
// Control identifiers: the control's place in its description, and beside it the parts the
// builder adds (a password box's switch, a box's naming label).
constexpr int kFirstControlId = 1000;
constexpr int kFirstRevealId = 3000;
constexpr int kFirstNameLabelId = 5000;
// The designs' interface font, in hundredths of a point, and the size its pictures keep.
constexpr int kLargestIcon = 28;
constexpr int kPictureMargin = 4;
constexpr wchar_t kRevealText[] = L"Показать пароль";
constexpr wchar_t kPasswordMask = L'\x25CF';
// What the system's controls keep of their rectangle beside the caption, in pixels at the
// design's DPI: a frame's edges either side of its caption, a check box's box and the gap after
// it, a push button's bevel.
constexpr int kFrameCaptionInset = 8;
constexpr int kCheckBoxRoom = 17;
constexpr int kButtonInset = 4;
constexpr int kTwipsPerInch = 1440;

// The designs' fonts: the narrow face they were measured with, and the progress window's own;
// the system stands in for either where it is absent.
struct FontFace {
    double points;
    int weight;
    const wchar_t* face;
};

FontFace faceOf(forms::FontStyle style) {
    switch (style) {
        case forms::FontStyle::Bold975: return {9.75, FW_BOLD, L"MS Shell Dlg 2"};
        case forms::FontStyle::Sans12: return {12, FW_NORMAL, L"MS Sans Serif"};
        case forms::FontStyle::SansBold18: return {18, FW_BOLD, L"MS Sans Serif"};
        case forms::FontStyle::Base: break;
    }
    return {8.25, FW_NORMAL, L"MS Shell Dlg 2"};
}

std::vector<FormWindow*>& shownWindows() {
    static std::vector<FormWindow*> windows;
    return windows;
}

// Windows 10's DPI functions, looked up once: on older systems every window has the system's DPI.
using DpiForWindow = UINT(WINAPI*)(HWND);
using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <typename Function>
Function user32Function(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

int windowDpi(HWND window) {
    static const auto dpiForWindow = user32Function<DpiForWindow>("GetDpiForWindow");
    if (dpiForWindow != nullptr) return static_cast<int>(dpiForWindow(window));
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

RECT outerRect(int clientWidth, int clientHeight, DWORD style, int dpi) {
    static const auto adjustForDpi = user32Function<AdjustForDpi>("AdjustWindowRectExForDpi");
    RECT rect{0, 0, clientWidth, clientHeight};
    if (adjustForDpi != nullptr) adjustForDpi(&rect, style, FALSE, 0, static_cast<UINT>(dpi));
    else ::AdjustWindowRectEx(&rect, style, FALSE, 0);
    return rect;
}

bool isButton(forms::ControlKind kind) {
    using forms::ControlKind;
    return kind == ControlKind::PushButton || kind == ControlKind::PictureButton ||
           kind == ControlKind::PictureToggle || kind == ControlKind::PictureKey;
}

bool isPicture(forms::ControlKind kind) {
    using forms::ControlKind;
    return kind == ControlKind::PictureButton || kind == ControlKind::PictureToggle || kind == ControlKind::PictureKey;
}

// The reports are shown by the rich edit control: it reads, selects and copies as a box does,
// and wine's plain edit control faults on some Cyrillic letters (a Cyrillic "е" among them)
// in the fonts it has, which would end the program at its welcome text there.
const wchar_t* richTextClass() {
    static const bool loaded = ::LoadLibraryW(L"msftedit.dll") != nullptr;
    return loaded ? MSFTEDIT_CLASS : L"EDIT";
}

bool isTextBox(forms::ControlKind kind) {
    using forms::ControlKind;
    return kind == ControlKind::TextBox || kind == ControlKind::PasswordBox || kind == ControlKind::TextArea;
}

// A box that a screen reader names by the label before it in the window's order.
bool namedByLabel(forms::ControlKind kind) {
    using forms::ControlKind;
    return isTextBox(kind) || kind == ControlKind::ListBox || kind == ControlKind::DropDownList ||
           kind == ControlKind::ProgressBar;
}

// The tooltip window keeps its own copy of the text.
void addTool(HWND tooltips, HWND control, const std::wstring& text) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = ::GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    ::SendMessageW(tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::wstring resourceName(std::string_view icon) {
    std::wstring name = toUtf16(icon);
    for (wchar_t& ch : name) ch = static_cast<wchar_t>(std::towupper(ch));
    return name;
}

// Where a picture button draws its picture and its lettering: the picture at the left (in the
// middle when there is no lettering), the lettering in what is left.
struct PictureLayout {
    int iconLeft;
    int iconTop;
    int side;
    RECT lettering;
};

PictureLayout pictureLayout(const RECT& rect, int dpi, bool pressed, bool lettered) {
    const int shift = pressed ? 1 : 0;
    const int margin = ::MulDiv(kPictureMargin, dpi, forms::kDesignDpi);
    const RECT inner{rect.left + margin + shift, rect.top + margin + shift, rect.right - margin + shift,
                     rect.bottom - margin + shift};
    const int side = std::min({static_cast<int>(inner.bottom - inner.top), static_cast<int>(inner.right - inner.left),
                               ::MulDiv(kLargestIcon, dpi, forms::kDesignDpi)});
    const int iconLeft = lettered ? inner.left + 2 : inner.left + (inner.right - inner.left - side) / 2;
    const int iconTop = inner.top + (inner.bottom - inner.top - side) / 2;
    return {iconLeft, iconTop, side, RECT{iconLeft + side + 2, inner.top, inner.right, inner.bottom}};
}

// The room a control's caption has inside its rectangle, and how the control lays it out.
struct CaptionBox {
    int width;
    int height;
    UINT format;
    // A label that does not wrap shows its first lines only: their width is what counts.
    bool widthOnly;
};

// None for a control sized to its text or without a caption of its own.
std::optional<CaptionBox> captionBox(const forms::Control& control, const RECT& rect, int dpi) {
    using forms::ControlKind;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const auto scaled = [dpi](int pixels) { return ::MulDiv(pixels, dpi, forms::kDesignDpi); };
    switch (control.kind) {
        case ControlKind::Label: {
            if (control.rect.width == 0) return std::nullopt;
            const bool wrapping = control.wraps || control.alignment != forms::Alignment::Left;
            return CaptionBox{width, height, wrapping ? UINT{DT_WORDBREAK} : UINT{0}, !control.wraps};
        }
        case ControlKind::Frame: return CaptionBox{width - 2 * scaled(kFrameCaptionInset), height, DT_SINGLELINE, true};
        case ControlKind::CheckBox:
        case ControlKind::OptionButton: return CaptionBox{width - scaled(kCheckBoxRoom), height, DT_SINGLELINE, false};
        case ControlKind::PushButton:
            return CaptionBox{width - 2 * scaled(kButtonInset), height, DT_SINGLELINE, false};
        case ControlKind::PictureButton:
        case ControlKind::PictureToggle: {
            if (control.caption.empty()) return std::nullopt;
            const RECT lettering = pictureLayout(rect, dpi, false, true).lettering;
            return CaptionBox{lettering.right - lettering.left, lettering.bottom - lettering.top, DT_WORDBREAK, false};
        }
        default: return std::nullopt;
    }
}

bool fitsIn(HDC dc, HFONT font, const std::wstring& text, const CaptionBox& box) {
    const HGDIOBJ old = ::SelectObject(dc, font);
    RECT measured{0, 0, box.width, 0};
    ::DrawTextW(dc, text.c_str(), -1, &measured, DT_CALCRECT | DT_NOPREFIX | box.format);
    ::SelectObject(dc, old);
    return measured.right - measured.left <= box.width && (box.widthOnly || measured.bottom - measured.top <= box.height);
}

std::wstring windowTextOf(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// ---- what a screen reader reads ----

// The system's accessibility property service, asked for once per window thread.
class SystemAccessibleTexts : public AccessibleTexts {
public:
    void setName(HWND window, const std::wstring& name) override { set(window, PROPID_ACC_NAME, name); }
    void setDescription(HWND window, const std::wstring& description) override {
        set(window, PROPID_ACC_DESCRIPTION, description);
    }
    void forget(HWND window) override {
        if (IAccPropServices* services = service()) {
            const MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
            services->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties, 2);
        }
    }

private:
    static void set(HWND window, const MSAAPROPID& property, const std::wstring& text) {
        if (IAccPropServices* services = service())
            services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property, text.c_str());
    }

    // Kept for the thread's life: the properties live as long as the service does. Without
    // COM on the thread or without the service (an old system), the controls keep what their
    // own texts and labels say.
    static IAccPropServices* service() {
        thread_local IAccPropServices* services = [] {
            const HRESULT started = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            (void)started;  // another mode already set on the thread serves as well
            IAccPropServices* created = nullptr;
            if (FAILED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                          reinterpret_cast<void**>(&created))))
                created = nullptr;
            return created;
        }();
        return services;
    }
};

AccessibleTexts*& accessibleTextsInUse() {
    static AccessibleTexts* inUse = nullptr;
    return inUse;
}

AccessibleTexts& accessibleTexts() {
    static SystemAccessibleTexts system;
    AccessibleTexts* inUse = accessibleTextsInUse();
    return inUse != nullptr ? *inUse : system;
}

}  // namespace

void useAccessibleTexts(AccessibleTexts* texts) { accessibleTextsInUse() = texts; }

HINSTANCE programInstance() { return ::GetModuleHandleW(nullptr); }

FormWindow::FormWindow(const forms::Form& form, HWND owner, WindowFrame frame)
    : form_(form), owner_(owner), frame_(frame) {
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES |
                                                                       ICC_PROGRESS_CLASS | ICC_TAB_CLASSES};
        ::InitCommonControlsEx(&classes);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &FormWindow::windowProc;
        windowClass.hInstance = programInstance();
        // Named so that it comes first among the resource file's icons: the shell shows the first.
        windowClass.hIcon = ::LoadIconW(programInstance(), L"APPICON");
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kWindowClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
    const forms::Rgb grey = forms::kWindowGrey;
    greyBrush_ = ::CreateSolidBrush(RGB(grey.red, grey.green, grey.blue));
    const DWORD style = frame_ == WindowFrame::Dialog ? (WS_POPUP | WS_CAPTION | WS_SYSMENU) : (WS_OVERLAPPED | WS_CAPTION);
    window_ = ::CreateWindowExW(frame_ == WindowFrame::Dialog ? WS_EX_DLGMODALFRAME : 0, kWindowClass,
                                toUtf16(form_.title).c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, owner_,
                                nullptr, programInstance(), this);
    dpi_ = windowDpi(window_);
    tooltips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                  programInstance(), nullptr);
    createControls();
    placeAt(dpi_);
}

FormWindow::~FormWindow() {
    auto& windows = shownWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    if (open_ && owner_ != nullptr) ::EnableWindow(owner_, TRUE);
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    for (const Built& built : built_) accessibleTexts().forget(built.handle);
    accessibleTexts().forget(window_);
    ::DestroyWindow(window_);
    for (const Built& built : built_)
        if (built.fitted != nullptr) ::DeleteObject(built.fitted);
    for (const auto& [name, icon] : icons_) ::DestroyIcon(icon);
    for (const auto& [style, font] : fonts_) ::DeleteObject(font);
    ::DeleteObject(greyBrush_);
}

// The order of creation is the Tab order and what a screen reader reads: frames first (they
// are drawn under what stands in them), then each stop of the Tab order with the label that
// names it just before it, then the rest.
void FormWindow::createControls() {
    std::vector<const forms::Control*> order;
    const auto add = [&](const forms::Control* control) {
        if (control != nullptr && std::find(order.begin(), order.end(), control) == order.end()) order.push_back(control);
    };
    for (const forms::Control* control : form_.controls)
        if (control->kind == forms::ControlKind::Frame) add(control);
    std::vector<const forms::Control*> stops;
    for (const forms::Control* control : form_.controls)
        if (control->tabIndex >= 0) stops.push_back(control);
    std::stable_sort(stops.begin(), stops.end(), [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
    for (const forms::Control* stop : stops) {
        if (!stop->label.empty()) add(forms::findControl(form_, stop->label));
        add(stop);
    }
    for (const forms::Control* control : form_.controls) add(control);

    const forms::Control* previous = nullptr;
    for (const forms::Control* control : order) {
        const auto index = std::find(form_.controls.begin(), form_.controls.end(), control) - form_.controls.begin();
        Built built{control, nullptr};
        // A box with no label of its own gets a label of no size that names it.
        const bool labelled = !control->label.empty() && previous != nullptr && previous->designName == control->label;
        if (namedByLabel(control->kind) && !labelled && !control->accessibleName.empty()) {
            built.nameLabel = ::CreateWindowExW(0, L"STATIC", toUtf16(control->accessibleName).c_str(),
                                                WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0, window_,
                                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstNameLabelId + index)),
                                                programInstance(), nullptr);
        }
        built.handle = createControl(*control, kFirstControlId + static_cast<int>(index));
        if (control->kind == forms::ControlKind::PasswordBox) {
            built.reveal = ::CreateWindowExW(0, L"BUTTON", kRevealText,
                                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_ICON,
                                             0, 0, 0, 0, window_,
                                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstRevealId + index)),
                                             programInstance(), nullptr);
            addTool(tooltips_, built.reveal, kRevealText);
        }
        if (!control->tooltip.empty()) {
            addTool(tooltips_, built.handle, toUtf16(control->tooltip));
        }
        nameForScreenReaders(built);
        built_.push_back(built);
        previous = control;
    }
    if (!form_.accessibleName.empty()) accessibleTexts().setName(window_, toUtf16(form_.accessibleName));
    // A frame described as disabled holds its controls disabled, as a container would.
    for (const forms::Control* control : form_.controls)
        if (control->kind == forms::ControlKind::Frame && !control->enabled) setFrameEnabled(*control, false);
}

// A box named by a label says the label's caption; a description's own name or description
// says more than the control's text can.
void FormWindow::nameForScreenReaders(const Built& built) {
    const forms::Control& control = *built.control;
    std::string_view name = control.accessibleName;
    if (name.empty() && !control.label.empty()) {
        if (const forms::Control* label = forms::findControl(form_, control.label)) name = label->caption;
    }
    if (!name.empty()) accessibleTexts().setName(built.handle, toUtf16(name));
    if (!control.accessibleDescription.empty())
        accessibleTexts().setDescription(built.handle, toUtf16(control.accessibleDescription));
}

void FormWindow::setFrameEnabled(const forms::Control& frame, bool on) {
    for (const Built& built : built_) {
        if (built.control != &frame && built.control->frame != frame.designName) continue;
        ::EnableWindow(built.handle, on ? TRUE : FALSE);
        if (built.reveal != nullptr) ::EnableWindow(built.reveal, on ? TRUE : FALSE);
    }
}

HWND FormWindow::createControl(const forms::Control& control, int id) {
    using forms::Alignment;
    using forms::ControlKind;
    const wchar_t* windowClass = L"STATIC";
    DWORD style = WS_CHILD;
    DWORD extended = 0;
    // What the window text is: the caption, or for a picture that has none its accessible name
    // (drawn by us, so shown nowhere but read by a screen reader).
    std::string_view text = control.caption;
    switch (control.kind) {
        case ControlKind::Label:
            style |= control.alignment != Alignment::Left ? SS_CENTER : control.wraps ? SS_LEFT : SS_LEFTNOWORDWRAP;
            break;
        case ControlKind::TextBox:
        case ControlKind::PasswordBox:
            windowClass = L"EDIT";
            style |= ES_AUTOHSCROLL | (control.kind == ControlKind::PasswordBox ? ES_PASSWORD : 0) |
                     (control.alignment == Alignment::Left ? ES_LEFT : ES_CENTER);
            extended = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::TextArea:
            windowClass = richTextClass();
            style |= ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL;
            extended = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::DropDownList:
            windowClass = L"COMBOBOX";
            style |= CBS_DROPDOWNLIST | WS_VSCROLL;
            text = {};
            break;
        case ControlKind::ListBox:
            windowClass = L"LISTBOX";
            style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
            extended = WS_EX_CLIENTEDGE;
            text = control.accessibleName;
            break;
        case ControlKind::CheckBox:
            windowClass = L"BUTTON";
            style |= BS_AUTOCHECKBOX | (control.captionLeft ? BS_LEFTTEXT : 0);
            break;
        case ControlKind::OptionButton:
            windowClass = L"BUTTON";
            style |= BS_AUTORADIOBUTTON | (control.captionLeft ? BS_LEFTTEXT : 0);
            break;
        case ControlKind::PushButton:
            windowClass = L"BUTTON";
            style |= control.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            break;
        case ControlKind::PictureButton:
        case ControlKind::PictureToggle:
        case ControlKind::PictureKey:
            windowClass = L"BUTTON";
            style |= BS_OWNERDRAW;
            if (text.empty()) text = control.accessibleName;
            break;
        case ControlKind::PictureBox:
            style |= SS_OWNERDRAW;
            text = control.accessibleName;
            break;
        case ControlKind::Frame:
            windowClass = L"BUTTON";
            style |= BS_GROUPBOX;
            break;
        case ControlKind::Line:
            style |= SS_ETCHEDHORZ;
            break;
        case ControlKind::Shape:
            style |= SS_BLACKFRAME;
            break;
        case ControlKind::ProgressBar:
            windowClass = PROGRESS_CLASSW;
            text = {};
            break;
    }
    if (control.visible) style |= WS_VISIBLE;
    if (!control.enabled) style |= WS_DISABLED;
    if (control.tabIndex >= 0) {
        style |= WS_TABSTOP;
        // Option buttons that follow each other form one group, which the arrow keys walk.
        const auto& built = built_;
        const bool follows = control.kind == ControlKind::OptionButton && !built.empty() &&
                             built.back().control->kind == ControlKind::OptionButton;
        if (!follows) style |= WS_GROUP;
    }
    const HWND handle = ::CreateWindowExW(extended, windowClass, toUtf16(text).c_str(), style, 0, 0, 0, 0, window_,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), programInstance(), nullptr);
    if (control.maxLength > 0) ::SendMessageW(handle, EM_LIMITTEXT, static_cast<WPARAM>(control.maxLength), 0);
    const UINT addItem = control.kind == ControlKind::ListBox ? LB_ADDSTRING : CB_ADDSTRING;
    for (const std::string_view item : control.items)
        ::SendMessageW(handle, addItem, 0, reinterpret_cast<LPARAM>(toUtf16(item).c_str()));
    // A list of fixed entries starts on its first; the window selects another where it must.
    if (control.kind == ControlKind::DropDownList && !control.items.empty()) ::SendMessageW(handle, CB_SETCURSEL, 0, 0);
    return handle;
}

void FormWindow::makeFonts() {
    for (const auto& [style, font] : fonts_) ::DeleteObject(font);
    fonts_.clear();
    for (const forms::FontStyle style : {forms::FontStyle::Base, forms::FontStyle::Bold975, forms::FontStyle::Sans12,
                                         forms::FontStyle::SansBold18})
        fonts_[style] = makeFont(style, faceOf(style).points);
}

HFONT FormWindow::makeFont(forms::FontStyle style, double points) const {
    const FontFace face = faceOf(style);
    const int height = -static_cast<int>(std::lround(points * dpi_ / 72.0));
    return ::CreateFontW(height, 0, 0, 0, face.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, face.face);
}

HFONT FormWindow::fontOf(const forms::Control& control) const { return fonts_.at(control.font); }

HFONT FormWindow::fontOf(const Built& built) const {
    return built.fitted != nullptr ? built.fitted : fontOf(*built.control);
}

// The faces at hand run wider than the one the designs were measured with: a caption that
// does not fit its rectangle gets a smaller font of its own (trailing line breaks only make
// room below the text and do not count).
void FormWindow::fitCaption(Built& built, const RECT& rect) {
    if (built.fitted != nullptr) ::DeleteObject(built.fitted);
    built.fitted = nullptr;
    const std::optional<CaptionBox> box = captionBox(*built.control, rect, dpi_);
    std::wstring caption = windowTextOf(built.handle);
    while (!caption.empty() && (caption.back() == L'\n' || caption.back() == L'\r')) caption.pop_back();
    if (!box || caption.empty()) return;
    const forms::FontStyle style = built.control->font;
    const HDC dc = ::GetDC(built.handle);
    const double points = forms::fittedPoints(faceOf(style).points, [&](double tried) {
        const HFONT font = makeFont(style, tried);
        const bool fits = fitsIn(dc, font, caption, *box);
        ::DeleteObject(font);
        return fits;
    });
    ::ReleaseDC(built.handle, dc);
    if (points != faceOf(style).points) built.fitted = makeFont(style, points);
}

// A control in a frame stands where the frame's corner is; the edges are rounded from twips of
// the window, so that neighbours that touch in twips touch in pixels.
RECT FormWindow::pixelRect(const forms::Control& control) const {
    forms::TwipRect twips = control.rect;
    if (!control.frame.empty()) {
        if (const forms::Control* frame = forms::findControl(form_, control.frame)) {
            twips.left += frame->rect.left;
            twips.top += frame->rect.top;
        }
    }
    const forms::PixelRect pixels = forms::toPixels(twips, dpi_);
    return RECT{pixels.x, pixels.y, pixels.x + pixels.width, pixels.y + pixels.height};
}

void FormWindow::placeAt(int dpi) {
    dpi_ = dpi;
    makeFonts();
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(window_, GWL_STYLE));
    const int width = forms::twipsToPixels(form_.width, dpi_);
    const int height = forms::twipsToPixels(form_.height, dpi_);
    const RECT outer = outerRect(width, height, style, dpi_);
    ::SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The frame the system draws may differ from what it computes for the style (a window
    // manager's own, under wine): the client area is what the description fixes.
    RECT client;
    ::GetClientRect(window_, &client);
    if (client.right != width || client.bottom != height)
        ::SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left + width - client.right,
                       outer.bottom - outer.top + height - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    placeControls();
    ::InvalidateRect(window_, nullptr, TRUE);
}

void FormWindow::placeControls() {
    for (Built& built : built_) {
        const forms::Control& control = *built.control;
        fitCaption(built, pixelRect(control));
        ::SendMessageW(built.handle, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(built)), FALSE);
        if (built.nameLabel != nullptr) ::SendMessageW(built.nameLabel, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.at(forms::FontStyle::Base)), FALSE);
        RECT rect = pixelRect(control);
        if (control.rect.width == 0) {
            // Sized to its text; a centred one keeps its centre where the description puts it.
            const HDC dc = ::GetDC(built.handle);
            const HGDIOBJ old = ::SelectObject(dc, fontOf(control));
            const int length = ::GetWindowTextLengthW(built.handle);
            std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
            ::GetWindowTextW(built.handle, caption.data(), length + 1);
            caption.resize(static_cast<std::size_t>(length));
            RECT measured{0, 0, 0, 0};
            ::DrawTextW(dc, caption.empty() ? L" " : caption.c_str(), -1, &measured, DT_CALCRECT | DT_NOPREFIX);
            ::SelectObject(dc, old);
            ::ReleaseDC(built.handle, dc);
            // One whose text changes keeps its centre on the described line.
            const int width = measured.right - measured.left;
            if (control.centreX > 0) {
                forms::TwipRect line{control.centreX, 0, 0, 0};
                if (const forms::Control* frame = forms::findControl(form_, control.frame)) line.left += frame->rect.left;
                rect.left = forms::twipsToPixels(line.left, dpi_) - width / 2;
            }
            rect.right = rect.left + width;
            rect.bottom = rect.top + (measured.bottom - measured.top);
        }
        if (built.reveal != nullptr) {
            // The switch takes the right end of the box's place, a square of its height.
            const int side = rect.bottom - rect.top;
            ::MoveWindow(built.reveal, rect.right - side, rect.top, side, side, FALSE);
            rect.right -= side;
            const int iconSide = std::max(8, side - ::MulDiv(8, dpi_, forms::kDesignDpi));
            const HICON eye = static_cast<HICON>(
                ::LoadImageW(programInstance(), L"EYE", IMAGE_ICON, iconSide, iconSide, LR_DEFAULTCOLOR));
            const auto previous = reinterpret_cast<HICON>(
                ::SendMessageW(built.reveal, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(eye)));
            if (previous != nullptr) ::DestroyIcon(previous);
        }
        if (control.kind == forms::ControlKind::DropDownList) {
            // The height given is the closed list's; the window also holds the open one.
            ::MoveWindow(built.handle, rect.left, rect.top, rect.right - rect.left,
                         (rect.bottom - rect.top) * 8, FALSE);
            continue;
        }
        ::MoveWindow(built.handle, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    }
    for (auto& [name, icon] : icons_) ::DestroyIcon(icon);
    icons_.clear();
}

HWND FormWindow::control(const forms::Control& control) const {
    for (const Built& built : built_)
        if (built.control == &control) return built.handle;
    return nullptr;
}

HWND FormWindow::revealSwitch(const forms::Control& box) const {
    for (const Built& built : built_)
        if (built.control == &box) return built.reveal;
    return nullptr;
}

const forms::Control* FormWindow::described(HWND handle) const {
    const Built* built = builtOf(handle);
    return built != nullptr ? built->control : nullptr;
}

const FormWindow::Built* FormWindow::builtOf(HWND handle) const {
    for (const Built& built : built_)
        if (built.handle == handle) return &built;
    return nullptr;
}

std::string FormWindow::text(const forms::Control& control) const { return toUtf8(windowTextOf(this->control(control))); }

// What a modem page said may be Windows-1251 where it is not UTF-8.
void FormWindow::setText(const forms::Control& control, const std::string& text) {
    ::SetWindowTextW(this->control(control), toUtf16(readableText(text)).c_str());
    if (control.rect.width == 0) {
        placeControls();
    } else {
        for (Built& built : built_) {
            if (built.control != &control) continue;
            fitCaption(built, pixelRect(control));
            ::SendMessageW(built.handle, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(built)), FALSE);
        }
    }
    ::InvalidateRect(window_, nullptr, TRUE);
}

void FormWindow::fitTabStops(const forms::Control& area, std::string_view report) {
    const HWND handle = control(area);
    const HDC dc = ::GetDC(handle);
    const HGDIOBJ old = ::SelectObject(dc, fontOf(area));
    const double stop = forms::reportTabStop(report, [dc](std::string_view piece) {
        const std::wstring wide = toUtf16(piece);
        SIZE size{};
        ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        return static_cast<double>(size.cx);
    });
    // The rich edit control counts its stops in twips of its own device, for the paragraphs
    // selected.
    const int devicePixelsPerInch = ::GetDeviceCaps(dc, LOGPIXELSX);
    ::SelectObject(dc, old);
    ::ReleaseDC(handle, dc);
    PARAFORMAT format{};
    format.cbSize = sizeof(format);
    format.dwMask = PFM_TABSTOPS;
    format.cTabCount = MAX_TAB_STOPS;
    for (int i = 0; i < MAX_TAB_STOPS; ++i)
        format.rgxTabs[i] = static_cast<LONG>(std::lround((i + 1) * stop * kTwipsPerInch / devicePixelsPerInch));
    ::SendMessageW(handle, EM_SETSEL, 0, -1);
    ::SendMessageW(handle, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    ::SendMessageW(handle, EM_SETSEL, 0, 0);
}

bool FormWindow::checked(const forms::Control& control) const {
    for (const Built& built : built_)
        if (built.control == &control && isPicture(control.kind)) return built.toggled;
    return ::SendMessageW(this->control(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void FormWindow::setChecked(const forms::Control& control, bool on) {
    for (Built& built : built_) {
        if (built.control != &control) continue;
        if (isPicture(control.kind)) {
            built.toggled = on;
            ::InvalidateRect(built.handle, nullptr, TRUE);
        } else {
            ::SendMessageW(built.handle, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

HBRUSH FormWindow::backgroundBrush() const {
    return form_.background == forms::Background::Grey ? greyBrush_ : ::GetSysColorBrush(COLOR_BTNFACE);
}

void FormWindow::show() {
    RECT area{};
    if (owner_ != nullptr && ::IsWindowVisible(owner_)) {
        ::GetWindowRect(owner_, &area);
    } else {
        const HMONITOR monitor = ::MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY);
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        ::GetMonitorInfoW(monitor, &info);
        area = info.rcWork;
    }
    RECT own{};
    ::GetWindowRect(window_, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    ::SetWindowPos(window_, nullptr, area.left + (area.right - area.left - width) / 2,
                   area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (!open_) shownWindows().push_back(this);
    open_ = true;
    ::ShowWindow(window_, SW_SHOW);
    ::SetForegroundWindow(window_);
    HWND first = ::GetNextDlgTabItem(window_, nullptr, FALSE);
    if (first != nullptr) ::SetFocus(first);
}

void FormWindow::runModal() {
    if (owner_ != nullptr) ::EnableWindow(owner_, FALSE);
    show();
    runMessages([this] { return !open_; });
}

void FormWindow::close() {
    if (!open_) return;
    open_ = false;
    auto& windows = shownWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    // The owner comes back before this one goes, or the system would activate another program.
    if (owner_ != nullptr) ::EnableWindow(owner_, TRUE);
    ::ShowWindow(window_, SW_HIDE);
    if (owner_ != nullptr && ::IsWindowVisible(owner_)) ::SetActiveWindow(owner_);
}

int FormWindow::openWindows() { return static_cast<int>(shownWindows().size()); }

bool FormWindow::dialogMessage(MSG& message) {
    if (message.hwnd == nullptr) return false;
    const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    const auto& windows = shownWindows();
    const bool ours = std::any_of(windows.begin(), windows.end(), [&](FormWindow* w) { return w->window_ == root; });
    return ours && ::IsDialogMessageW(root, &message);
}

void FormWindow::runMessages(const std::function<bool()>& done) {
    MSG message;
    while (!done()) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // The program is ending: the loops outside see it too.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (got < 0) return;
        if (dialogMessage(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void FormWindow::runPendingMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (dialogMessage(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void FormWindow::command(const forms::Control&, int) {}

bool FormWindow::handleMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

LRESULT CALLBACK FormWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    return self->dispatch(message, wParam, lParam);
}

LRESULT FormWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (handleMessage(message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            ::GetClientRect(window_, &client);
            ::FillRect(reinterpret_cast<HDC>(wParam), &client, backgroundBrush());
            return 1;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            const auto dc = reinterpret_cast<HDC>(wParam);
            const forms::Control* control = described(reinterpret_cast<HWND>(lParam));
            // A read-only or disabled text box asks as a label does; it stays a box.
            if (control != nullptr && isTextBox(control->kind) && control->kind != forms::ControlKind::TextArea)
                break;
            if (control != nullptr && control->kind == forms::ControlKind::TextArea) {
                ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
            }
            COLORREF colour = ::GetSysColor(COLOR_WINDOWTEXT);
            if (control != nullptr && control->colour)
                colour = RGB(control->colour->red, control->colour->green, control->colour->blue);
            ::SetTextColor(dc, colour);
            LOGBRUSH brush{};
            ::GetObjectW(backgroundBrush(), sizeof(brush), &brush);
            ::SetBkColor(dc, brush.lbColor);
            return reinterpret_cast<LRESULT>(backgroundBrush());
        }
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            drawPictureButton(item);
            return TRUE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int notification = HIWORD(wParam);
            const auto source = reinterpret_cast<HWND>(lParam);
            if (source == nullptr && (id == IDOK || id == IDCANCEL)) {
                // Enter on a focused button presses it; anywhere else it is the window's.
                const forms::Control* focused = described(::GetFocus());
                if (id == IDOK && focused != nullptr && isButton(focused->kind)) command(*focused, BN_CLICKED);
                else if (id == IDOK) enterPressed();
                else escapePressed();
                return 0;
            }
            for (Built& built : built_) {
                if (built.reveal != nullptr && built.reveal == source && notification == BN_CLICKED) {
                    const bool shown = ::SendMessageW(built.reveal, BM_GETCHECK, 0, 0) == BST_CHECKED;
                    ::SendMessageW(built.handle, EM_SETPASSWORDCHAR, shown ? 0 : kPasswordMask, 0);
                    ::InvalidateRect(built.handle, nullptr, TRUE);
                    return 0;
                }
                if (built.handle != source) continue;
                if (built.control->kind == forms::ControlKind::PictureToggle && notification == BN_CLICKED) {
                    built.toggled = !built.toggled;
                    ::InvalidateRect(built.handle, nullptr, TRUE);
                }
                command(*built.control, notification);
                return 0;
            }
            break;
        }
        case WM_ACTIVATE:
            // The focus comes back to the control that had it when the window was left.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = ::GetFocus();
                if (focus != nullptr && ::IsChild(window_, focus)) lastFocus_ = focus;
            } else if (lastFocus_ != nullptr && ::IsWindow(lastFocus_) && ::IsWindowEnabled(lastFocus_)) {
                ::SetFocus(lastFocus_);
                return 0;
            }
            break;
        case WM_DPICHANGED: {
            placeAt(HIWORD(wParam));
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            ::SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_CLOSE:
            closeRequested();
            return 0;
        default: break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

// Picture buttons: a push button's bevel, the picture at the left (in the middle when there is
// no lettering) and the lettering centred in what is left. Picture boxes: the picture alone.
void FormWindow::drawPictureButton(const DRAWITEMSTRUCT& item) {
    const Built* built = builtOf(item.hwndItem);
    if (built == nullptr) return;
    const forms::Control& control = *built->control;
    const HDC dc = item.hDC;
    RECT rect = item.rcItem;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0 || built->toggled;

    const auto icon = [&](int side) -> HICON {
        const std::string key = std::string(control.icon) + "@" + std::to_string(side);
        if (auto found = icons_.find(key); found != icons_.end()) return found->second;
        const HICON loaded = static_cast<HICON>(::LoadImageW(programInstance(), resourceName(control.icon).c_str(),
                                                             IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
        icons_[key] = loaded;
        return loaded;
    };
    if (item.CtlType == ODT_STATIC) {
        ::FillRect(dc, &rect, backgroundBrush());
        const int side = std::min(rect.right - rect.left, rect.bottom - rect.top);
        if (const HICON picture = icon(side))
            ::DrawIconEx(dc, rect.left, rect.top, picture, side, side, 0, nullptr, DI_NORMAL);
        return;
    }
    if (control.kind == forms::ControlKind::PictureKey) {
        // A key is its picture: the artwork fills the control, in its own proportions.
        ::FillRect(dc, &rect, backgroundBrush());
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        const std::string key = std::string(control.icon) + "@" + std::to_string(width) + "x" + std::to_string(height);
        auto found = icons_.find(key);
        if (found == icons_.end())
            found = icons_.emplace(key, static_cast<HICON>(::LoadImageW(programInstance(), resourceName(control.icon).c_str(),
                                                                       IMAGE_ICON, width, height, LR_DEFAULTCOLOR)))
                        .first;
        if (found->second != nullptr)
            ::DrawIconEx(dc, rect.left, rect.top, found->second, width, height, 0, nullptr, DI_NORMAL);
        if ((item.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(dc, &rect);
        return;
    }
    ::DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    const std::wstring lettering = toUtf16(control.caption);
    const PictureLayout layout = pictureLayout(rect, dpi_, pressed, !lettering.empty());
    const int side = layout.side;
    const int iconLeft = layout.iconLeft;
    const int iconTop = layout.iconTop;
    if (const HICON picture = side > 0 ? icon(side) : nullptr) {
        if (disabled)
            ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(picture), 0, iconLeft, iconTop, side, side,
                         DST_ICON | DSS_DISABLED);
        else
            ::DrawIconEx(dc, iconLeft, iconTop, picture, side, side, 0, nullptr, DI_NORMAL);
    }
    if (!lettering.empty()) {
        RECT text = layout.lettering;
        const HGDIOBJ old = ::SelectObject(dc, fontOf(*built));
        RECT measured = text;
        ::DrawTextW(dc, lettering.c_str(), -1, &measured, DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        const int height = measured.bottom - measured.top;
        text.top += (text.bottom - text.top - height) / 2;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        ::DrawTextW(dc, lettering.c_str(), -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        ::SelectObject(dc, old);
    }
    if ((item.itemState & ODS_FOCUS) != 0) {
        RECT focus = rect;
        ::InflateRect(&focus, -3, -3);
        ::DrawFocusRect(dc, &focus);
    }
}

}  // namespace qirvel
