#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "diagnostics/DiagnosePort.h"
#include "kit/qt/ReplaceableChild.h"
#include "kit/qt/SheetFrame.h"
#include "kit/qt/ViewStyle.h"

class QVBoxLayout;
class QScrollArea;

namespace omx {

class Pasteboard;
class PanelStore;
class PressButton;

// The self-diagnosis over the panel: "Checking this computer..." while the engine looks, then
// its summary, one card per finding and the buttons. It has no state of its own: it draws what
// DiagnosticsFromStore reads and calls its actions.
class DiagnoseSheet : public SheetFrame {
public:
    struct Ports {
        // None leaves "Copy details" without effect.
        Pasteboard* pasteboard = nullptr;
        // Opens the fix guide; none leaves the button without effect.
        std::function<void()> openGuide;
    };

    DiagnoseSheet(PanelStore& store, const ViewStyle& style, Ports ports,
                  QWidget* parent = nullptr);

    void refresh();

    QScrollArea* scrollArea() const { return scroll(); }

private:
    std::string shownState() const;
    void rebuild();
    void close();

    // Only handed to DiagnosticsFromStore.
    PanelStore& store_;
    DiagnoseActions actions_;
    DiagnoseInput input_;
    Ports ports_;
    // The page, built anew when what it shows changes.
    ReplaceableChild<QWidget> page_;
    std::string shown_;
    bool built_ = false;
};

}  // namespace omx
