#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "engine/IncomingRequest.h"
#include "kit/qt/ReplaceableChild.h"
#include "kit/qt/ViewStyle.h"
#include "platform/Scheduler.h"
#include "send/BannerModel.h"

class QDateTimeEdit;
class QMenu;
class QToolButton;

namespace omx {

class AccentButton;
class CardFrame;
class CheckToggle;
class HoverTips;
class PanelStore;
class Scheduler;

// One incoming request in the alert queue: who sends what, the warnings, and every answer.
// A request that changes the agreed time of an accepted send shows the change form instead.
class IncomingBanner : public QWidget {
public:
    // laterAt: the receive-later picker's first instant, ms since 1970.
    IncomingBanner(PanelStore& store, Scheduler& scheduler, const ViewStyle& style, HoverTips& tips,
                   IncomingRequest request, double laterAt, QWidget* parent = nullptr);
    ~IncomingBanner() override;

    // Shows the request as the engine now reports it, with the store's current entries.
    void setRequest(const IncomingRequest& request);
    void refresh();

    const IncomingRequest& request() const { return request_; }
    const banner::Model& model() const { return model_; }
    bool laterOpen() const { return laterOpen_; }
    double laterAt() const { return laterAt_; }
    // The buttons of the answer row and the picker, by label; none when not shown.
    AccentButton* button(const std::string& label) const;
    QToolButton* receiveOnButton() const { return receiveOn_; }
    CheckToggle* addSenderBox() const { return addSender_; }
    QWidget* alwaysAcceptButton() const { return alwaysAccept_; }
    QDateTimeEdit* laterPicker() const { return picker_; }
    // The secondary-click menu of the request form; none for the change form.
    QMenu* contextMenu() const { return contextMenu_.get(); }

private:
    void rebuild();
    QWidget* buildAnswers();
    QWidget* buildPicker();
    QToolButton* buildReceiveOn(const banner::Menu& choices);
    void scheduleClockChange();

    Scheduler& scheduler_;
    const ViewStyle& style_;
    HoverTips& tips_;
    std::weak_ptr<PanelStore> store_;
    IncomingRequest request_;
    banner::Model model_;
    bool built_ = false;
    bool laterOpen_ = false;
    double laterAt_;

    ReplaceableChild<QWidget> content_;
    QToolButton* receiveOn_ = nullptr;
    CheckToggle* addSender_ = nullptr;
    QWidget* alwaysAccept_ = nullptr;
    QDateTimeEdit* picker_ = nullptr;
    ReplaceableChild<QMenu> contextMenu_;
    TimerHandle clockChange_;
};

}  // namespace omx
