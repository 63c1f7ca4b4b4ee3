// SPDX-License-Identifier: GPL-3.0-or-later
// The history's graphs as a PNG file's bytes.
#include "gui/win32/history_picture.h"

#include <objidl.h>

#include <algorithm>
#include <vector>

// GDI+'s headers want min and max of their own, which the build's NOMINMAX takes away.
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include "platform/windows_system.h"

namespace qirvel {

namespace {

// GDI+ for as long as it lives.
class GdiPlus {
public:
    GdiPlus() {
        const Gdiplus::GdiplusStartupInput input;
        ready_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiPlus() {
        if (ready_) Gdiplus::GdiplusShutdown(token_);
    }
    GdiPlus(const GdiPlus&) = delete;
    GdiPlus& operator=(const GdiPlus&) = delete;
    bool ready() const { return ready_; }

private:
    ULONG_PTR token_ = 0;
    bool ready_ = false;
};

std::optional<CLSID> pngEncoder() {
    UINT count = 0;
    UINT bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return std::nullopt;
    std::vector<unsigned char> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok) return std::nullopt;
    for (UINT index = 0; index < count; ++index)
        if (std::wstring_view(encoders[index].MimeType) == L"image/png") return encoders[index].Clsid;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> encodePng(HBITMAP bitmap) {
    const GdiPlus gdiPlus;
    if (!gdiPlus.ready()) return std::nullopt;
    const auto encoder = pngEncoder();
    if (!encoder) return std::nullopt;
    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return std::nullopt;
    std::optional<std::string> bytes;
    {
        Gdiplus::Bitmap picture(bitmap, nullptr);
        if (picture.Save(stream, &*encoder, nullptr) == Gdiplus::Ok) {
            STATSTG status{};
            HGLOBAL memory = nullptr;
            if (SUCCEEDED(stream->Stat(&status, STATFLAG_NONAME)) && SUCCEEDED(::GetHGlobalFromStream(stream, &memory))) {
                const auto* data = static_cast<const char*>(::GlobalLock(memory));
                if (data != nullptr) bytes.emplace(data, static_cast<std::size_t>(status.cbSize.QuadPart));
                ::GlobalUnlock(memory);
            }
        }
    }
    stream->Release();
    return bytes;
}

std::optional<std::string> titledPng(HDC like, HBITMAP graphs, const std::string& title, HFONT font) {
    BITMAP size{};
    ::GetObjectW(graphs, sizeof size, &size);
    HDC memory = ::CreateCompatibleDC(like);
    const HGDIOBJ previousFont = ::SelectObject(memory, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(memory, &metrics);
    const int band = metrics.tmHeight + 8;
    HBITMAP picture = ::CreateCompatibleBitmap(like, size.bmWidth, size.bmHeight + band);
    const HGDIOBJ previousBitmap = ::SelectObject(memory, picture);
    const RECT whole{0, 0, size.bmWidth, size.bmHeight + band};
    ::FillRect(memory, &whole, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetBkMode(memory, TRANSPARENT);
    ::SetTextColor(memory, RGB(0, 0, 0));
    std::wstring text = toUtf16(title);
    RECT line{6, 0, size.bmWidth - 6, band};
    ::DrawTextW(memory, text.data(), static_cast<int>(text.size()), &line,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    HDC source = ::CreateCompatibleDC(like);
    const HGDIOBJ previousSource = ::SelectObject(source, graphs);
    ::BitBlt(memory, 0, band, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    ::SelectObject(source, previousSource);
    ::DeleteDC(source);
    ::SelectObject(memory, previousBitmap);
    ::SelectObject(memory, previousFont);
    ::DeleteDC(memory);
    const auto png = encodePng(picture);
    ::DeleteObject(picture);
    return png;
}

}  // namespace qirvel
