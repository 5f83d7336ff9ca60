// How many pixels two pictures of the map differ in.
#pragma once

#include <QImage>

namespace aerolane::tracksmith::testing {

// -1 when the sizes differ.
inline int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace aerolane::tracksmith::testing
