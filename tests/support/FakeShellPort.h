#pragma once

#include "store/ShellPort.h"

namespace omx::test {

// A shell that counts what the store asks of it; its panel is seen while visible is true.
class FakeShellPort final : public ShellPort {
public:
    bool isPanelVisible() const override { return visible; }
    void pickerWillOpen() override { ++pickersOpened; }
    void pickerDidClose() override { ++pickersClosed; }
    void requestQuit() override { ++quitRequests; }

    bool visible = false;
    int pickersOpened = 0;
    int pickersClosed = 0;
    int quitRequests = 0;
};

}  // namespace omx::test
