// SPDX-License-Identifier: GPL-3.0-or-later
// How text crosses between the core and the widgets.
#include "adapters/qt/widget_text.h"

#include <QLineEdit>
#include <QStringDecoder>
#include <QValidator>

#include <cstddef>

namespace qirvel {

namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence that starts at text[at], 0 when none does
// (overlong forms, surrogates and values past U+10FFFF are not well-formed).
std::size_t utf8SequenceLength(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (left < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!continuation(byte(i))) return 0;
    return length;
}

QString decoded(const std::string& text) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(text.size()));
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        for (std::size_t length; at < text.size() && (length = utf8SequenceLength(text, at)) != 0;) at += length;
        shown += QString::fromUtf8(text.data() + start, static_cast<qsizetype>(at - start));
        const std::size_t foreign = at;
        while (at < text.size() && utf8SequenceLength(text, at) == 0) ++at;
        if (at > foreign) {
            QStringDecoder windows1251("windows-1251");
            shown += windows1251.decode(QByteArrayView(text.data() + foreign, static_cast<qsizetype>(at - foreign)));
        }
    }
    return shown;
}

qsizetype codePoints(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++count;
    return count;
}

// Width in UTF-16 units of the character that ends at position end.
qsizetype characterBefore(const QString& text, qsizetype end) {
    return end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? 2 : 1;
}

// A validator may rewrite the text it checks; the box then takes the rewritten text. After an
// insertion the cursor stands at the end of what was inserted, and the text before it fitted,
// so cutting the surplus just before the cursor cuts the tail of the insertion.
class SingleLineRule : public QValidator {
public:
    SingleLineRule(int maxCharacters, QObject* parent) : QValidator(parent), maxCharacters_(maxCharacters) {}

    State validate(QString& input, int& cursor) const override {
        QString kept;
        kept.reserve(input.size());
        qsizetype keptCursor = cursor;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (input[i] == QLatin1Char('\r') || input[i] == QLatin1Char('\n')) {
                if (i < cursor) --keptCursor;
                continue;
            }
            kept += input[i];
        }
        if (maxCharacters_ > 0) {
            for (qsizetype surplus = codePoints(kept) - maxCharacters_; surplus > 0; --surplus) {
                const qsizetype end = keptCursor > 0 ? keptCursor : kept.size();
                const qsizetype width = characterBefore(kept, end);
                kept.remove(end - width, width);
                if (keptCursor > 0) keptCursor -= width;
            }
        }
        input = kept;
        cursor = static_cast<int>(keptCursor);
        return Acceptable;
    }

private:
    int maxCharacters_;
};

}  // namespace

QString widgetText(const std::string& text) {
    QString shown = decoded(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void makeSingleLineBox(QLineEdit* box, int maxCharacters) { box->setValidator(new SingleLineRule(maxCharacters, box)); }

}  // namespace qirvel
