// SPDX-License-Identifier: GPL-3.0-or-later
// Places controls by the window designs' twip geometry (15 twips to a pixel).
#pragma once

#include <QRect>
#include <QVariant>
#include <QWidget>

#include "forms/form.h"

namespace qirvel {

inline constexpr int kTwipsPerPixel = forms::kTwipsPerPixel;

inline int twipsToPixels(int twips) { return forms::twipsToPixels(twips); }

inline QSize twipsSize(int width, int height) { return {twipsToPixels(width), twipsToPixels(height)}; }

// The exact twip rectangle is kept on the widget: an animation step of 10 twips falls between
// pixels, so a top read back from the pixel position would drift.
inline void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setProperty("twips", QRect(left, top, width, height));
    const forms::PixelRect pixels = forms::toPixels({left, top, width, height});
    widget->setGeometry(pixels.x, pixels.y, pixels.width, pixels.height);
}

// For controls sized to their content.
inline void placeTwips(QWidget* widget, int left, int top) {
    const QSize size = widget->sizeHint();
    placeTwips(widget, left, top, size.width() * kTwipsPerPixel, size.height() * kTwipsPerPixel);
}

// A centred label sized to its text grows to both sides of the design's centre line.
inline void placeCentredTwips(QWidget* widget, int centreX, int top) {
    const int width = widget->sizeHint().width() * kTwipsPerPixel;
    placeTwips(widget, centreX - width / 2, top);
}

inline QRect twipsRect(const QWidget* widget) {
    const QVariant kept = widget->property("twips");
    if (kept.isValid()) return kept.toRect();
    const QRect pixels = widget->geometry();
    return {pixels.x() * kTwipsPerPixel, pixels.y() * kTwipsPerPixel, pixels.width() * kTwipsPerPixel,
            pixels.height() * kTwipsPerPixel};
}

inline int topTwips(const QWidget* widget) { return twipsRect(widget).top(); }

inline void setTopTwips(QWidget* widget, int top) {
    const QRect rect = twipsRect(widget);
    placeTwips(widget, rect.left(), top, rect.width(), rect.height());
}

}  // namespace qirvel
