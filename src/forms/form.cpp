// SPDX-License-Identifier: GPL-3.0-or-later
// Geometry and lookup shared by the window descriptions.
#include "forms/form.h"

#include <cmath>

namespace qirvel::forms {

int twipsToPixels(int twips, int dpi) {
    return static_cast<int>(std::lround(double(twips) * dpi / (double(kTwipsPerPixel) * kDesignDpi)));
}

PixelRect toPixels(const TwipRect& rect, int dpi) {
    const int x = twipsToPixels(rect.left, dpi);
    const int y = twipsToPixels(rect.top, dpi);
    return {x, y, twipsToPixels(rect.left + rect.width, dpi) - x, twipsToPixels(rect.top + rect.height, dpi) - y};
}

const Control* findControl(const Form& form, std::string_view designName, int element) {
    for (const Control* control : form.controls)
        if (control->designName == designName && control->element == element) return control;
    return nullptr;
}

}  // namespace qirvel::forms
