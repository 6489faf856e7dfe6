/*
 * Compares two renders pixel by pixel and draws where they differ, returning the counts and that
 * drawing in one result for matches() to judge.
 */
#include "ImageCompare.h"

#include <QColor>
#include <cstdlib>

namespace omx::test {

ImageDifference compareImages(const QImage& actual, const QImage& reference) {
    ImageDifference result;
    // Two null images have equal sizes, so without the null check a render that failed to load
    // could pass against a missing reference.
    result.sameSize = !actual.isNull() && actual.size() == reference.size();
    if (!result.sameSize) return result;
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage r = reference.convertToFormat(QImage::Format_ARGB32);
    result.picture = QImage(r.size(), QImage::Format_ARGB32);
    result.pixels = static_cast<long>(r.width()) * r.height();
    for (int y = 0; y < r.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(r.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.picture.scanLine(y));
        for (int x = 0; x < r.width(); ++x) {
            const QRgb p = left[x];
            const QRgb q = right[x];
            const int most =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            // Off by 40 still passes, 41 counts.
            if (most > ImageDifference::kChannelTolerance) {
                ++result.differing;
                out[x] = qRgb(255, 0, 0);
            } else {
                // Squeezes grey from 0..255 into 170..255: black becomes 170, white stays 255, and
                // the red marks stand out.
                const int grey = qGray(q) / 3 + 170;
                out[x] = qRgb(grey, grey, grey);
            }
        }
    }
    return result;
}

}  // namespace omx::test
