#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "diagnostics/DiagnosePort.h"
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
class DiagnoseSheet : public QWidget {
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

    PressButton* closeButton() const { return close_; }
    QScrollArea* scrollArea() const { return scroll_; }

private:
    std::string shownState() const;
    void rebuild();
    void close();

    // Only handed to DiagnosticsFromStore.
    PanelStore& store_;
    DiagnoseActions actions_;
    DiagnoseInput input_;
    const ViewStyle& style_;
    Ports ports_;
    PressButton* close_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    std::string shown_;
    bool built_ = false;
};

}  // namespace omx
