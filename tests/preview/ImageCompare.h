#pragma once

#include <QImage>
#include <QString>

namespace omx::test {

// Two renders of the same screen compared with room for antialiasing: a pixel differs when one
// of its channels is off by more than kChannelTolerance, and the pictures match while at most
// kPixelShare of the pixels differ. A widget that moved or went missing differs in far more.
struct ImageDifference {
    static constexpr int kChannelTolerance = 40;
    static constexpr double kPixelShare = 0.001;

    bool sameSize = false;
    long differing = 0;
    long pixels = 0;
    // The reference dimmed, with every differing pixel in red.
    QImage picture;

    bool matches() const { return sameSize && differing <= kPixelShare * pixels; }
};

ImageDifference compareImages(const QImage& actual, const QImage& reference);

}  // namespace omx::test
