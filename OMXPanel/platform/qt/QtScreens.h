#pragma once

#include "platform/Screens.h"

class QScreen;

namespace omx {

// QGuiApplication's screens, in device-independent pixels, and the cursor.
class QtScreens final : public Screens {
public:
    std::vector<ScreenInfo> screens() const override;
    std::optional<ScreenInfo> mainScreen() const override;
    Point pointer() const override;

    static ScreenInfo info(const QScreen& screen);
};

}  // namespace omx
