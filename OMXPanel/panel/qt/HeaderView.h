#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "kit/qt/ViewStyle.h"
#include "panel/HeaderModel.h"
#include "panel/qt/PanelContext.h"

namespace omx {

class HoverTips;
class PressButton;
class SymbolIcon;
class TextLabel;

// The strip across the top of the panel: the counts, the connection or throughput, the pin and
// the settings menu.
class HeaderView : public QWidget {
public:
    struct Pin {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };

    HeaderView(PanelContext& context, const ViewStyle& style, HoverTips& tips, Pin pinned,
               std::function<void()> onQuit, QWidget* parent = nullptr);

    // The items whose views or operations exist today.
    static MenuFeatures features();

    void refresh();
    const HeaderModel& model() const { return model_; }

    // The settings menu as it opens now, built afresh from the state; owned by the header.
    QMenu* buildMenu();
    QMenu* menu() const { return menu_; }
    PressButton* pinButton() const { return pin_; }
    PressButton* gearButton() const { return gear_; }

private:
    void openMenu();
    void run(const MenuItem& item);
    void renameThisComputer();
    void confirmSignOut();
    void confirmRestartFinder();
    void showAbout();

    PanelContext& context_;
    const ViewStyle& style_;
    HoverTips& tips_;
    Pin pinned_;
    std::function<void()> onQuit_;
    HeaderModel model_;
    TextLabel* title_;
    TextLabel* subtitle_;
    PressButton* pin_;
    SymbolIcon* pinIcon_;
    PressButton* gear_;
    SymbolIcon* gearIcon_;
    QPointer<QMenu> menu_;
};

}  // namespace omx
