// SPDX-License-Identifier: GPL-3.0-or-later
// How text crosses between the core and the widgets.
#include "adapters/qt/widget_text.h"

#include <QLineEdit>
#include <QValidator>

#include <cstddef>

#include "base/text.h"

namespace qirvel {

namespace {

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

QString widgetText(const std::string& text) { return QString::fromStdString(withLineBreaks(readableText(text), "\n")); }

void makeSingleLineBox(QLineEdit* box, int maxCharacters) { box->setValidator(new SingleLineRule(maxCharacters, box)); }

}  // namespace qirvel
