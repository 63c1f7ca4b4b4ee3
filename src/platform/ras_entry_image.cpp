// SPDX-License-Identifier: GPL-3.0-or-later
// The RASENTRYA image at whatever size the running phone book expects.
#include "platform/ras_entry_image.h"

#include <algorithm>
#include <cstring>

#include "platform/host_system.h"

namespace qirvel {

// The system's own: the POSIX phone book stores UTF-8 as it is, the Windows one takes the ANSI
// code page.
std::string toPhoneBookCodePage(const std::string& text) { return toSystemCodePage(text); }

namespace {

// The oldest layout keeps the 33-byte device name of RAS_MaxDeviceName 32; every later one
// has 129 bytes, which moves the X.25 fields and dwChannels up by 96.
constexpr uint32_t kNarrowDeviceNameLayout = 1672;
constexpr uint32_t kNarrowDeviceName = 33;
constexpr uint32_t kWideDeviceName = 129;

// Each later layout appends fields to the one before; an image carries a group only when it
// is larger than the size of the layout that lacks it.
constexpr uint32_t kEveryLayout = 0;
constexpr uint32_t kBeforeMultilink = 1768;
constexpr uint32_t kBeforeVpn = 1796;
constexpr uint32_t kBeforeOptions2 = 2088;

// Every later layout is a few kilobytes; a size far beyond that is a broken answer, not a
// reason to allocate gigabytes.
constexpr uint32_t kLargestLayout = 64 * 1024;

constexpr uint32_t kSizeOffset = 0;
constexpr uint32_t kAlternateOffsetOffset = 156;

struct Place {
    uint32_t offset;
    bool afterDeviceName = false;  // the offset grows by the device-name width
    uint32_t carriedAbove = kEveryLayout;
};

struct NumberField {
    Place place;
    uint32_t RasEntryRecord::*member;
};

// The device name is the one character field whose width depends on the layout.
constexpr uint32_t kDeviceNameWidth = 0;

struct TextField {
    Place place;
    uint32_t width;
    std::string RasEntryRecord::*member;
};

using R = RasEntryRecord;

constexpr NumberField kNumberFields[] = {
    {{4}, &R::dwfOptions},
    {{8}, &R::dwCountryID},
    {{12}, &R::dwCountryCode},
    {{160}, &R::ipaddr},
    {{164}, &R::ipaddrDns},
    {{168}, &R::ipaddrDnsAlt},
    {{172}, &R::ipaddrWins},
    {{176}, &R::ipaddrWinsAlt},
    {{180}, &R::dwFrameSize},
    {{184}, &R::dwfNetProtocols},
    {{188}, &R::dwFramingProtocol},
    {{1627, true}, &R::dwChannels},
    {{1768, false, kBeforeMultilink}, &R::dwSubEntries},
    {{1772, false, kBeforeMultilink}, &R::dwDialMode},
    {{1776, false, kBeforeMultilink}, &R::dwDialExtraPercent},
    {{1780, false, kBeforeMultilink}, &R::dwDialExtraSampleSeconds},
    {{1784, false, kBeforeMultilink}, &R::dwHangUpExtraPercent},
    {{1788, false, kBeforeMultilink}, &R::dwHangUpExtraSampleSeconds},
    {{1792, false, kBeforeMultilink}, &R::dwIdleDisconnectSeconds},
    {{1796, false, kBeforeVpn}, &R::dwType},
    {{1800, false, kBeforeVpn}, &R::dwEncryptionType},
    {{1804, false, kBeforeVpn}, &R::dwCustomAuthKey},
    {{2084, false, kBeforeVpn}, &R::dwVpnStrategy},
    {{2088, false, kBeforeOptions2}, &R::dwfOptions2},
    {{2092, false, kBeforeOptions2}, &R::dwfOptions3},
};

constexpr TextField kTextFields[] = {
    {{16}, 11, &R::szAreaCode},
    {{27}, 129, &R::szLocalPhoneNumber},
    {{192}, 260, &R::szScript},
    {{452}, 260, &R::szAutodialDll},
    {{712}, 260, &R::szAutodialFunc},
    {{972}, 17, &R::szDeviceType},
    {{989}, kDeviceNameWidth, &R::szDeviceName},
    {{989, true}, 33, &R::szX25PadType},
    {{1022, true}, 201, &R::szX25Address},
    {{1223, true}, 201, &R::szX25Facilities},
    {{1424, true}, 201, &R::szX25UserData},
    {{1824, false, kBeforeVpn}, 260, &R::szCustomDialDll},
    {{2096, false, kBeforeOptions2}, 256, &R::szDnsSuffix},
};

constexpr Place kGuidPlace{1808, false, kBeforeVpn};
constexpr uint32_t kGuidWidth = 16;

// The longest run of whole characters of a UTF-8 text whose phone-book form fits into limit
// bytes. The cut is found on the UTF-8 side: in a single-byte code page such as 1251 a byte of
// 0x80..0xBF ("ё", "№") is a character of its own, not the tail of one.
std::string fittingText(const std::string& utf8, std::size_t limit) {
    std::string fitting;
    for (std::size_t begin = 0; begin < utf8.size();) {
        std::size_t end = begin + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
        const std::string character = toPhoneBookCodePage(utf8.substr(begin, end - begin));
        if (fitting.size() + character.size() > limit) break;
        fitting += character;
        begin = end;
    }
    return fitting;
}

struct Layout {
    uint32_t size;
    uint32_t deviceNameWidth;

    bool carries(const Place& place) const { return size > place.carriedAbove; }
    uint32_t offsetOf(const Place& place) const { return place.offset + (place.afterDeviceName ? deviceNameWidth : 0); }
    uint32_t widthOf(const TextField& field) const {
        return field.width == kDeviceNameWidth ? deviceNameWidth : field.width;
    }
};

Layout layoutFor(uint32_t size) {
    return {size, size == kNarrowDeviceNameLayout ? kNarrowDeviceName : kWideDeviceName};
}

// A size between two published layouts would place fields of the larger one past the image.
bool holdsItsFields(const Layout& layout) {
    if (layout.size > kLargestLayout) return false;
    uint64_t end = kSizeOffset + 4;
    for (const auto& field : kNumberFields)
        if (layout.carries(field.place)) end = std::max<uint64_t>(end, layout.offsetOf(field.place) + 4);
    for (const auto& field : kTextFields)
        if (layout.carries(field.place))
            end = std::max<uint64_t>(end, layout.offsetOf(field.place) + layout.widthOf(field));
    if (layout.carries(kGuidPlace)) end = std::max<uint64_t>(end, layout.offsetOf(kGuidPlace) + kGuidWidth);
    return end <= layout.size;
}

void putNumber(std::vector<uint8_t>& image, uint32_t offset, uint32_t value) {
    for (uint32_t i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t readNumber(const std::vector<uint8_t>& image, uint32_t offset) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(image[offset + i]) << (8 * i);
    return value;
}

std::string readText(const std::vector<uint8_t>& image, uint32_t offset, uint32_t width) {
    const auto begin = image.begin() + offset;
    return std::string(begin, std::find(begin, begin + width, uint8_t{0}));
}

}  // namespace

void copyAnsiField(uint8_t* destination, const std::string& text, std::size_t width) {
    if (text.empty() || width == 0) return;
    const std::string bytes = fittingText(text, width - 1);
    std::memcpy(destination, bytes.data(), bytes.size());
}

std::optional<std::vector<uint8_t>> buildRasEntryImage(uint32_t size, const RasEntryRecord& record) {
    const Layout layout = layoutFor(size);
    if (!holdsItsFields(layout)) return std::nullopt;
    const std::string alternates = toPhoneBookCodePage(record.alternateNumbers);
    std::vector<uint8_t> image(std::size_t{size} + alternates.size() + 2, 0);
    putNumber(image, kSizeOffset, size);
    for (const auto& field : kNumberFields)
        if (layout.carries(field.place)) putNumber(image, layout.offsetOf(field.place), record.*field.member);
    for (const auto& field : kTextFields)
        if (layout.carries(field.place))
            copyAnsiField(image.data() + layout.offsetOf(field.place), record.*field.member, layout.widthOf(field));
    if (layout.carries(kGuidPlace))
        std::copy(record.guidId.begin(), record.guidId.end(), image.begin() + layout.offsetOf(kGuidPlace));
    if (!alternates.empty()) {
        putNumber(image, kAlternateOffsetOffset, size);
        std::copy(alternates.begin(), alternates.end(), image.begin() + size);
    }
    return image;
}

std::optional<RasEntryRecord> readRasEntryImage(const std::vector<uint8_t>& image, uint32_t size) {
    if (size < 4 || image.size() < size) return std::nullopt;
    const Layout layout = layoutFor(readNumber(image, kSizeOffset));
    if (layout.size > size || !holdsItsFields(layout)) return std::nullopt;
    RasEntryRecord record;
    record.dwSize = layout.size;
    for (const auto& field : kNumberFields)
        if (layout.carries(field.place)) record.*field.member = readNumber(image, layout.offsetOf(field.place));
    for (const auto& field : kTextFields)
        if (layout.carries(field.place))
            record.*field.member = readText(image, layout.offsetOf(field.place), layout.widthOf(field));
    if (layout.carries(kGuidPlace)) {
        const auto guid = image.begin() + layout.offsetOf(kGuidPlace);
        std::copy(guid, guid + kGuidWidth, record.guidId.begin());
    }
    return record;
}

}  // namespace qirvel
