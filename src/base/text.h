// SPDX-License-Identifier: GPL-3.0-or-later
// Small text helpers shared by the core; UTF-8 aware where a rule counts characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qirvel {

// Removes leading and trailing space characters only (not tabs or line breaks).
std::string trimSpaces(std::string_view text);

// Lower-cases ASCII letters; other bytes stay as they are.
std::string asciiLower(std::string_view text);

// True when needle occurs in haystack, ASCII letters compared without case.
bool containsNoCase(std::string_view haystack, std::string_view needle);

// The pieces between the separators, in order; as many as separators plus one.
std::vector<std::string_view> splitAt(std::string_view text, std::string_view separator);

// Number of UTF-8 code points (a malformed byte counts as one).
std::size_t utf8Length(std::string_view text);

// The first n code points.
std::string utf8Prefix(std::string_view text, std::size_t n);

// The last n code points.
std::string utf8Suffix(std::string_view text, std::size_t n);

// The text itself when it has at most limit bytes; otherwise as much of its start as fits
// before the mark, cut between two UTF-8 characters, then the mark: limit bytes at most (the
// mark alone when even that does not fit).
std::string cutToLimit(std::string_view text, std::size_t limit, std::string_view mark);

// For typed values that go into a query string: percent-encodes only the bytes that would
// break the query or the request line ("&", "#", "%", "+", "=", space, control bytes, bytes
// from 0x80 on). Every other printable ASCII byte goes as typed, as the modem expects it.
std::string percentEncode(std::string_view value);

// A whole decimal number, optionally signed, blanks allowed around it; nullopt otherwise
// or when it does not fit.
std::optional<long long> parseWholeNumber(std::string_view text);

std::optional<int16_t> parseInt16(std::string_view text);

// What a modem page or the system hands over, as UTF-8 to show. The program's own texts are
// UTF-8; what a page contributes may be Windows-1251 (an SSID or host name typed on a Russian
// system), so every stretch that is well-formed UTF-8 stays as it is and every other byte is
// read as Windows-1251: no byte is lost or turns into a replacement character.
std::string readableText(std::string_view bytes);

// The text with each CR LF, lone CR and lone LF made lineBreak: the one break a widget takes.
std::string withLineBreaks(std::string_view text, std::string_view lineBreak);

}  // namespace qirvel
