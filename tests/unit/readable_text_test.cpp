// SPDX-License-Identifier: GPL-3.0-or-later
// Text from modem pages made readable: well-formed UTF-8 stays, every other byte is read as
// Windows-1251, and line breaks become the one a widget takes.
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"

namespace qirvel {
namespace {

TEST(ReadableText, KeepsUtf8AndReadsOtherBytesAsWindows1251) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"ASCII", "ZXDSL 531BII", "ZXDSL 531BII"},
        {"UTF-8", "Сеть Wi-Fi", "Сеть Wi-Fi"},
        {"UTF-8 outside the basic plane", "key \xF0\x9F\x98\x80", "key \xF0\x9F\x98\x80"},
        {"Windows-1251 SSID", "\xCC\xEE\xFF \xF1\xE5\xF2\xFC", "Моя сеть"},
        {"Windows-1251 capitals and Ё", "\xC4\xCE\xCC \xA8\xCB\xCA\xC0", "ДОМ ЁЛКА"},
        {"first and last letters", "\xC0\xDF\xE0\xFF", "АЯая"},
        {"punctuation of the upper half", "\x85\x96\xAB\xB9\xBB", "…–«№»"},
        {"our UTF-8 around a page's Windows-1251", "SSID:\tИмя \xC4\xEE\xEC\r\n", "SSID:\tИмя Дом\r\n"},
        {"cut UTF-8 sequence at the end", "abc\xD0", "abcР"},
        {"lead byte before ASCII", "\xD0" "a", "Рa"},
        {"overlong form", "\xC0\xAF", "АЇ"},
        {"encoded surrogate", "\xED\xA0\x80", "н\u00A0Ђ"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "фђЂЂ"},
        {"the one byte without a letter", "\x98", "\u0098"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readableText(c.bytes), c.shown);
    }
}

TEST(ReadableText, EveryByteFromEightyReadsAsOneCharacterAndNoneIsAReplacement) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const std::string shown = readableText(std::string("x") + static_cast<char>(byte) + "y");
        EXPECT_EQ(utf8Length(shown), 3u);
        EXPECT_EQ(shown.find("\xEF\xBF\xBD"), std::string::npos);
        // What it reads as is well-formed: reading it again changes nothing.
        EXPECT_EQ(readableText(shown), shown);
    }
}

TEST(WithLineBreaks, MakesEveryKindOfBreakTheOneAsked) {
    struct Case {
        const char* name;
        std::string text;
        const char* lineBreak;
        std::string shown;
    };
    const Case cases[] = {
        {"CR LF, lone CR and LF to LF", "a\r\nb\rc\nd", "\n", "a\nb\nc\nd"},
        {"the same to CR LF", "a\r\nb\rc\nd", "\r\n", "a\r\nb\r\nc\r\nd"},
        {"LF CR is two breaks", "a\n\rb", "\n", "a\n\nb"},
        {"CR CR LF is two breaks", "a\r\r\nb", "\n", "a\n\nb"},
        {"breaks at both ends", "\r\na\r", "\r\n", "\r\na\r\n"},
        {"no break", "a\tb", "\r\n", "a\tb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withLineBreaks(c.text, c.lineBreak), c.shown);
    }
}

}  // namespace
}  // namespace qirvel
